// Semaphore files of CMS files; see semaphore.h.
#include "cms/ops/semaphore.h"

#include <ctime>

#include "cms/ops/cms_names.h"

namespace vexal::cms {

namespace {

// Guards a CMS file with a small holder file whose line names the login, the module and the date.
// Semaphore creates that file in Acquire and removes it in Release, or in its destructor when an
// operation ends early. The other functions read the same line to tell who holds it and for how
// long, or to remove it by force when the right holder is named. The journal lock is broken
// through the same helper as a semaphore.
struct LockLine {
  std::string login, name, date;
};

// Only the first line counts. Two bars give login, name and date; one bar gives login and date;
// without a bar the whole line is taken as the login.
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

// Gives -1 for a date that cannot be parsed, and Describe then leaves the age out.
long Age(CmsSession& s, const std::string& date) {
  LocalTime t;
  if (!ParseCmsDate(date, t)) return -1;
  return static_cast<long>(CalendarSeconds(s.clock.LocalNow()) - CalendarSeconds(t));
}

std::string Describe(const std::string& what, const std::string& login, const std::string& date, long age) {
  std::string text = what + " held by " + (login.empty() ? "(nobody named)" : login) + " since " +
                     (date.empty() ? "(no date)" : date);
  // Whole minutes, rounded down: 150 seconds show as 2. A date ahead of the clock gives a negative
  // age and no text.
  if (age >= 0) text += " (" + std::to_string(age / 60) + " minutes ago)";
  return text;
}

std::string BreakFile(CmsSession& s, const std::string& path, const std::string& what, const std::string& holder,
                      bool& ok) {
  // Becomes true only after a removal has succeeded, so "not held" also returns false.
  ok = false;
  std::string text;
  FileError e = s.fs.ReadFile(path, text);
  if (e.kind == FileError::NotFound) return what + " is not held";
  if (e) {
    // Unreadable: nobody can be named, so it is removed when it can be.
    if (FileError r = s.fs.Remove(path)) return what + " cannot be read (" + e.message + ") nor removed: " + r.message;
    ok = true;
    return "Removed: " + what + ", which could not be read (" + e.message + ")";
  }
  // A file without a holder line was left by a failed write: it is removed whoever is named.
  const bool namesNobody = text.find('|') == std::string::npos;
  LockLine l = ParseLockLine(text);
  std::string description =
      namesNobody ? what + " names no holder (it was left by a failed write)" : Describe(what, l.login, l.date, Age(s, l.date));
  // The caller must name the holder exactly, so a semaphore that has meanwhile passed to another
  // login is left alone.
  if (!namesNobody && l.login != holder) return description + "; not removed: the holder named is " + holder;
  if (FileError r = s.fs.Remove(path)) return description + "; cannot be removed: " + r.message;
  ok = true;
  return "Removed: " + description;
}

}  // namespace

// Exclusive creation is what makes the file a lock: of two operations at once, only one can create
// it. When it exists already, it belongs to someone else and is not touched.
FileError CreateHolderFile(CmsSession& s, const std::string& path, const std::string& line) {
  FileError e = s.fs.CreateExclusive(path, line);
  if (!e || e.kind == FileError::Exists) return e;
  // Created but its line not written (a full disk): a file that names nobody must not stay,
  // or every later operation would take it for a holder.
  std::string left;
  // Only a file holding the beginning of our own line, or nothing at all, is removed; other
  // content means it is not the one we started to write.
  if (!s.fs.ReadFile(path, left) && line.compare(0, left.size(), left) == 0) {
    IgnoreFailure(s.fs.Remove(path));
    return FileError{FileError::Other, kDiskFull};
  }
  return e;
}

std::string HolderDescription(CmsSession& s, const std::string& path, const std::string& what) {
  std::string text;
  if (FileError e = s.fs.ReadFile(path, text)) return what + " cannot be read (" + e.message + ")";
  if (text.find('|') == std::string::npos) return what + " names no holder (it was left by a failed write)";
  LockLine l = ParseLockLine(text);
  return Describe(what, l.login, l.date, Age(s, l.date));
}

std::string InUseMessage(CmsSession& s, const std::string& module) {
  const std::string path = JoinPath(s.cmsDir, SemaphoreName(module));
  SemaphoreHolder h = ReadSemaphore(s, module);
  std::string text = "CMS file " + JoinPath(s.cmsDir, module) + " is in use: " +
                     HolderDescription(s, path, "its semaphore " + SemaphoreName(module));
  // The hint names the holder because breaking the semaphore demands it; "-" fills the place when
  // no login could be read, and a file without a bar is removed whatever name is given.
  text += ". When no operation is running any more, break it with: vexal-cli cms admin " + module + " --cms-dir " +
          s.cmsDir + " --break-semaphore " + (h.login.empty() ? std::string("-") : h.login);
  return text;
}

// Only works out the path; nothing touches the disk before Acquire, so an object can also be made
// just to call InUse.
Semaphore::Semaphore(CmsSession& session, const std::string& module)
    : s_(session), module_(module), path_(JoinPath(session.cmsDir, SemaphoreName(module))) {}

Semaphore::~Semaphore() {
  // Covers the early returns of an operation, such as a put refused halfway; the message from
  // Release is dropped here.
  if (held_) Release();
}

bool Semaphore::Acquire(std::string& error) {
  // The exact line is kept, because Release compares it with the file to recognise its own
  // semaphore.
  content_ = s_.login + "|" + module_ + "|" + FormatCmsDate(s_.clock.LocalNow()) + "\r\n";
  FileError e = CreateHolderFile(s_, path_, content_);
  if (!e) {
    held_ = true;
    return true;
  }
  if (e.kind == FileError::Exists)
    error = InUseMessage(s_, module_);
  else if (e.kind == FileError::Other && e.message == kDiskFull)
    error = kDiskFull;
  else
    error = "Impossible to create the temporary CMS file " + path_;
  return false;
}

std::string Semaphore::Release() {
  if (!held_) return {};
  // Cleared before the checks, so the destructor does not try again after a Release that failed.
  held_ = false;
  std::string now;
  FileError e = s_.fs.ReadFile(path_, now);
  // A file with other content was broken and taken by another operation in the meantime, so it
  // must stay.
  if (e || now != content_) return "Impossible to find the semaphore file for " + JoinPath(s_.cmsDir, module_);
  IgnoreFailure(s_.fs.Remove(path_));
  return {};
}

bool Semaphore::InUse() const { return s_.fs.Exists(path_); }

SemaphoreHolder ReadSemaphore(CmsSession& s, const std::string& module) {
  SemaphoreHolder h;
  std::string text;
  // When the file cannot be read, the holder is returned as it was constructed, with no field
  // filled in.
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
