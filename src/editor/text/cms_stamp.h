// The version-control identification line of a C source, "static char *_CMSID = ...", whose
// date field after "$D" and the next ":" is brought up to date on every save.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vexal {

bool IsCmsIdLine(std::string_view line);
// "year.month.day.hour.minute.second" without leading zeros.
std::string FormatCmsDate(const LocalTime& t);
// Overwrites the date field of an identification line in place: the characters after the ":"
// that follows "$D" up to the next "$" (or the line's end) become the date, padded with blanks
// when it is shorter than the room and cut when it is longer. False when there is no field.
bool StampCmsIdDate(char* text, std::uint32_t length, std::string_view date);

}  // namespace vexal
