// Releases: named sets of files with one revision each, kept with the project. Saving one
// takes each project file's current revision (the user may change or drop entries), getting
// one checks each file out at its revision into an output folder, and showing one lists its
// author, date, description and contents.
#pragma once
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"
#include "cms/views/project_file.h"

namespace vexal::cms {

struct CmsRelease {
  std::string name, author, date, description;
  std::vector<std::string> files;  // "FILE,REVISION"
  bool operator==(const CmsRelease&) const = default;
};

inline constexpr size_t kReleaseDescriptionPiece = 511;

// The project's releases as its values hold them ("ReleasesListLen", "Release%d", ...).
std::vector<CmsRelease> ReadReleases(const ExportedProject& project);
// Replaces every release value of `project` with `releases`.
void WriteReleases(ExportedProject& project, const std::vector<CmsRelease>& releases);

struct ReleaseEntry {
  std::string file, revision;
  bool changed = false;  // the user chose another revision than the current one
  // "%-30s %s", with " *" appended when changed.
  std::string Shown() const;
};
ReleaseEntry SplitReleaseEntry(const std::string& entry);

// Each file with its current revision (the default revision of its CMS file). Files without a
// CMS file or without revisions are left out and named in `problems`.
std::vector<ReleaseEntry> DraftRelease(CmsSession& session, const std::vector<std::string>& files,
                                       std::vector<std::string>& problems);

// The release to save: "Release name required" without a name; an empty description asks
// "Release description empty. Use default?" and takes "Release NAME" on Yes (No: nothing is
// saved). A release of the same name is replaced. False with `error` when nothing is saved.
[[nodiscard]] bool MakeRelease(CmsSession& session, const std::string& name, const std::string& description,
                               const std::vector<ReleaseEntry>& entries, CmsRelease& out, std::string& error);
void AddRelease(std::vector<CmsRelease>& releases, CmsRelease release);

struct ReleaseGetResult {
  int got = 0;
  bool stopped = false;
  std::vector<std::string> problems;  // entries that could not be got, each said to the user
};
// Checks every entry out at its revision into `outputDir`. An entry whose file or revision is
// gone is reported, not skipped silently ("Error getting %s. Continue?" after it); a working
// file that holds changes not checked in is never overwritten without asking.
ReleaseGetResult GetRelease(CmsSession& session, const CmsRelease& release, const std::string& outputDir,
                            bool overwrite);

// Author, date, description and contents, for "Browse the releases".
std::vector<std::string> DescribeRelease(const CmsRelease& release);
// The releases holding an entry for `file` (entries starting with its name).
std::vector<const CmsRelease*> ReleasesContaining(const std::vector<CmsRelease>& releases, const std::string& file);

}  // namespace vexal::cms
