// Revision records; see revision_records.h.
#include "cms/views/revision_records.h"

#include <cstdio>
#include <cstdlib>

#include "cms/archive/revision_number.h"
#include "cms/views/journal_review.h"

namespace vexal::cms {

// Builds the display records of a CMS file from its deltas and edit scripts, and formats them as
// aligned list lines. ReadRevisionRecords walks the trunk from the head, then the branches it met
// on the way, and uses CountScriptLines for the added and deleted counts. Script commands are "a"
// or "d" with a line number and a count: "d3 2" adds 2 to deleted, and "a5 1" adds 1 to inserted
// and is followed by one line of text.
void CountScriptLines(const std::string& script, int& inserted, int& deleted) {
  inserted = deleted = 0;
  size_t pos = 0;
  while (pos < script.size()) {
    size_t end = script.find('\n', pos);
    if (end == std::string::npos) end = script.size();
    const char command = script[pos];
    long count = 0;
    if (command == 'a' || command == 'd') {
      const char* p = script.c_str() + pos + 1;
      char* after = nullptr;
      // The first number, the line position, is read only to find where the count starts.
      std::strtol(p, &after, 10);
      count = std::strtol(after, nullptr, 10);
      if (count < 0) count = 0;
    }
    pos = end + 1;
    if (command == 'd') {
      deleted += static_cast<int>(count);
    } else if (command == 'a') {
      inserted += static_cast<int>(count);
      // The inserted text must be stepped over, or a line of it starting with a or d would be
      // counted as a command. A script that ends early ends the loop.
      for (long i = 0; i < count && pos < script.size(); ++i) {  // the inserted lines themselves
        size_t next = script.find('\n', pos);
        pos = next == std::string::npos ? script.size() : next + 1;
      }
    }
  }
}

std::vector<RevisionRecord> ReadRevisionRecords(const CmsArchive& a) {
  std::vector<RevisionRecord> out;
  auto record = [&](const CmsDelta& d) {
    RevisionRecord r;
    r.number = d.number;
    r.locker = d.lockedBy;
    r.date = d.date;
    r.author = d.author;
    r.state = d.state;
    if (const CmsDeltaText* t = a.FindText(d.number)) r.log = t->log;
    for (const auto& b : d.branches) r.branches += (r.branches.empty() ? "" : " ") + BranchOf(b);
    if (r.branches.empty()) r.branches = "None";
    for (const auto& s : a.symbols)
      if (s.number == d.number) r.names += (r.names.empty() ? "" : " ") + s.name;
    // More than two fields means a branch revision, counted from its own script. On the trunk the
    // counts are swapped: if the script of 1.1 deletes 4 lines and inserts 1, then 1.2 has 4 added
    // and 1 deleted.
    if (CountFields(d.number) > 2) {
      if (const CmsDeltaText* t = a.FindText(d.number)) CountScriptLines(t->text, r.added, r.deleted);
    } else if (!d.next.empty()) {
      // The older revision's script turns this one into it: what it deletes, this one added.
      if (const CmsDeltaText* t = a.FindText(d.next)) CountScriptLines(t->text, r.deleted, r.added);
    }
    return r;
  };
  std::vector<const CmsDelta*> branchStarts;
  // The size test ends the walk if the next links form a circle.
  for (const CmsDelta* d = a.Find(a.head); d && out.size() <= a.deltas.size(); d = a.Find(d->next)) {
    out.push_back(record(*d));
    for (const auto& b : d->branches)
      if (const CmsDelta* first = a.Find(b)) branchStarts.push_back(first);
  }
  // Each branch, newest revision first; branches found on a branch follow in turn.
  for (size_t i = 0; i < branchStarts.size() && out.size() <= a.deltas.size(); ++i) {
    std::vector<const CmsDelta*> line;
    for (const CmsDelta* d = branchStarts[i]; d && line.size() <= a.deltas.size(); d = a.Find(d->next)) {
      line.push_back(d);
      for (const auto& b : d->branches)
        if (const CmsDelta* first = a.Find(b)) branchStarts.push_back(first);
    }
    // On a branch, next leads from older to newer, so the line is collected first and then output
    // backwards.
    for (auto it = line.rbegin(); it != line.rend(); ++it) out.push_back(record(**it));
  }
  return out;
}

std::string RevisionListLine(const RevisionRecord& r, size_t longest) {
  // With a longest number of 7 characters, "1.10" gets 5 blanks and the next column starts after
  // 9. A number longer than that still gets one blank.
  std::string line = r.number + std::string(longest + 2 > r.number.size() ? longest + 2 - r.number.size() : 1, ' ');
  const long month = FieldValue(r.date, 1);
  char rest[160];
  std::snprintf(rest, sizeof rest, "%2ld %10s%4ld,%2ldh,%2ldm,%2lds %-12s %-15s", FieldValue(r.date, 2),
                month >= 1 && month <= 12 ? kMonthNames[month - 1] : "?", FieldValue(r.date, 0), FieldValue(r.date, 3),
                FieldValue(r.date, 4), FieldValue(r.date, 5), r.names.c_str(), r.locker.c_str());
  return line + rest;
}

std::vector<std::string> RevisionListLines(const std::vector<RevisionRecord>& records) {
  // The longest number must be known before the first line is formatted, hence two passes.
  size_t longest = 0;
  for (const auto& r : records) longest = std::max(longest, r.number.size());
  std::vector<std::string> lines;
  for (const auto& r : records) lines.push_back(RevisionListLine(r, longest));
  return lines;
}

}  // namespace vexal::cms
