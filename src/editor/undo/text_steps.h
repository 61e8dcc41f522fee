// Small steps on the current view that undo is made of: the text around the dot, moving the dot
// by characters (a line end counting one), and returning it to a recorded position.
#pragma once
#include <cstdint>
#include <string>

#include "editor/undo/undo_record.h"

namespace vexal {

class Editor;

// Up to n characters before / at the dot, in text order, a line end as "\n".
std::string TextBeforeDot(Editor& ed, std::uint32_t n);
std::string TextAtDot(Editor& ed, std::uint64_t n);
// Moves the dot by n characters (negative: back); stops at the ends. Returns the distance moved.
std::int64_t MoveDot(Editor& ed, std::int64_t n);
void GoTo(Editor& ed, const UndoPosition& p);
// Deletes n characters before the dot.
bool DeleteBackward(Editor& ed, std::uint64_t n);

}  // namespace vexal
