// A keyboard macro as the settings store keeps it; the editor's input plays it back.
#pragma once
#include <cstdint>
#include <string>

namespace vexal {

// A recorded keyboard macro ("Macro%d...").
struct MacroEntry {
  std::string code;      // the key code text, at most 19 characters
  std::int32_t position = 0;
  std::string text;      // any bytes
  bool operator==(const MacroEntry&) const = default;
};

}  // namespace vexal
