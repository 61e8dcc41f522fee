// The one way the program fills the placeholders of its texts. "%s", "%d", "%u", "%i", "%ld"
// and "%lu" each take the next argument, in order, whatever its kind; an argument is a text or
// an integer (written in decimal). A placeholder with no argument left stays as written, extra
// arguments are ignored, and every other "%" is copied unchanged. Arguments are never searched
// for placeholders themselves, so a file name holding "%s" comes out as it is.
#pragma once
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vexal {

// One argument of a formatted text.
class TextArgument {
 public:
  TextArgument(std::string_view text) : text_(text) {}
  TextArgument(const std::string& text) : text_(text) {}
  TextArgument(const char* text) : text_(text ? text : "") {}
  template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
  TextArgument(Number value) : text_(std::to_string(value)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// `pattern` with its placeholders filled from `arguments`, as described above.
std::string FormatText(std::string_view pattern, std::initializer_list<TextArgument> arguments);

template <typename... Arguments>
std::string FormatText(std::string_view pattern, const Arguments&... arguments) {
  return FormatText(pattern, {TextArgument(arguments)...});
}

}  // namespace vexal
