// One line of a document's text.
//
// Lines are stable nodes: a line keeps its address for as long as it exists, whatever is typed
// into it; only its text buffer moves when it grows. So a pointer to a line (a view's dot, a
// bookmark, a comment region) stays right through every edit within the line, and the line
// primitives only have to adjust references when lines are split, joined or freed.
//
// The text is owned by the document's LineStore, never by the node. `text[length]` may always be
// written (room for a terminating zero); bytes are arbitrary (NUL included), tabs are stored as
// tabs, and there is no line end inside.
#pragma once
#include <cstdint>
#include <string_view>

namespace vexal {

// Line flags.
inline constexpr std::uint8_t kLineRedraw = 1;         // the line must be redrawn
inline constexpr std::uint8_t kLineBreakpoint = 64;    // a breakpoint is set on it
inline constexpr std::uint8_t kLineExecution = 128;    // the debugger's current execution line

struct TextLine {
  TextLine* next = nullptr;      // the last line points to the document's header
  TextLine* previous = nullptr;  // the first line points to the header
  char* text = nullptr;
  std::uint32_t length = 0;      // bytes used
  std::uint32_t capacity = 0;    // bytes available (text[capacity] also exists)
  std::uint8_t flags = 0;        // kLine... values
  std::uint8_t storage = 0;      // where the text lives (LineStore's business)

  std::string_view View() const { return {text, length}; }
  char At(std::uint32_t offset) const { return text[offset]; }
};

}  // namespace vexal
