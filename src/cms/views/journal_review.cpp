// The review of the journal; see journal_review.h.
#include "cms/views/journal_review.h"

#include <cstdio>

#include "cms/archive/revision_number.h"

namespace vexal::cms {

namespace {

// Reads the journal line by line, splits each line into words, drops what the filter excludes and
// formats the rest as rows. Fields are found by position: operation and revision from the front,
// module, login and date from the back. A line that cannot be read as an entry counts in neither
// total. The tests that leave a filtered column out of the titles are repeated for each row, so
// both places must change together.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into the line and are valid only while its text lives. Runs of blanks give
// no empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    if (pos > start) words.push_back(line.substr(start, pos - start));
  }
  return words;
}

// The letter itself is cut off as well: 1.4r gives 1.4. Without the letter the whole word is
// returned.
std::string UpTo(std::string_view word, char letter) {
  size_t at = word.find(letter);
  return std::string(at == std::string_view::npos ? word : word.substr(0, at));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualNoCase(text.substr(text.size() - tail.size()), tail);
}

// The name must match exactly, case included. ReviewJournal takes the 0 for an unknown name as no
// month filter.
int MonthIndex(const std::string& name) {
  for (int i = 0; i < 12; ++i)
    if (name == kMonthNames[i]) return i + 1;
  return 0;
}

std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string ShownDate(const std::string& date) {
  // Text that does not start with a digit is shown as it stands.
  if (date.empty() || date[0] < '0' || date[0] > '9') return date;
  const int month = static_cast<int>(FieldValue(date, 1));
  char out[64];
  // Years are shown less 1900, so 2026 appears as 126; a month outside 1 to 12 appears as a
  // question mark.
  std::snprintf(out, sizeof out, "%2ld %9s%3ld,%2ld:%2ld:%2ld", FieldValue(date, 2),
                month >= 1 && month <= 12 ? kMonthNames[month - 1] : "?", FieldValue(date, 0) - 1900,
                FieldValue(date, 3), FieldValue(date, 4), FieldValue(date, 5));
  return out;
}

bool Any(const std::string& filter) { return filter.empty() || filter == kAnyFilter; }

}  // namespace

bool ReadJournalWords(std::string_view line, JournalWords& out) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // The leading letter also guarantees that the first word exists. On false, out keeps its earlier
  // contents.
  if (line.size() < 3 || !IsLetter(line[0])) return false;
  std::vector<std::string_view> words = Words(line);
  out = JournalWords{};
  out.operation = std::string(words[0]);
  if (words.size() > 1) out.revision = UpTo(words[1], 'r');
  if (words.size() > 1) out.module = std::string(words.back());
  // Counting from the end keeps these fields in place when the middle varies: of six words, the
  // fourth is the date, the fifth the login and the sixth the module.
  if (words.size() > 2) out.login = std::string(words[words.size() - 2]);
  if (words.size() > 3) out.date = UpTo(words[words.size() - 3], 'o');
  return true;
}

std::string JournalReview::CountLine() const {
  return std::to_string(selected) + " operations selected, " + std::to_string(total) + " operations in log file";
}

JournalReview ReviewJournal(std::string_view log, const JournalFilter& f) {
  JournalReview review;
  if (Any(f.operation)) review.titles += "Operations";
  review.titles += " Versions";
  if (Any(f.user)) review.titles += "     Users";
  review.titles += "  Date";
  if (Any(f.module)) review.titles += "      Module";
  const int month = Any(f.month) ? 0 : MonthIndex(f.month);
  size_t pos = 0;
  JournalWords w;
  while (pos < log.size()) {
    size_t end = log.find('\n', pos);
    if (end == std::string_view::npos) end = log.size();
    std::string_view line = log.substr(pos, end - pos);
    // For a last line without a line feed this passes the end of the log and stops the loop.
    pos = end + 1;
    if (!ReadJournalWords(line, w)) continue;
    ++review.total;
    // The operation and user filters match the beginning, case included; the module filter matches
    // the end, ignoring case, so main.c also selects SRC\MAIN.C.
    if (!Any(f.operation) && line.substr(0, f.operation.size()) != f.operation) continue;
    if (!Any(f.module) && !EndsWithNoCase(w.module, f.module)) continue;
    if (!Any(f.user) && w.login.compare(0, f.user.size(), f.user) != 0) continue;
    const bool dated = !w.date.empty() && w.date[0] >= '0' && w.date[0] <= '9';
    if (month && (!dated || FieldValue(w.date, 1) != month)) continue;
    // Only as many fields as the filter has are compared, so 2026.3 keeps all of March 2026 and
    // later. An entry without a date fails a month or since filter.
    if (!f.since.empty() && (!dated || CompareFirstFields(w.date, f.since, CountFields(f.since)) < 0)) continue;
    ++review.selected;
    std::string shown;
    if (Any(f.operation)) shown += Padded(w.operation, 7);
    // Padding does not cut, so a revision of seven or more characters pushes the later columns
    // right.
    shown += Padded(w.revision, 7);
    if (Any(f.user)) shown += w.login;
    shown += " " + ShownDate(w.date);
    if (Any(f.module)) shown += " " + w.module;
    review.lines.push_back(std::move(shown));
  }
  return review;
}

}  // namespace vexal::cms
