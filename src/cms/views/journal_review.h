// The review of the journal LOGFILE.LOG ("See operations..."): its lines filtered by module,
// user, month and operation, each shown in columns, with a count of what was selected.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexal::cms {

inline constexpr const char* kAnyFilter = "*";
inline constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
inline constexpr const char* kJournalOperations[6] = {"warn", "lock", "unlock", "error", "put", "get"};

// The words of one journal line that the review reads.
struct JournalWords {
  std::string operation;  // the first word
  std::string revision;   // the second, up to its letter r
  std::string date;       // the third word from the end, up to its letter o
  std::string login;      // the word before the last
  std::string module;     // the last word
};
// False for the lines the review skips (shorter than 3 characters, not starting with a letter).
[[nodiscard]] bool ReadJournalWords(std::string_view line, JournalWords& out);

struct JournalFilter {
  std::string module = kAnyFilter, user = kAnyFilter, month = kAnyFilter, operation = kAnyFilter;
  std::string since;  // a CMS date or its first fields; lines dated before it are left out (empty: all)
};

struct JournalReview {
  std::string titles;              // the column titles
  std::vector<std::string> lines;  // the lines shown
  int selected = 0, total = 0;
  std::string CountLine() const;   // "%d operations selected, %d operations in log file"
};

JournalReview ReviewJournal(std::string_view log, const JournalFilter& filter);

}  // namespace vexal::cms
