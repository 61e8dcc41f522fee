// Reading the view's colours and tab width from the settings store; see view_style.h.
#include "editor/view/view_style.h"

#include <cctype>
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace vexal {

namespace {

// Turns stored text into a ViewStyle: ReadViewStyle starts from the struct's defaults and
// overwrites a field only when its entry parses as a decimal number. Colours are cut to 24 bits,
// while the tab width goes through SaneTabWidth, which replaces an out-of-range number with the
// default.
const char kVexalKey[] = "Software\\ocm\\Vexal";

// A stored decimal number; nothing for an empty or non-numeric text.
std::optional<std::int64_t> ReadNumber(SettingsStore& store, const char* name) {
  auto text = store.Get(kVexalKey, name);
  if (!text) return std::nullopt;
  std::size_t i = 0;
  while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
  bool negative = false;
  if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) negative = (*text)[i++] == '-';
  if (i >= text->size() || !std::isdigit(static_cast<unsigned char>((*text)[i]))) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])); ++i) {
    value = value * 10 + ((*text)[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
    // 4294967295 passes, 4294967296 yields nothing.
    if (value > 0xFFFFFFFFll) return std::nullopt;
  }
  // Parsing stops at the first non-digit, so "8 px" reads as 8.
  return negative ? -value : value;
}

void ReadColour(SettingsStore& store, const char* name, Colour& colour) {
  // The mask drops the top byte; a stored -1 becomes 0xFFFFFF.
  if (auto v = ReadNumber(store, name)) colour = static_cast<Colour>(*v) & 0xFFFFFF;
}

}  // namespace

std::uint32_t SaneTabWidth(std::int64_t stored) {
  if (stored < 1 || stored > static_cast<std::int64_t>(kMaxTabWidth)) return kDefaultTabWidth;
  return static_cast<std::uint32_t>(stored);
}

ViewStyle ReadViewStyle(SettingsStore& store) {
  ViewStyle style;
  ReadColour(store, "TextColor", style.text);
  ReadColour(store, "BackgroundColor", style.background);
  ReadColour(store, "KeywordColor", style.keyword);
  ReadColour(store, "CommentColor", style.comment);
  if (auto v = ReadNumber(store, "Tabsize")) style.tabWidth = SaneTabWidth(*v);
  return style;
}

}  // namespace vexal
