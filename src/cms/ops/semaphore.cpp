// Semaphore files of CMS files; see semaphore.h.
#include "cms/ops/semaphore.h"

#include <ctime>

#include "cms/ops/cms_names.h"

namespace vexal::cms {

namespace {

// Seconds since 1970 of a local calendar time, for the age of a lock only.
long long CalendarSeconds(const LocalTime& t) {
  // Days from civil date, proleptic Gregorian.
  int y = t.year - (t.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned m = static_cast<unsigned>(t.month);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(t.day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

struct LockLine {
  std::string login, name, date;
};

LockLine ParseLockLine(const std::string& text) {
  LockLine l;
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  size_t a = line.find('|');
  if (a == std::string::npos) {
    l.login = line;
    return l;
  }
  l.login = line.substr(0, a);
  size_t b = line.find('|', a + 1);
  if (b == std::string::npos) {
    l.date = line.substr(a + 1);
    return l;
  }
  l.name = line.substr(a + 1, b - a - 1);
  l.date = line.substr(b + 1);
  return l;
}

long Age(CmsSession& s, const std::string& date) {
  LocalTime t;
  if (!ParseCmsDate(date, t)) return -1;
  return static_cast<long>(CalendarSeconds(s.clock.LocalNow()) - CalendarSeconds(t));
}

std::string Describe(const std::string& what, const std::string& login, const std::string& date, long age) {
  std::string text = what + " held by " + (login.empty() ? "(nobody named)" : login) + " since " +
                     (date.empty() ? "(no date)" : date);
  if (age >= 0) text += " (" + std::to_string(age / 60) + " minutes ago)";
  return text;
}

std::string BreakFile(CmsSession& s, const std::string& path, const std::string& what, const std::string& holder,
                      bool& ok) {
  ok = false;
  std::string text;
  FileError e = s.fs.ReadFile(path, text);
  if (e.kind == FileError::NotFound) return what + " is not held";
  if (e) return what + ": " + e.message;
  LockLine l = ParseLockLine(text);
  std::string description = Describe(what, l.login, l.date, Age(s, l.date));
  if (l.login != holder) return description + "; not removed: the holder named is " + holder;
  if (FileError r = s.fs.Remove(path)) return description + "; cannot be removed: " + r.message;
  ok = true;
  return "Removed: " + description;
}

}  // namespace

Semaphore::Semaphore(CmsSession& session, const std::string& module)
    : s_(session), module_(module), path_(JoinPath(session.cmsDir, SemaphoreName(module))) {}

Semaphore::~Semaphore() {
  if (held_) Release();
}

bool Semaphore::Acquire(std::string& error) {
  content_ = s_.login + "|" + module_ + "|" + FormatCmsDate(s_.clock.LocalNow()) + "\r\n";
  FileError e = s_.fs.CreateExclusive(path_, content_);
  if (!e) {
    held_ = true;
    return true;
  }
  if (e.kind == FileError::Exists)
    error = "CMS file " + JoinPath(s_.cmsDir, module_) + " is in use";
  else
    error = "Impossible to create the temporary CMS file " + path_;
  return false;
}

std::string Semaphore::Release() {
  if (!held_) return {};
  held_ = false;
  std::string now;
  FileError e = s_.fs.ReadFile(path_, now);
  if (e || now != content_) return "Impossible to find the semaphore file for " + JoinPath(s_.cmsDir, module_);
  s_.fs.Remove(path_);
  return {};
}

bool Semaphore::InUse() const { return s_.fs.Exists(path_); }

SemaphoreHolder ReadSemaphore(CmsSession& s, const std::string& module) {
  SemaphoreHolder h;
  std::string text;
  if (s.fs.ReadFile(JoinPath(s.cmsDir, SemaphoreName(module)), text)) return h;
  LockLine l = ParseLockLine(text);
  h.present = true;
  h.login = l.login;
  h.date = l.date;
  h.ageSeconds = Age(s, l.date);
  return h;
}

std::string BreakSemaphore(CmsSession& s, const std::string& module, const std::string& holder, bool& ok) {
  return BreakFile(s, JoinPath(s.cmsDir, SemaphoreName(module)), "The semaphore of " + module, holder, ok);
}

std::string BreakJournalLock(CmsSession& s, const std::string& holder, bool& ok) {
  return BreakFile(s, JoinPath(s.cmsDir, kJournalLockName), "The journal lock", holder, ok);
}

}  // namespace vexal::cms
