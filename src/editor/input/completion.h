// Completion of the word before the dot: the names of the document that begin with it.
#pragma once
#include <string>
#include <vector>

namespace vexal {

class Editor;

// Names (letters, digits, underscore) of the current document that begin with `prefix` and are
// longer, sorted and without repeats; at most `limit`.
std::vector<std::string> CompletionCandidates(Editor& ed, const std::string& prefix, std::size_t limit = 500);
// Inserts the part of `chosen` the word before the dot lacks; the text inserted.
std::string CompleteWord(Editor& ed, const std::string& chosen);

}  // namespace vexal
