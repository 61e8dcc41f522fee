// Appending to the shared journal; see journal.h.
#include "cms/ops/journal.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/semaphore.h"

namespace vexal::cms {

namespace {

// Said once per session in the output window: a journal that drops lines must not go unseen,
// nor flood the user with one box per line.
void SayOnce(CmsSession& s, const std::string& text) {
  // One flag serves every cause: after a message about a locked journal, a later write failure in
  // the same session is not shown.
  if (s.journalTroubleShown) return;
  s.journalTroubleShown = true;
  s.output.Line(text);
}

}  // namespace

bool AppendJournalLine(CmsSession& s, const std::string& line) {
  const std::string lockPath = JoinPath(s.cmsDir, kJournalLockName);
  const std::string logPath = JoinPath(s.cmsDir, kJournalName);
  // Without a CMS folder the line is dropped and nothing is said.
  if (!s.fs.IsDirectory(s.cmsDir)) return false;
  const std::string owner = s.login + "|" + FormatCmsDate(s.clock.LocalNow()) + "\r\n";
  bool taken = false;
  // With the default 50 tries and 10 ms pauses, a writer waits about half a second in all before
  // giving up.
  for (int attempt = 0; attempt < s.options.journalTries; ++attempt) {
    FileError e = CreateHolderFile(s, lockPath, owner);
    if (!e) {
      taken = true;
      break;
    }
    // Only an existing lock file is worth waiting for. Any other failure to create it ends the
    // attempt at once.
    if (e.kind != FileError::Exists) {
      SayOnce(s, "The journal " + logPath + " cannot be written (" +
                     (e.message == kDiskFull ? std::string(kDiskFull) : "its lock " + lockPath + ": " + e.message) +
                     "); CMS operations are not logged");
      return false;
    }
    if (s.options.journalWaitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s.options.journalWaitMs));
  }
  if (!taken) {
    SayOnce(s, "Log file locked. No log: " + HolderDescription(s, lockPath, "the journal lock " + std::string(kJournalLockName)) +
                   ". When nobody is writing the journal any more, break the lock with: vexal-cli cms admin FILE --cms-dir " +
                   s.cmsDir + " --break-journal-lock HOLDER");
    return false;
  }
  // Line ends at the end of the text are stripped before one is added, so "abc\n" is stored as
  // "abc\r\n" and leaves no blank line.
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  text += "\r\n";
  FileError written = s.fs.AppendFile(logPath, text);
  // The lock is removed before the result of the append is looked at; a failed write would
  // otherwise leave it behind and block the other writers.
  IgnoreFailure(s.fs.Remove(lockPath));
  if (written) SayOnce(s, "The journal " + logPath + " cannot be written (" + written.message + "); CMS operations are not logged");
  return !written;
}

PathCounts CountPath(const std::vector<std::string>& path) {
  PathCounts c;
  for (const auto& n : path) (CountFields(n) == 2 ? c.trunk : c.others)++;
  return c;
}

std::string OperationRecord(const std::string& word, const std::string& revision, PathCounts counts, int deltas,
                            const std::string& checkInDate, const std::string& now, const std::string& login,
                            const std::string& module) {
  char head[64];
  // The widths are minimums that keep the columns aligned: revision 1.2 gets seven blanks in front
  // to fill ten places, and this part is then 28 characters long. The buffer holds 63 characters
  // and the end mark, and snprintf cuts anything beyond that.
  std::snprintf(head, sizeof head, " %10sr %3db %3df %3dt ", revision.c_str(), counts.trunk, counts.others, deltas);
  return word + head + checkInDate + "c " + now + "o " + login + " " + module;
}

}  // namespace vexal::cms
