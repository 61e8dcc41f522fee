// Derived names and texts of the CMS operations; see cms_names.h.
#include "cms/ops/cms_names.h"

#include <cstdio>

#include "cms/archive/archive.h"
#include "cms/archive/revision_number.h"
#include "platform/path_key.h"

namespace vexal::cms {

// Derives the paths, names, dates and default texts the operations use, and checks module names
// and logins before they are stored. Paths are handled as plain text that may use either slash;
// joining keeps to the backslash if the folder has backslashes and no forward slash. The checks
// return an empty string for a good name and the message otherwise. Dates pass between text,
// calendar fields and a count of seconds, which OneSecondAfter chains together for its step.
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  char last = dir.back();
  if (last == '/' || last == '\\') return dir + name;
  const char sep = dir.find('\\') != std::string::npos && dir.find('/') == std::string::npos ? '\\' : '/';
  return dir + sep + name;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: /x gives / and not an empty folder.
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameDirectory(const std::string& a, const std::string& b) { return PathKey(a) == PathKey(b); }

std::string CheckModuleName(const std::string& module) {
  if (module.find('$') != std::string::npos) return "CMS file name may not contain $";
  if (module.empty() || module == "." || module == ".." || module.find_first_of("/\\:") != std::string::npos)
    return "Incorrect CMS file name";
  // Read as unsigned, bytes from 128 up pass; as negative values they would look like control
  // characters.
  for (unsigned char c : module)
    if (c < 32 || c == 127) return "Incorrect CMS file name";
  // The reserved names are upper case, so logfile.log is caught as well. The underscore test
  // refuses the form SemaphoreName builds, such as _x.c_, and also a lone underscore. The name is
  // known not to be empty here, which front and back need.
  std::string upper;
  for (char c : module) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  // The journal, its lock and the semaphores live in the same folder and must not be taken.
  if (upper == kJournalName || upper == kJournalLockName || (module.front() == '_' && module.back() == '_'))
    return "Incorrect CMS file name";
  return {};
}

std::string CheckLogin(const std::string& login) {
  if (login.empty()) return "User name empty?";
  if (!IsCmsIdentifier(login))
    return "Login \"" + login +
           "\" cannot be recorded in a CMS file: it must start with a letter and hold only letters, digits "
           "and the characters !\"#%&'()*+-/<=>?[\\]^_{}~|`";
  if (login.size() > 48) return "Login \"" + login + "\" is too long: at most 48 characters";
  return {};
}

std::string SemaphoreName(const std::string& module) { return "_" + module + "_"; }

std::string FormatCmsDate(const LocalTime& t) {
  // Six ints of at most 11 characters, five dots and the terminator make 72 bytes, so the buffer
  // holds whatever the fields contain.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d.%d.%d.%d.%d.%d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

bool ParseCmsDate(const std::string& text, LocalTime& t) {
  long f[6];
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
    long v = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      v = v * 10 + (text[pos++] - '0');
      // Six digits per field keep the value far from overflow; a longer run is refused before its
      // next digit is added.
      if (++digits > 6) return false;
    }
    f[i] = v;
    if (i < 5) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
  }
  if (pos != text.size()) return false;
  // The day is not compared with the month, and second 60 is let through for leap seconds. The
  // result is assigned after these tests, so a failed parse leaves t untouched.
  if (f[0] < 1000 || f[0] > 9999 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] > 23 || f[4] > 59 ||
      f[5] > 60)
    return false;
  t = LocalTime{static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                static_cast<int>(f[3]), static_cast<int>(f[4]), static_cast<int>(f[5])};
  return true;
}

std::string MakeLogMessage(const std::string* message, const std::string& login, const std::string& date) {
  bool blank = true;
  if (message)
    for (char c : *message)
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') blank = false;
  if (blank) {
    std::string saved = "Saved by ";
    saved.append(login).append("  ").append(date).append(".\n");
    return saved;
  }
  // The writer adds a line end to a log without one; both must fit the reader's buffer.
  const size_t room = kLogBufferBytes - 2;
  // The message has a visible character, so it is not null here. The cut may take its line end
  // away, which is why the line end is added afterwards.
  std::string text = message->substr(0, room);
  if (text.back() != '\n') text += '\n';
  return text;
}

long long CalendarSeconds(const LocalTime& t) {
  // Days from the civil date, proleptic Gregorian.
  const int y = t.year - (t.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned m = static_cast<unsigned>(t.month);
  // Years are counted from March, which puts the leap day last. The formula gives the days before
  // a month: March 0, April 31, May 61.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(t.day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days, and 719468 moves day zero to 1970: for 1970.1.1, 4 *
  // 146097 + 135080 - 719468 is 0.
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalTime CalendarTime(long long seconds) {
  long long days = seconds / 86400, rest = seconds % 86400;
  // Division truncates towards zero, so times before 1970 borrow a day: -1 becomes day -1 and
  // second 86399, that is 1969.12.31.23.59.59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Leap days are taken out before dividing by 365. The last term matters on the final day of an
  // era: for 2000.2.29, doe is 146096 and the year comes out as 399; without it the result would
  // be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (t.month <= 2 ? 1 : 0));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string OneSecondAfter(const std::string& date) {
  LocalTime t;
  if (!ParseCmsDate(date, t)) return date;
  // Going through seconds carries into each larger field: 2023.12.31.23.59.59 becomes
  // 2024.1.1.0.0.0.
  return FormatCmsDate(CalendarTime(CalendarSeconds(t) + 1));
}

}  // namespace vexal::cms
