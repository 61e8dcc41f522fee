// Making and placing the identification line; see identification_stamp.h.
#include "cms/versions/identification_stamp.h"

#include <algorithm>

namespace vexal::cms {

namespace {

// Builds the C declaration that carries a file's name, date and identification, and picks the line
// where it belongs. Searching uses the same prefix as building, so a line made here is found again
// and replaced, not doubled.
constexpr std::string_view kPrefix = "static char *_CMSID = ";

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A raw line break would split the C string, so it is dropped.
    if (c == '\r' || c == '\n') continue;
    out += c;
  }
  return out;
}

}  // namespace

std::string IdentificationLine(std::string_view fileName, std::string_view date, std::string_view identification) {
  std::string paddedDate(date);
  if (paddedDate.size() < kWidestCmsDate) paddedDate.resize(kWidestCmsDate, ' ');
  std::string body = "$CmsFile: " + Escaped(fileName) + " $ $Date: " + paddedDate + " $";
  if (!identification.empty()) body += " $ID: " + Escaped(identification) + "$";
  return std::string(kPrefix) + "\"" + body + "\";";
}

std::uint32_t FindIdentificationLine(const std::vector<std::string_view>& lines) {
  // The prefix must start the line; an indented declaration is passed over.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].substr(0, kPrefix.size()) == kPrefix) return static_cast<std::uint32_t>(i + 1);
  return 0;
}

StampPlace PlaceIdentificationLine(const std::vector<std::string_view>& lines, std::uint32_t cursorLine) {
  if (const std::uint32_t existing = FindIdentificationLine(lines)) return {existing, true};
  const auto last = static_cast<std::uint32_t>(lines.size()) + 1;
  return {std::clamp<std::uint32_t>(cursorLine, 1, last), false};
}

}  // namespace vexal::cms
