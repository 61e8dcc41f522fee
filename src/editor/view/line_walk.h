// Getting to a line by number from wherever the dot is: the walk starts at the nearest of the
// dot line and the two ends, so moving a few lines costs a few steps even in a document of
// millions of lines.
#pragma once
#include <cstdint>

namespace vexal {

class Editor;
class Document;
struct TextLine;

// The line `delta` lines from `line` (stopping at the first line going up and at the header
// going down).
TextLine* StepLines(Document& doc, TextLine* line, std::int64_t delta);

// Puts the dot on the 1-based line `number` (clamped to the document) at the display column
// `column` (clamped to the text). Returns the line.
TextLine* MoveDotToLine(Editor& ed, std::uint32_t number, std::uint32_t column);
// The same with a byte offset instead of a column.
TextLine* MoveDotToLineOffset(Editor& ed, std::uint32_t number, std::uint32_t offset);

}  // namespace vexal
