// The search of versions across the CMS files of a project ("Query..."): every revision record
// of every file, narrowed by dates, by locker, by a range of revision numbers and by release;
// a module can be eliminated and the full set restored.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"
#include "cms/views/releases.h"
#include "cms/views/revision_records.h"

namespace vexal::cms {

struct VersionHit {
  std::string module;
  RevisionRecord record;
};

class VersionSearch {
 public:
  // Reads the revision records of every file ("Searching all CMS files" as progress). False
  // with `error` when the project has no files ("No files are defined in this project").
  [[nodiscard]] bool Read(CmsSession& session, const std::vector<std::string>& files, std::string& error);
  // Also used by tests: the full set.
  void SetAll(std::vector<VersionHit> all);

  // Dates as the dialog takes them: yy/mm/dd (a two-digit year below 70 is 20yy, otherwise
  // 19yy; four digits are taken as they are). The start keeps revisions on or after its day,
  // the end those up to the end of its day. False with `error` for a date that does not read.
  [[nodiscard]] bool NarrowByDates(const std::string& start, const std::string& end, std::string& error);
  void NarrowByLocker(const std::string& login);
  void NarrowByRange(const std::string& from, const std::string& to);  // either may be empty
  void NarrowByRelease(const CmsRelease& release);
  void Eliminate(const std::string& module);
  void Reset() { hits_ = all_; }

  const std::vector<VersionHit>& Hits() const { return hits_; }
  std::vector<std::string> Lines() const;  // "%s %s": module, revision
  int FileCount() const;
  std::string VersionsLine() const { return std::to_string(hits_.size()) + " versions selected"; }
  std::string FilesLine() const { return std::to_string(FileCount()) + " files selected"; }

 private:
  std::vector<VersionHit> all_, hits_;
};

// "99/03/01" -> "1999.3.1.0.0.0"; `endOfDay` gives 23.59.59. Empty when it does not read.
std::string SearchDate(const std::string& given, bool endOfDay);

}  // namespace vexal::cms
