// What a CMS operation works with: the files, the clock, the user's answers, the output lines,
// the login and the CMS folder. The shell fills it from the project; tests and vexal-cli
// fill it with their own implementations.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace vexal::cms {

// Progress and result lines (the output window in the program).
class CmsOutput {
 public:
  virtual ~CmsOutput() = default;
  virtual void Line(std::string_view text) = 0;
};

struct CmsOptions {
  bool makeReadOnly = false;       // every CMS file rewritten is made read-only afterwards
  bool overwriteExisting = false;  // get replaces an existing working file without asking
  int journalTries = 50;           // tries to take the journal lock
  int journalWaitMs = 10;          // pause between two tries
};

struct CmsSession {
  FileSystem& fs;
  Clock& clock;
  Prompt& prompt;
  CmsOutput& output;
  std::string login;
  std::string cmsDir;
  CmsOptions options;
  // The journal's troubles are said once per session in the output window, not per line.
  bool journalTroubleShown = false;
};

}  // namespace vexal::cms
