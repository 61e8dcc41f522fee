// The function index: one entry per recognised function definition, in text order.
//
// Entries name lines by number, never by pointer, so an edit can never leave an entry pointing
// at a freed line: the document's index keeps the numbers right while lines come and go and is
// rebuilt before use after any edit. Line indexes are 0-based, line numbers 1-based.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/language/name_hash.h"

namespace vexal::analysis {

struct FunctionEntry {
  std::string name;  // as written; for C it may contain "::"
  std::uint16_t hash = 0;
  std::int32_t descriptionLine = -1;  // index of the description comment's first line, once searched
  std::int32_t startLine = 0;         // index of the line where the definition begins
  std::int32_t startColumn = 0;       // C: just past the definition's first character
  std::int32_t bodyIndex = 0;         // C: index of the brace's line; patterns: the match's number
  std::int32_t headLine = 0;          // number of the head's line (C: of the opening parenthesis)
  std::int32_t endLineNumber = 0;     // number of the line ending the body; 0 while unknown
  std::int32_t bodyLine = 0;          // C: index of the brace's line; others: the head's line
  std::int32_t endLine = -1;          // index of the line ending the body; -1 while unknown
  std::int32_t nesting = 0;           // Pascal: the begin/end depth at which the routine ended
  NameTable calls, calledBy;          // filled by the call analysis
  std::vector<std::string> notes;     // attached by help generation

  bool HasEnd() const { return endLine >= 0; }
};

// What a recogniser produced: the entries and any message for the user.
struct FunctionScan {
  std::vector<FunctionEntry> functions;
  std::vector<std::string> messages;
};

}  // namespace vexal::analysis
