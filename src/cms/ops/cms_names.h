// Names and texts the operations derive: CMS file, semaphore and journal paths, the checks on
// module names and logins, dates and default log messages.
#pragma once
#include <ctime>
#include <string>

#include "platform/clock.h"

namespace vexal::cms {

// dir joined with name by the separator dir already uses ("/" when it has none).
std::string JoinPath(const std::string& dir, const std::string& name);
std::string DirectoryOf(const std::string& path);  // "." when none
std::string BaseName(const std::string& path);
// The same folder, spelt either way (case and separators ignored).
bool SameDirectory(const std::string& a, const std::string& b);

// Empty when `module` can name a CMS file inside the CMS folder; the message otherwise.
std::string CheckModuleName(const std::string& module);
// Empty when `login` can be recorded in a CMS file and read back; the message otherwise.
std::string CheckLogin(const std::string& login);

std::string SemaphoreName(const std::string& module);  // x.c -> _x.c_
inline constexpr const char* kJournalName = "LOGFILE.LOG";
inline constexpr const char* kJournalLockName = "_LOGFILE.LO_";

// year.month.day.hour.minute.second without leading zeros.
std::string FormatCmsDate(const LocalTime& t);
// Accepts what FormatCmsDate writes (leading zeros allowed); false when it is not a date.
bool ParseCmsDate(const std::string& text, LocalTime& t);
// Seconds since 1970 of a calendar time (no time zone involved), and back.
long long CalendarSeconds(const LocalTime& t);
LocalTime CalendarTime(long long seconds);
// The CMS date one second after `date` (which must parse); `date` itself when it does not.
std::string OneSecondAfter(const std::string& date);

// The log message: the given message cut to what a CMS file holds, or "Saved by ..." when it
// is absent or only white space.
std::string MakeLogMessage(const std::string* message, const std::string& login, const std::string& date);

}  // namespace vexal::cms
