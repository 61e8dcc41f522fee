// The journal LOGFILE.LOG in the CMS folder: one line per operation, lock, error and warning
// of every user. Writers take the lock file _LOGFILE.LO_ by creating it exclusively, append,
// and remove it; a lock that stays is waited for a little and then the line is dropped.
#pragma once
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"

namespace vexal::cms {

// Appends one line (a line end is added). Returns false when the line was dropped.
bool AppendJournalLine(CmsSession& session, const std::string& line);

struct PathCounts {
  int trunk = 0;   // revisions of the path with two fields
  int others = 0;  // the other revisions of the path
};
PathCounts CountPath(const std::vector<std::string>& path);

// "put", "get", "del", "unlock" records.
std::string OperationRecord(const std::string& word, const std::string& revision, PathCounts counts, int deltas,
                            const std::string& checkInDate, const std::string& now, const std::string& login,
                            const std::string& module);

}  // namespace vexal::cms
