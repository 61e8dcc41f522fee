// The look of the editor's text: colours, tab width and the fixed marker colours, taken from the
// settings. Values from the registry are checked here so that nothing downstream has to: a tab
// width outside 1..32 falls back to the default.
#pragma once
#include <cstdint>

namespace vexal {

class SettingsStore;

using Colour = std::uint32_t;  // 0x00BBGGRR

inline constexpr Colour kBreakpointLineColour = 0x0000C0;  // breakpoint lines outside a debug session
inline constexpr Colour kContinuationColour = 0xFF00FF;    // the Fortran continuation column
inline constexpr Colour kComparisonMarkColour = 0xFFFF80;  // lines marked by the file comparison
inline constexpr Colour kExecutionLineColour = 0x800000;   // the debugger's current line
inline constexpr std::uint32_t kDefaultTabWidth = 4;
inline constexpr std::uint32_t kMaxTabWidth = 32;

struct ViewStyle {
  Colour text = 0x000000;
  Colour background = 0xFFFFFF;
  Colour keyword = 0x0000C0;
  Colour comment = 0x808080;
  std::uint32_t tabWidth = kDefaultTabWidth;
};

// A usable tab width for any stored value.
std::uint32_t SaneTabWidth(std::int64_t stored);

// "TextColor", "BackgroundColor", "KeywordColor", "CommentColor" and "Tabsize" under
// Software\ocm\Vexal; missing or unreadable values keep their defaults.
ViewStyle ReadViewStyle(SettingsStore& store);

}  // namespace vexal
