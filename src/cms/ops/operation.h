// What every CMS operation shares: its heading and closing lines, the three channels of
// messages (errors and warnings also go to the journal), the checks on names, and reading and
// replacing the CMS file.
#pragma once
#include <string>

#include "cms/archive/archive.h"
#include "cms/archive/diagnostics.h"
#include "cms/ops/cms_session.h"

namespace vexal::cms {

class Semaphore;

class Operation {
 public:
  Operation(CmsSession& session, std::string name, bool quiet);

  void Heading();  // "Command: 'NAME':" padded with "-"
  void Progress(const std::string& text);  // an output line unless quiet
  void Error(const std::string& text);
  void Warning(const std::string& text);
  void Notice(const std::string& text);
  void WarningEntry(const std::string& text);  // a journal line only
  void Report(const CmsDiagnostics& diag);     // the reader's messages, each on its channel
  int Counted() const { return counted_; }
  bool Quiet() const { return quiet_; }
  const std::string& Name() const { return name_; }

  // Checks the working file's name and the CMS folder; sets module and cmsPath.
  bool Prepare(const std::string& workingFile);
  const std::string& Module() const { return module_; }
  const std::string& CmsPath() const { return cmsPath_; }

  enum class ReadOutcome { Read, Missing, Failed };
  // Reads and parses the CMS file. Only a file that does not exist is Missing; any other
  // failure to read it, and any error in it, is Failed.
  ReadOutcome ReadArchive(CmsArchive& archive);
  bool CheckAccess(const CmsArchive& archive);  // the login must be on a non-empty access list
  // Reads a CMS file that must exist and checks the access list.
  bool ReadExistingArchive(CmsArchive& archive);
  // Before a CMS file is rewritten: its format version must be one this program writes, and
  // every revision must rebuild (and decode, for a binary one). The first problem is named.
  bool CheckRewritable(const CmsArchive& archive);
  // Renders the archive, checks it reads back, and moves it over the CMS file.
  bool WriteArchive(const CmsArchive& archive);

  // Takes the semaphore, or shows why not.
  bool Acquire(Semaphore& semaphore);
  // Gives it back; a semaphore gone or replaced meanwhile is shown to the user.
  void Release(Semaphore& semaphore);

  std::string Now();
  CmsSession& Session() { return s_; }

 private:
  CmsSession& s_;
  std::string name_;
  bool quiet_;
  int counted_ = 0;
  std::string module_, cmsPath_;
};

}  // namespace vexal::cms
