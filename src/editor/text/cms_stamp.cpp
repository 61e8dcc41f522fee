// Stamping the identification line; see cms_stamp.h.
#include "editor/text/cms_stamp.h"

#include <algorithm>


namespace vexal {

namespace {
// Finds the date field of an identification line and overwrites it in place; the line's length
// stays as it was, so offsets into it remain good.
constexpr std::string_view kPrefix = "static char *_CMSID = ";
}

// substr stops at the line's end, so a line shorter than the prefix simply compares unequal.
bool IsCmsIdLine(std::string_view line) { return line.substr(0, kPrefix.size()) == kPrefix; }

std::string FormatCmsDate(const LocalTime& t) {
  return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + "." +
         std::to_string(t.hour) + "." + std::to_string(t.minute) + "." + std::to_string(t.second);
}

bool StampCmsIdDate(char* text, std::uint32_t length, std::string_view date) {
  const std::string_view line(text, length);
  if (!IsCmsIdLine(line)) return false;
  const std::size_t d = line.find("$D", kPrefix.size());
  if (d == std::string_view::npos) return false;
  const std::size_t colon = line.find(':', d + 2);
  if (colon == std::string_view::npos) return false;
  std::size_t end = line.find('$', colon + 1);
  if (end == std::string_view::npos) end = length;
  const std::size_t room = end - (colon + 1);
  // With 20 bytes of room, "2024.3.7.9.5.2" (14 characters) is followed by 6 blanks. With no room
  // nothing is written, yet the result is still true.
  for (std::size_t i = 0; i < room; ++i) text[colon + 1 + i] = i < date.size() ? date[i] : ' ';
  return true;
}

}  // namespace vexal
