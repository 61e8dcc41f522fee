// The identification line of a C source ("static char *_CMSID = ..."): the line the command
// "Module identification" makes, and where in the document it goes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::cms {

// The widest date of the "%d.%d.%d.%d.%d.%d" form ("2026.12.31.23.59.59").
inline constexpr std::size_t kWidestCmsDate = 19;

// static char *_CMSID = "$CmsFile: FILE $ $Date: DATE $";  or, with an identification,
// static char *_CMSID = "$CmsFile: FILE $ $Date: DATE $ $ID: ID$";
// The date is padded with blanks to the widest date, so that the stamp a save writes in its
// place is never cut; quotes and backslashes of the file name and the identification are
// escaped so that the line stays one C string.
std::string IdentificationLine(std::string_view fileName, std::string_view date, std::string_view identification);

// Where the line goes: over the first existing identification line, else before the cursor's.
struct StampPlace {
  std::uint32_t line = 1;  // 1-based
  bool replaces = false;
};
// `lines` are the document's lines; `cursorLine` is 1-based (beyond the end: after the last).
StampPlace PlaceIdentificationLine(const std::vector<std::string_view>& lines, std::uint32_t cursorLine);

// The 1-based number of the first identification line, or 0 when there is none.
std::uint32_t FindIdentificationLine(const std::vector<std::string_view>& lines);

}  // namespace vexal::cms
