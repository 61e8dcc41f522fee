// The revision records of one CMS file, as the revision list, the revision description and
// the change log show them, and the lines of the revision list.
#pragma once
#include <string>
#include <vector>

#include "cms/archive/archive.h"

namespace vexal::cms {

struct RevisionRecord {
  std::string number, locker, date, author, state;
  int added = 0, deleted = 0;
  std::string log;
  std::string branches;  // the branch numbers separated by blanks, or "None"
  std::string names;     // its symbolic names separated by blanks
};

// Newest first along the trunk, then each branch. Lines added and deleted come from the edit
// scripts: a branch revision's own script; for a trunk revision, the script of the next older
// trunk revision read backwards; the oldest trunk revision has none.
std::vector<RevisionRecord> ReadRevisionRecords(const CmsArchive& archive);

// Inserted and deleted lines of an edit script.
void CountScriptLines(const std::string& script, int& inserted, int& deleted);

// One line of the revision list: the number padded to the longest number plus 2, then
// "%2d %10s%4d,%2dh,%2dm,%2ds %-12s %-15s".
std::string RevisionListLine(const RevisionRecord& record, size_t longestNumber);
std::vector<std::string> RevisionListLines(const std::vector<RevisionRecord>& records);

}  // namespace vexal::cms
