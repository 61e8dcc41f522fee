// Revision-number arithmetic; see revision_number.h.
#include "cms/archive/revision_number.h"

#include <cctype>

#include "cms/archive/archive.h"

namespace vexal::cms {

namespace {

// Splits, compares, shortens and increments dotted revision numbers, and turns what a user types
// into such a number. The work rests on this split, whose views point into the caller's text and
// must not outlive it. An empty field between two dots is kept, while nothing is added after a
// trailing dot, so "1.2." gives two fields and "1..2" three. Comparisons go by numeric value, but
// shortening copies the digits as written.
std::vector<std::string_view> Fields(std::string_view n) {
  std::vector<std::string_view> out;
  if (n.empty()) return out;
  size_t start = 0;
  while (start <= n.size()) {
    size_t dot = n.find('.', start);
    if (dot == std::string_view::npos) {
      if (start < n.size()) out.push_back(n.substr(start));
      break;
    }
    out.push_back(n.substr(start, dot - start));
    start = dot + 1;
  }
  return out;
}

long ToLong(std::string_view field) {
  long v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    if (v < 1000000000L) v = v * 10 + (c - '0');
  }
  return v;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The dot is not among these characters, so ExpandRevision can split at dots before it looks for
// symbolic names.
bool IsIdentifierCharacter(char c) {
  switch (c) {
    case '!': case '"': case '#': case '%': case '&': case '\'': case '(': case ')': case '*':
    case '+': case '-': case '/': case '<': case '=': case '>': case '?': case '[': case '\\':
    case ']': case '^': case '_': case '{': case '}': case '~': case '|': case '`':
      return true;
    default:
      return false;
  }
}

bool IsCmsIdentifier(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) return false;
  for (char c : text)
    if (!IsLetter(c) && !IsDigit(c) && !IsIdentifierCharacter(c)) return false;
  return true;
}

int CountFields(std::string_view number) { return static_cast<int>(Fields(number).size()); }

long FieldValue(std::string_view number, int index) {
  auto f = Fields(number);
  if (index < 0 || index >= static_cast<int>(f.size())) return 0;
  return ToLong(f[static_cast<size_t>(index)]);
}

int CompareFirstFields(std::string_view a, std::string_view b, int count) {
  auto fa = Fields(a), fb = Fields(b);
  for (int i = 0; i < count; ++i) {
    const bool hasA = i < static_cast<int>(fa.size()), hasB = i < static_cast<int>(fb.size());
    if (!hasA || !hasB) {
      if (hasA == hasB) return 0;
      return hasA ? -1 : 1;  // the shorter number is the greater
    }
    long x = ToLong(fa[static_cast<size_t>(i)]), y = ToLong(fb[static_cast<size_t>(i)]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int CompareNumbers(std::string_view a, std::string_view b) {
  // The bound of 130 fields lies well above the 32 of a well-formed number, so such numbers are
  // compared to their end.
  return CompareFirstFields(a, b, kMaxRevisionFields * 4 + 2);
}

std::string FirstFields(std::string_view number, int count) {
  auto f = Fields(number);
  std::string out;
  for (int i = 0; i < count && i < static_cast<int>(f.size()); ++i) {
    if (i) out += '.';
    out.append(f[static_cast<size_t>(i)]);
  }
  return out;
}

std::string BranchOf(std::string_view number) {
  int n = CountFields(number);
  return FirstFields(number, n % 2 ? n : n - 1);
}

std::string IncrementLast(std::string_view number) {
  auto f = Fields(number);
  if (f.empty()) return "1";
  // The prefix is empty for a single field, hence the test before the dot: 1.9 becomes 1.10 and 4
  // becomes 5.
  std::string out = FirstFields(number, static_cast<int>(f.size()) - 1);
  if (!out.empty()) out += '.';
  out += std::to_string(ToLong(f.back()) + 1);
  return out;
}

bool IsWellFormedNumber(std::string_view number) {
  // The trailing dot needs its own test, because Fields drops it without trace.
  if (number.empty() || number.back() == '.') return false;
  auto f = Fields(number);
  if (static_cast<int>(f.size()) > kMaxRevisionFields) return false;
  for (auto field : f) {
    if (field.empty() || field.size() > 9) return false;
    for (char c : field)
      if (!IsDigit(c)) return false;
    if (field.size() > 1 && field[0] == '0') return false;
  }
  return true;
}

Expansion ExpandRevision(std::string_view given, const std::vector<CmsSymbol>& symbols) {
  Expansion out;
  std::string text(given);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  text.erase(0, lead);
  // One closing dot is forgiven: "1.2." means 1.2, but "1.2.." still ends in a dot and fails as an
  // empty field.
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text.empty()) {
    out.ok = true;
    return out;
  }
  auto incorrect = [&] {
    out.ok = false;
    out.number.clear();
    out.error = "Incorrect revision number: " + std::string(given);
    return out;
  };
  std::string result;
  size_t start = 0;
  // The start may equal the size, so that an empty last field is seen and refused instead of being
  // skipped.
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    std::string field = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (field.empty()) return incorrect();
    std::string piece;
    if (IsDigit(field[0])) {
      for (char c : field)
        if (!IsDigit(c)) return incorrect();
      // Leading zeros go, so that later text comparisons with stored numbers can match: 007
      // becomes 7 and 000 becomes 0. The limit of nine digits is tested after that.
      size_t nz = field.find_first_not_of('0');
      piece = nz == std::string::npos ? "0" : field.substr(nz);
      if (piece.size() > 9) return incorrect();
    } else if (IsCmsIdentifier(field)) {
      const CmsSymbol* found = nullptr;
      for (const auto& s : symbols)
        if (s.name == field) {
          found = &s;
          break;
        }
      if (!found) {
        out.ok = false;
        out.error = "Symbolic number " + field + " is undefined.";
        return out;
      }
      // A name may stand for several fields and be followed by more: with REL bound to 1.2.1,
      // REL.4 expands to 1.2.1.4.
      piece = found->number;
    } else {
      return incorrect();
    }
    if (!result.empty()) result += '.';
    result += piece;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // The depth is checked on the expanded number, since a single typed name can add many fields.
  if (CountFields(result) > kMaxRevisionFields) return incorrect();
  out.ok = true;
  out.number = result;
  return out;
}

}  // namespace vexal::cms
