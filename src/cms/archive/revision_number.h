// Revision numbers: dot-separated decimal fields. An even count of fields names a delta
// (1.3, 1.2.1.1), an odd count a branch (1.2.1) or a trunk level (1).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexal::cms {

struct CmsSymbol;

inline constexpr int kMaxRevisionFields = 32;  // deeper numbers are refused, not misread

// Dots plus one; a trailing dot is not counted; an empty number has none.
int CountFields(std::string_view number);
// The field at `index` (0-based) as an integer; 0 when absent.
long FieldValue(std::string_view number, int index);
// Field by field; a number that runs out while all fields so far are equal is the greater.
// Negative, zero or positive.
int CompareNumbers(std::string_view a, std::string_view b);
// Compares only the first `count` fields.
int CompareFirstFields(std::string_view a, std::string_view b, int count);
std::string FirstFields(std::string_view number, int count);
// Odd count: the number itself; even: all but the last field.
std::string BranchOf(std::string_view number);
std::string IncrementLast(std::string_view number);
// Digits only, no empty fields, no leading zeros, at most kMaxRevisionFields fields of at
// most nine digits: what the writer writes and the reader accepts.
bool IsWellFormedNumber(std::string_view number);

struct Expansion {
  bool ok = false;
  std::string number;
  std::string error;
};
// Turns a revision typed by the user (digits and symbolic names) into a pure number.
Expansion ExpandRevision(std::string_view given, const std::vector<CmsSymbol>& symbols);

// Identifiers as CMS files hold them (logins, symbolic names, states): a letter followed by
// letters, digits and identifier characters.
bool IsCmsIdentifier(std::string_view text);
bool IsIdentifierCharacter(char c);

}  // namespace vexal::cms
