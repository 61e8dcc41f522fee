// Releases; see releases.h.
#include "cms/views/releases.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cms/archive/cms_reader.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/working_text.h"

namespace vexal::cms {

namespace {

// Stores releases as numbered values of a project, drafts and makes new ones, and checks their
// files out again. A draft takes current revisions from the CMS files, MakeRelease turns the
// entries into "FILE,REVISION" strings, AddRelease puts the result in the list, and WriteReleases
// rewrites that list into the project; GetRelease splits the strings again and works entry by
// entry. Value names are built here, so Key(3, "Author") is "Release3Author", and ReadReleases and
// WriteReleases must agree on them.
std::string Key(int release, const char* what) { return "Release" + std::to_string(release) + what; }

long Number(const ExportedProject& p, const std::string& name) {
  const std::string* v = p.Get(name);
  return v ? std::strtol(v->c_str(), nullptr, 10) : 0;
}

std::string Value(const ExportedProject& p, const std::string& name) {
  const std::string* v = p.Get(name);
  return v ? *v : std::string();
}

// Picks the values WriteReleases may delete: "Release" must be followed by a digit, so
// "Release12File3" matches and a name like "ReleaseNotes" is kept. "ReleasesListLen" has a letter
// there and needs its own test.
bool IsReleaseValue(const std::string& name) {
  if (name == "ReleasesListLen") return true;
  if (name.rfind("Release", 0) != 0 || name.size() == 7) return false;
  return name[7] >= '0' && name[7] <= '9';
}

// Reads a CMS file for a release without changing it.
bool ReadArchiveOf(CmsSession& s, const std::string& file, CmsArchive& a, std::string& problem) {
  // The folder is stripped and the bare name checked before it becomes part of a path in the CMS
  // directory.
  const std::string module = BaseName(file);
  if (std::string bad = CheckModuleName(module); !bad.empty()) {
    problem = bad;
    return false;
  }
  const std::string path = JoinPath(s.cmsDir, module);
  std::string bytes;
  if (FileError e = s.fs.ReadFile(path, bytes)) {
    problem = e.kind == FileError::NotFound ? file + " has no CMS file (" + path + ")" : path + ": " + e.message;
    return false;
  }
  CmsDiagnostics diag;
  if (!ReadCmsArchive(bytes, path, a, diag)) {
    problem = path + ": " + diag.FirstError();
    return false;
  }
  return true;
}

}  // namespace

std::vector<CmsRelease> ReadReleases(const ExportedProject& p) {
  std::vector<CmsRelease> out;
  const long count = Number(p, "ReleasesListLen");
  for (int i = 1; i <= count; ++i) {
    CmsRelease r;
    r.name = Value(p, Key(i, ""));
    r.author = Value(p, Key(i, "Author"));
    r.date = Value(p, Key(i, "Date"));
    const long length = Number(p, Key(i, "DescriptionLen"));
    // Pieces are joined until the stored length is reached. The missing or empty piece must end
    // the loop, since the description would stop growing and the length never be met.
    for (int piece = 1; static_cast<long>(r.description.size()) < length; ++piece) {
      const std::string* part = p.Get(Key(i, "Description") + std::to_string(piece));
      if (!part || part->empty()) break;
      r.description += *part;
    }
    if (static_cast<long>(r.description.size()) > length) r.description.resize(static_cast<size_t>(length));
    const long files = Number(p, Key(i, "FileListLen"));
    for (int j = 1; j <= files; ++j)
      if (const std::string* f = p.Get(Key(i, "File") + std::to_string(j))) r.files.push_back(*f);
    out.push_back(std::move(r));
  }
  return out;
}

void WriteReleases(ExportedProject& p, const std::vector<CmsRelease>& releases) {
  // Old values go first because Set only replaces or appends: going from three releases to two
  // would otherwise leave the Release3 values behind.
  std::erase_if(p.values, [](const auto& v) { return IsReleaseValue(v.first); });
  p.Set("ReleasesListLen", std::to_string(releases.size()));
  for (int i = 1; i <= static_cast<int>(releases.size()); ++i) {
    const CmsRelease& r = releases[static_cast<size_t>(i - 1)];
    p.Set(Key(i, ""), r.name);
    p.Set(Key(i, "Author"), r.author);
    p.Set(Key(i, "DescriptionLen"), std::to_string(r.description.size()));
    // A description of 1200 characters becomes pieces of 511, 511 and 178, numbered 1 to 3. An
    // empty one writes a length of 0 and no piece.
    for (size_t at = 0, piece = 1; at < r.description.size(); at += kReleaseDescriptionPiece, ++piece)
      p.Set(Key(i, "Description") + std::to_string(piece), r.description.substr(at, kReleaseDescriptionPiece));
    p.Set(Key(i, "Date"), r.date);
    p.Set(Key(i, "FileListLen"), std::to_string(r.files.size()));
    for (int j = 1; j <= static_cast<int>(r.files.size()); ++j)
      p.Set(Key(i, "File") + std::to_string(j), r.files[static_cast<size_t>(j - 1)]);
  }
}

std::string ReleaseEntry::Shown() const {
  char line[600];
  // The name is padded to 30 characters, not cut to them; the whole line is cut at 599 characters,
  // the buffer less its final zero.
  std::snprintf(line, sizeof line, changed ? "%-30s %s *" : "%-30s %s", file.c_str(), revision.c_str());
  return line;
}

ReleaseEntry SplitReleaseEntry(const std::string& entry) {
  ReleaseEntry e;
  // The last comma separates, so a file name may hold commas itself: "a,b.c,1.4" gives "a,b.c" and
  // "1.4". Without a comma the whole entry is the file and the revision stays empty.
  size_t comma = entry.rfind(',');
  e.file = entry.substr(0, comma);
  if (comma != std::string::npos) e.revision = entry.substr(comma + 1);
  return e;
}

std::vector<ReleaseEntry> DraftRelease(CmsSession& s, const std::vector<std::string>& files,
                                       std::vector<std::string>& problems) {
  std::vector<ReleaseEntry> out;
  for (const auto& file : files) {
    CmsArchive a;
    std::string problem;
    if (!ReadArchiveOf(s, file, a, problem)) {
      problems.push_back(problem);
      continue;
    }
    Lookup current = LookupRevision(a, a.defaultBranch);
    // An archive without a head gets its own message; otherwise the lookup's error says why the
    // default branch led to no revision. Either way the remaining files are still drafted.
    if (!current.ok) {
      problems.push_back(file + ": " + (a.head.empty() ? std::string("No revisions present") : current.error));
      continue;
    }
    out.push_back(ReleaseEntry{BaseName(file), current.number, false});
  }
  return out;
}

bool MakeRelease(CmsSession& s, const std::string& name, const std::string& description,
                 const std::vector<ReleaseEntry>& entries, CmsRelease& out, std::string& error) {
  if (name.empty()) {
    error = "Release name required";
    return false;
  }
  // From here on out is overwritten, so after a No below it holds the name without a description
  // and must not be added to the list.
  out = CmsRelease{};
  out.name = name;
  out.description = description;
  if (description.empty()) {
    if (s.prompt.Ask("Release description empty. Use default?", Buttons::YesNo) != Answer::Yes) {
      error = "Release " + name + " not saved";
      return false;
    }
    out.description = "Release " + name;
  }
  out.author = s.login;
  out.date = FormatCmsDate(s.clock.LocalNow());
  for (const auto& e : entries) out.files.push_back(e.file + "," + e.revision);
  return true;
}

void AddRelease(std::vector<CmsRelease>& releases, CmsRelease release) {
  // A release of the same name is replaced where it stands, which keeps its number when the list
  // is written. A new name goes to the end.
  for (auto& r : releases)
    if (r.name == release.name) {
      r = std::move(release);
      return;
    }
  releases.push_back(std::move(release));
}

ReleaseGetResult GetRelease(CmsSession& s, const CmsRelease& release, const std::string& outputDir, bool overwrite) {
  ReleaseGetResult result;
  if (!s.fs.IsDirectory(outputDir)) {
    // Without the folder no entry could be written, so this failure ends the whole get before the
    // first file and without asking to continue.
    if (FileError e = s.fs.MakeDirectory(outputDir)) {
      result.problems.push_back("Impossible to create " + outputDir + ": " + e.message);
      s.prompt.ShowError(result.problems.back());
      result.stopped = true;
      return result;
    }
  }
  for (const auto& entry : release.files) {
    const ReleaseEntry e = SplitReleaseEntry(entry);
    const std::string target = JoinPath(outputDir, BaseName(e.file));
    std::string problem;
    CmsArchive a;
    std::string text, error;
    if (ReadArchiveOf(s, e.file, a, problem)) {
      Lookup found = LookupRevision(a, e.revision);
      // The number found must equal the number asked for, so a lookup that answers with another
      // revision counts as a failure and is not checked out in its place.
      if (e.revision.empty() || !found.ok || found.number != e.revision)
        problem = "Release " + release.name + ": revision " + e.revision + " of " + e.file + " no longer exists";
      else if (!BuildRevision(a, found.path, text, error))
        problem = e.file + " " + e.revision + ": " + error;
    }
    int flags = kGetRevision;
    if (problem.empty()) {
      // A working file with changes not checked in is never overwritten without asking.
      std::string existing;
      // A FileError that tests false means success, so this branch runs when the target exists and
      // could be read. Its content, in stored form, is compared with the default revision, not
      // with the release's one. A file that matches an older revision therefore also leads to the
      // question below.
      if (!s.fs.ReadFile(target, existing)) {
        Lookup current = LookupRevision(a, a.defaultBranch);
        std::string currentText, why;
        const bool unchanged = current.ok && BuildRevision(a, current.path, currentText, why) &&
                               currentText == StoredContent(existing, a.binary != 0, BaseName(e.file));
        // kGetOverwrite is set for an unchanged file or after a Yes. A No becomes a problem and
        // the file is kept. Without overwrite the flag stays unset and nothing is asked here.
        if (overwrite && unchanged)
          flags |= kGetOverwrite;
        else if (overwrite &&
                 s.prompt.Ask(target + " holds changes not checked in. Overwrite it?", Buttons::YesNo) == Answer::Yes)
          flags |= kGetOverwrite;
        else if (overwrite) {
          problem = target + " kept: it holds changes not checked in";
        }
      }
    }
    if (problem.empty()) {
      GetRequest r;
      r.file = e.file;
      r.revision = e.revision;
      r.flags = flags;
      r.output = target;
      if (Get(s, r)) {
        ++result.got;
        continue;
      }
      problem = "Error getting " + e.file + " " + e.revision;
    } else {
      s.prompt.ShowError(problem);
    }
    result.problems.push_back(problem);
    // Asked after a failed entry, even the last one. Yes goes on with the next entry; another
    // answer sets stopped, and files already got stay in the folder.
    if (s.prompt.Ask("Error getting " + e.file + ". Continue?", Buttons::YesNo) != Answer::Yes) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

std::vector<std::string> DescribeRelease(const CmsRelease& r) {
  std::vector<std::string> lines{"Release: " + r.name, "Author: " + r.author, "Date: " + r.date, "Description:"};
  size_t pos = 0;
  // The test is <= so that an empty description still gives one blank line, and a line end at the
  // very end gives a last blank line. The break ends the loop.
  while (pos <= r.description.size()) {
    size_t end = r.description.find('\n', pos);
    lines.push_back(r.description.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  lines.push_back("Contents:");
  for (const auto& f : r.files) lines.push_back(SplitReleaseEntry(f).Shown());
  return lines;
}

// The pointers refer to elements of releases and are valid only while that vector lives and is not
// changed. Names must be equal, so "main.c" does not find "main.cpp".
std::vector<const CmsRelease*> ReleasesContaining(const std::vector<CmsRelease>& releases, const std::string& file) {
  std::vector<const CmsRelease*> out;
  const std::string module = BaseName(file);
  for (const auto& r : releases)
    for (const auto& f : r.files)
      if (SplitReleaseEntry(f).file == module) {
        // One matching entry is enough; going on could list the same release twice.
        out.push_back(&r);
        break;
      }
  return out;
}

}  // namespace vexal::cms
