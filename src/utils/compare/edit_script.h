// Edit scripts: the "d line count" and "a line count" commands that turn one text into
// another. CMS stores them as the texts of all revisions but the head; patch scripts and
// merges are applied with the same interpreter.
#pragma once
#include <string>
#include <string_view>

#include "utils/compare/diff_engine.h"

namespace vexal::compare {

// The script for `changes` (from CompareLines(file1, file2)); turns file 1 into file 2.
// Inserted lines are written exactly as they are in file 2.
std::string FormatEditScript(const std::vector<DiffChange>& changes, const Lines& file2);
// The commands of one change ("d" and/or "a" with its lines), as the merge window keeps them.
std::string ChangeScript(const DiffChange& change, const Lines& file2);
// The inserted lines of one change, joined as they are in file 2.
std::string InsertedText(const DiffChange& change, const Lines& file2);

struct ApplyResult {
  bool ok = true;
  std::string error;  // the message when not ok
};

// Applies `script` to `input`, appending the result to `output`. Line numbers refer to the
// text before the script; a command that goes back to an earlier line than one already
// passed applies to the text produced so far, as the streaming interpreter always did.
ApplyResult ApplyEditScript(std::string_view script, std::string_view input, std::string& output);

// The same on lines: `out` receives views into the input's text and into the script, so
// scripts applied one after another never copy the text in between.
ApplyResult ApplyEditScriptToLines(std::string_view script, const Lines& input, Lines& out);

}  // namespace vexal::compare
