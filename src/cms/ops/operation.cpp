// The shared part of the CMS operations; see operation.h.
#include "cms/ops/operation.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "cms/archive/cms_reader.h"
#include "cms/archive/cms_writer.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/uuencode.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/journal.h"
#include "cms/ops/semaphore.h"
#include "platform/temp_files.h"

namespace vexal::cms {

// Carries one CMS operation from the checks on names to the replaced CMS file, and sends each
// message to the user, the output lines or the journal. Prepare must succeed first, because it
// sets the module name and the path that reading and writing use. An operation that changes the
// archive takes the semaphore, reads, and passes CheckRewritable before WriteArchive. Errors and
// warnings raise one shared count, which a caller can test before it replaces the file.
Operation::Operation(CmsSession& session, std::string name, bool quiet)
    : s_(session), name_(std::move(name)), quiet_(quiet) {}

void Operation::Heading() {
  std::string text = "Command: '" + name_ + "':";
  // Pads to 70 characters: "Command: 'get':" has 15, so 55 dashes follow.
  if (text.size() < 70) text.append(70 - text.size(), '-');
  s_.output.Line(text);
}

void Operation::Progress(const std::string& text) {
  if (!quiet_) s_.output.Line(text);
}

void Operation::Error(const std::string& text) {
  ++counted_;
  s_.prompt.ShowError(text);
  // The journal reports its own troubles through the output lines and not through Error, so a
  // failing journal cannot call back into this method.
  AppendJournalLine(s_, "error " + text + " " + s_.login);
}

void Operation::Warning(const std::string& text) {
  ++counted_;
  s_.prompt.ShowInfo(text);
  AppendJournalLine(s_, "warn " + text + " " + s_.login);
}

// A notice is neither counted nor journaled, so it does not hold up a later rewrite.
void Operation::Notice(const std::string& text) {
  s_.prompt.ShowInfo(text);
  s_.output.Line(text);
}

void Operation::WarningEntry(const std::string& text) {
  AppendJournalLine(s_, "warn " + text + " Caller: " + s_.login + " " + Now());
}

// Sending the reader's messages through Error and Warning is what makes them count, so problems
// found while parsing can stop a rewrite.
void Operation::Report(const CmsDiagnostics& diag) {
  for (const auto& m : diag.messages) {
    switch (m.kind) {
      case CmsMessageKind::Error:
        Error(m.text);
        break;
      case CmsMessageKind::Warning:
        Warning(m.text);
        break;
      case CmsMessageKind::Notice:
        Notice(m.text);
        break;
    }
  }
}

bool Operation::Prepare(const std::string& workingFile) {
  module_ = BaseName(workingFile);
  std::string problem = CheckModuleName(module_);
  if (!problem.empty()) {
    Error(problem);
    return false;
  }
  if (s_.fs.IsDirectory(workingFile)) {
    Error("Directory " + workingFile + " ignored");
    return false;
  }
  // The CMS file takes the base name of the working file, so in one shared folder both would have
  // the same path and overwrite each other.
  if (SameDirectory(s_.cmsDir, DirectoryOf(workingFile))) {
    Error("Cms directory should be different from current directory");
    return false;
  }
  std::string loginProblem = CheckLogin(s_.login);
  if (!loginProblem.empty()) {
    Error(loginProblem);
    return false;
  }
  cmsPath_ = JoinPath(s_.cmsDir, module_);
  // A put or a get killed half-way leaves its temporary file here or beside the working file.
  RemoveStaleTemporaries(s_.fs, s_.cmsDir);
  RemoveStaleTemporaries(s_.fs, DirectoryOf(workingFile));
  return true;
}

Operation::ReadOutcome Operation::ReadArchive(CmsArchive& archive) {
  std::string bytes;
  FileError e = s_.fs.ReadFile(cmsPath_, bytes);
  // Nothing is shown for a missing file; the caller decides whether that is an error. Other read
  // failures stay separate, so that an unreadable CMS file is not taken for one that does not
  // exist yet.
  if (e.kind == FileError::NotFound) return ReadOutcome::Missing;
  if (e) {
    Error("Impossible to read the CMS file " + cmsPath_ + ": " + e.message);
    return ReadOutcome::Failed;
  }
  CmsDiagnostics diag;
  bool ok = ReadCmsArchive(bytes, cmsPath_, archive, diag);
  // Reported before the outcome is returned, so the messages appear whether or not parsing
  // succeeded.
  Report(diag);
  return ok ? ReadOutcome::Read : ReadOutcome::Failed;
}

bool Operation::CheckAccess(const CmsArchive& archive) {
  // An empty access list admits everyone.
  if (archive.access.empty()) return true;
  // Only the letters a to z are folded, so "anna" matches "ANNA" while other characters must match
  // exactly.
  auto upper = [](std::string t) {
    for (auto& c : t)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return t;
  };
  for (const auto& login : archive.access)
    if (upper(login) == upper(s_.login)) return true;
  Error("User " + s_.login + " not on the access list");
  return false;
}

bool Operation::ReadExistingArchive(CmsArchive& archive) {
  ReadOutcome outcome = ReadArchive(archive);
  if (outcome == ReadOutcome::Missing) {
    Error(FormatMessageText(msg::kFileNotFound, cmsPath_));
    return false;
  }
  // The failure has already been shown by ReadArchive, so no second message is given.
  if (outcome == ReadOutcome::Failed) return false;
  return CheckAccess(archive);
}

bool Operation::CheckRewritable(const CmsArchive& archive) {
  if (archive.version > kCmsWrittenVersion) {
    Error(cmsPath_ + " has the format version " + std::to_string(archive.version) +
          ", newer than this program writes (" + std::to_string(kCmsWrittenVersion) + "); it is not rewritten");
    return false;
  }
  std::string problem;
  // Rebuilding a binary revision gives only its encoded text, so each one is also decoded to find
  // damage there. The decoded bytes are thrown away.
  auto decodes = [&](const std::string& number, const std::string& text, std::string& error) {
    std::string bytes;
    if (UuDecode(text, bytes, error)) return true;
    error += " (revision " + number + " of a binary CMS file)";
    return false;
  };
  bool ok = archive.binary ? RebuildEveryRevision(archive, problem, decodes) : RebuildEveryRevision(archive, problem);
  if (ok) return true;
  Error(problem + "; " + cmsPath_ + " is damaged and is not rewritten");
  return false;
}

bool Operation::WriteArchive(const CmsArchive& archive) {
  std::string bytes, problem;
  // Rendering goes to memory first, so an archive that cannot be rendered leaves the file on disk
  // untouched.
  if (!RenderCmsArchive(archive, bytes, problem)) {
    Error(problem);
    return false;
  }
  auto info = s_.fs.Stat(cmsPath_);
  const bool wasReadOnly = info && info->readOnly;
  // The read-only mark could block the replacement, so it is lifted first and put back when the
  // write fails. A failure to lift it is ignored here, because the write that follows reports its
  // own error.
  if (wasReadOnly) IgnoreFailure(s_.fs.SetReadOnly(cmsPath_, false));
  if (FileError e = s_.fs.WriteFileAtomic(cmsPath_, bytes)) {
    if (wasReadOnly) IgnoreFailure(s_.fs.SetReadOnly(cmsPath_, true));
    Error("Impossible to write in the new CMS file " + cmsPath_ + ": " + e.message + "; the CMS file is unchanged");
    return false;
  }
  if (s_.options.makeReadOnly) {
    // The new content is already in place, so this failure is shown but the write still counts as
    // done. It goes straight to the prompt and is neither counted nor journaled.
    if (FileError e = s_.fs.SetReadOnly(cmsPath_, true))
      s_.prompt.ShowError("Impossible to change " + cmsPath_ + " to read-only mode");
  }
  return true;
}

bool Operation::Acquire(Semaphore& semaphore) {
  std::string problem;
  if (semaphore.Acquire(problem)) return true;
  Error(problem);
  return false;
}

void Operation::Release(Semaphore& semaphore) {
  std::string released = semaphore.Release();
  // Only shown, not counted: by the time the semaphore is given back, the result of the operation
  // is settled.
  if (!released.empty()) s_.prompt.ShowError(released);
}

std::string Operation::Now() { return FormatCmsDate(s_.clock.LocalNow()); }

}  // namespace vexal::cms
