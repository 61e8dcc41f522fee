// Put several, one file at a time, for a caller that shows its progress between the files and
// may stop the run: one message for the whole list, each file put with flags 0x24.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"

namespace vexal::cms {

class PutSeveralRun {
 public:
  // The message is the description, or "Saved by %s  %s.\n" made now when there is none.
  PutSeveralRun(CmsSession& session, std::vector<std::string> files, const std::optional<std::string>& description);

  [[nodiscard]] bool Done() const { return next_ >= files_.size(); }
  const std::string& NextFile() const { return files_[next_]; }  // only while not done
  // Puts the next file; true when it was put.
  bool Step();

  std::size_t position() const { return next_; }  // files taken so far
  std::size_t count() const { return files_.size(); }
  int handled() const { return handled_; }

 private:
  CmsSession& session_;
  std::vector<std::string> files_;
  std::string message_;
  std::size_t next_ = 0;
  int handled_ = 0;
};

// "Putting 2 of 3: B.C" (the file without its folder) while running; "3 of 3 files put" at the end, or with "Stopped: "
// before it when the run was stopped early.
std::string PutSeveralProgressText(const PutSeveralRun& run);
std::string PutSeveralSummary(const PutSeveralRun& run, bool stopped);

}  // namespace vexal::cms
