// Writing and applying edit scripts; see edit_script.h.
#include "utils/compare/edit_script.h"

#include <climits>

namespace vexal::compare {

// Writes a list of changes as script text and runs such scripts over a list of lines. Writing goes
// change by change, deletion before insertion. Applying moves a cursor forward through the input,
// copying, skipping or inserting lines as the commands say, and starts a new pass over the text
// made so far when a command goes back. The text form of applying wraps the line form and joins
// its views.
std::string InsertedText(const DiffChange& c, const Lines& file2) {
  std::string out;
  for (int k = 0; k < c.inserted; ++k) out.append(file2[static_cast<size_t>(c.first2 + k)]);
  return out;
}

std::string ChangeScript(const DiffChange& c, const Lines& file2) {
  std::string out;
  // Both commands count lines of file 1. With first1 = 4, deleted = 2 and inserted = 1 this gives
  // "d5 2" and then "a6 1"; an insertion at the very start is "a0".
  if (c.deleted) out += "d" + std::to_string(c.first1 + 1) + " " + std::to_string(c.deleted) + "\n";
  if (c.inserted) {
    out += "a" + std::to_string(c.first1 + c.deleted) + " " + std::to_string(c.inserted) + "\n";
    out += InsertedText(c, file2);
  }
  return out;
}

std::string FormatEditScript(const std::vector<DiffChange>& changes, const Lines& file2) {
  std::string out;
  for (const DiffChange& c : changes) out += ChangeScript(c, file2);
  return out;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Reads a decimal number; saturates instead of overflowing.
bool ReadNumber(std::string_view s, size_t& p, long& value) {
  if (p >= s.size() || s[p] < '0' || s[p] > '9') return false;
  value = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
    if (value < INT_MAX) value = value * 10 + (s[p] - '0');
    if (value > INT_MAX) value = INT_MAX;
    ++p;
  }
  return true;
}

}  // namespace

// The output is touched only after the whole script has succeeded, so a failure leaves it as it
// was.
ApplyResult ApplyEditScript(std::string_view script, std::string_view inputText, std::string& output) {
  Lines out;
  ApplyResult r = ApplyEditScriptToLines(script, SplitLines(inputText), out);
  if (!r.ok) return r;
  size_t total = 0;
  for (auto line : out) total += line.size();
  output.reserve(output.size() + total);
  for (auto line : out) output.append(line);
  return r;
}

// The input must not be the same object as `out`, which is cleared first. After a failure `out`
// holds the lines produced up to that point.
ApplyResult ApplyEditScriptToLines(std::string_view script, const Lines& input, Lines& out) {
  out.clear();
  Lines storage;  // the text made so far when a command goes back
  const Lines* in = &input;
  long cursor = 1;  // the number of the next unread input line
  auto fail = [](std::string text) { return ApplyResult{false, std::move(text)}; };
  // Finishes the current pass and makes its result the new input, so later line numbers count in
  // that text. The unread lines must be copied before the swap, since `in` may already point to
  // storage.
  auto restart = [&] {
    for (long k = cursor; k <= static_cast<long>(in->size()); ++k) out.push_back((*in)[static_cast<size_t>(k - 1)]);
    storage.swap(out);
    in = &storage;
    out.clear();
    cursor = 1;
  };

  size_t p = 0;
  for (;;) {
    while (p < script.size() && (IsSpace(script[p]) || script[p] == '\n' || script[p] == '\r')) ++p;
    if (p >= script.size()) break;
    const char command = script[p++];
    if (command != 'a' && command != 'd') return fail(std::string("unknown command in edit script: ") + command);
    while (p < script.size() && IsSpace(script[p])) ++p;
    long line = 0, count = 0;
    if (!ReadNumber(script, p, line)) return fail("missing line number in edit script");
    while (p < script.size() && IsSpace(script[p])) ++p;
    if (!ReadNumber(script, p, count)) return fail("incorrect range in edit script");
    size_t lf = script.find('\n', p);
    p = lf == std::string_view::npos ? script.size() : lf + 1;

    if (command == 'a') {
      // Line cursor - 1 is the last one passed, and appending right after it needs no new pass.
      // That is why "a6" can follow "d5 2", which leaves the cursor at 7.
      if (line + 1 < cursor) restart();
      while (cursor <= line) {
        if (cursor > static_cast<long>(in->size())) return fail("EOF during edit");
        out.push_back((*in)[static_cast<size_t>(cursor - 1)]);
        ++cursor;
      }
      // Inserted lines are taken by count and never parsed, so text that looks like a command is
      // safe here.
      for (long k = 0; k < count; ++k) {
        if (p >= script.size()) return fail("Incorrect CMS file: Unexpected EOF");
        size_t end = script.find('\n', p);
        if (end == std::string_view::npos) {
          // Only the last line of a text can lack its line end.
          if (k + 1 != count) return fail("Incorrect CMS file: Unexpected EOF");
          end = script.size();
        } else {
          ++end;
        }
        out.push_back(script.substr(p, end - p));
        p = end;
      }
    } else {
      if (line < cursor) restart();
      while (cursor < line) {
        if (cursor > static_cast<long>(in->size())) return fail("EOF during edit");
        out.push_back((*in)[static_cast<size_t>(cursor - 1)]);
        ++cursor;
      }
      const long size = static_cast<long>(in->size());
      // The left side is the last line to delete: with 10 lines, "d9 2" ends at 10 and passes, "d9
      // 3" ends at 11.
      if (cursor + count - 1 > size) {
        // Deleting the one line after a text that ends without a line end is accepted.
        bool lastWithoutEnd = count == 1 && cursor == size + 1 && size > 0 && in->back().back() != '\n';
        if (!lastWithoutEnd) return fail("EOF during edit");
        // The cursor already stands past the end, so nothing is removed and the final copy adds
        // nothing.
        continue;
      }
      cursor += count;
    }
  }
  // Lines after the last command are kept; an empty script therefore returns the input unchanged.
  for (long k = cursor; k <= static_cast<long>(in->size()); ++k) out.push_back((*in)[static_cast<size_t>(k - 1)]);
  return {};
}

}  // namespace vexal::compare
