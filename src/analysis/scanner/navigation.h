// Moving around the function index: the function at the cursor, the next and previous function,
// the description comment above a function and the call analysis.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal::analysis {

// The index of the entry whose lines hold the 0-based line `dotLine`, or -1.
int FunctionAt(const std::vector<FunctionEntry>& index, std::int32_t dotLine);
// The entry to go to from `dotLine` (its headLine is where the dot goes), or -1.
int NextFunction(const std::vector<FunctionEntry>& index, std::int32_t dotLine);
int PreviousFunction(const std::vector<FunctionEntry>& index, std::int32_t dotLine);

// Receives the description comment while it is found, for help generation.
struct DescriptionWriter {
  std::function<void(std::string_view)> raw;        // written as it is
  std::function<void(std::string_view)> paragraph;  // one line of text, escaped, then a paragraph end
};

// The first line (0-based) of the description comment of `f`; with a writer, the comment is
// also written.
std::int32_t FindDescriptionLine(const LineSource& src, const FunctionEntry& f, const DescriptionWriter* writer = nullptr);

// The head shown by the function list: from the entry's start line on, leading blanks
// removed, lines joined by a blank until a line holding ")" or 200 characters.
std::string FunctionHeadText(const LineSource& src, const FunctionEntry& f);
// The order of the function list: by occurrence, or sorted by name.
std::vector<int> FunctionListOrder(const std::vector<FunctionEntry>& index, bool alphabetical);

// Fills `calls` of every entry from its body (identifiers followed by "(" that are not C
// keywords); bodies are read from their own sources.
void CollectCalls(const LineSource& src, std::vector<FunctionEntry>& index);
// Fills `calledBy` of every entry of every index from the calls sets of all of them.
void LinkCallers(const std::vector<std::vector<FunctionEntry>*>& indexes);

}  // namespace vexal::analysis
