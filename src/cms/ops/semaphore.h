// The semaphore file that keeps two writers off one CMS file: _NAME_ beside the CMS file,
// created exclusively before the CMS file is read and removed only by the operation that
// created it. Its line names the holder and the time, so a stale one can be broken on purpose.
#pragma once
#include <string>

#include "platform/file_system.h"

#include "cms/ops/cms_session.h"

namespace vexal::cms {

class Semaphore {
 public:
  Semaphore(CmsSession& session, const std::string& module);
  ~Semaphore();  // releases it when held
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Creates the file. On failure `error` holds the message for the user.
  bool Acquire(std::string& error);
  // Removes the file when it is still ours. Returns the message when it was gone or replaced.
  std::string Release();
  bool InUse() const;  // the file exists (held by anyone)
  const std::string& Path() const { return path_; }

 private:
  CmsSession& s_;
  std::string module_, path_, content_;
  bool held_ = false;
};

// What a failed write of a holder line says.
inline constexpr const char* kDiskFull = "Write error. Is the disk full?";

// Creates a lock file holding `line` exclusively. When the file was created but its line not
// written, it is removed again and the error says the disk is full.
FileError CreateHolderFile(CmsSession& session, const std::string& path, const std::string& line);
// "HOLDER since DATE (N minutes ago)", or why nobody can be named.
std::string HolderDescription(CmsSession& session, const std::string& path, const std::string& what);
// "CMS file ... is in use", naming the holder, the age and how to break it.
std::string InUseMessage(CmsSession& session, const std::string& module);

struct SemaphoreHolder {
  bool present = false;
  std::string login, date;
  long ageSeconds = -1;  // -1 when the date cannot be read
};
SemaphoreHolder ReadSemaphore(CmsSession& session, const std::string& module);

// Removes a stale semaphore of `module` when its recorded holder is `holder`. Returns the
// message shown to the user; `ok` tells whether it was removed.
std::string BreakSemaphore(CmsSession& session, const std::string& module, const std::string& holder, bool& ok);
// The same for the journal lock.
std::string BreakJournalLock(CmsSession& session, const std::string& holder, bool& ok);

}  // namespace vexal::cms
