// A language definition as the settings store keeps it; the language list is built from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

// A language definition as stored ("Language%d..."); the source scanner builds its tables
// from it.
struct LanguageSettings {
  std::string name;
  std::string extensions;      // "C;H;CPP;HPP"
  std::string startFunction;   // regular expressions opening and closing a function
  std::string endFunction;
  std::string commentChars;
  std::string stringChars;
  std::string icon;            // written only when set; never read back
  std::uint16_t flags = 1;
  std::int32_t code = 0;
  std::vector<std::string> keywords;
  bool createdFromSettings = false;  // not built in: gets the generic handlers
  bool operator==(const LanguageSettings&) const = default;
};

}  // namespace vexal
