// Operations over several files: which files need a check-in, putting several at once with
// one message, and getting several into an output folder.
#include "cms/archive/cms_reader.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/uuencode.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/put_several.h"
#include "cms/ops/working_text.h"

namespace vexal::cms {

// Finds the working files that differ from what is stored for them, and runs Put or Get over a
// list of files. NeedsCheckIn rebuilds the default revision in memory and compares it with the
// working file; FilesNeedingCheckIn gathers the names it accepts. PutSeveralRun keeps the list,
// one message and the position, so a caller can show progress or stop between two calls of Step.
// PutSeveral drives such a run to its end, and the progress texts read the run's counters without
// changing them.
bool NeedsCheckIn(CmsSession& s, const std::string& file, bool& stop) {
  stop = false;
  std::string working;
  if (s.fs.ReadFile(file, working)) {
    if (s.prompt.Ask("File " + file + " doesn't exist. Continue?", Buttons::YesNo) != Answer::Yes) stop = true;
    return false;
  }
  const std::string module = BaseName(file);
  std::string bytes;
  FileError e = s.fs.ReadFile(JoinPath(s.cmsDir, module), bytes);
  // From here to the decoding, whatever cannot be read, found or rebuilt counts as needing a
  // check-in, so the file is listed instead of passed over.
  if (e) return true;
  CmsArchive a;
  CmsDiagnostics diag;
  if (!ReadCmsArchive(bytes, module, a, diag) || a.head.empty()) return true;
  Lookup found = LookupRevision(a, a.defaultBranch);
  std::string text, error;
  if (!found.ok || !BuildRevision(a, found.path, text, error)) return true;
  std::string decoded;
  if (!WorkingContent(text, a.binary != 0, decoded, error)) return true;
  // Line ends are compared as stored: a file whose only change is LF for CR LF needs nothing.
  return a.binary ? decoded != working : text != StoredContent(working, false, module);
}

std::vector<std::string> FilesNeedingCheckIn(CmsSession& s, const std::vector<std::string>& files) {
  std::vector<std::string> out;
  for (const auto& f : files) {
    bool stop = false;
    if (NeedsCheckIn(s, f, stop)) out.push_back(f);
    // Stopping drops the names gathered so far and skips the "No modules" message, so the caller
    // gets an empty list.
    if (stop) return {};
  }
  if (out.empty()) s.prompt.ShowInfo("No modules needing an update found");
  return out;
}

PutSeveralRun::PutSeveralRun(CmsSession& s, std::vector<std::string> files, const std::optional<std::string>& description)
    : session_(s),
      files_(std::move(files)),
      message_(description && !description->empty()
                   ? *description
                   : "Saved by " + s.login + "  " + FormatCmsDate(s.clock.LocalNow()) + ".\n") {}

bool PutSeveralRun::Step() {
  if (Done()) return false;
  // The position moves on before the put, so a refused file is not tried again and the loop in
  // PutSeveral ends. With three files and one refusal, position() ends at 3 and handled() at 2.
  const std::string& f = files_[next_++];
  session_.output.Line(f);
  PutRequest r;
  r.file = f;
  // Either flag makes Put leave the working file in place; the lock flag also locks the new
  // revision for the login.
  r.flags = kPutKeepSource | kPutLock;
  r.message = message_;
  const bool put = Put(session_, r);
  if (put) ++handled_;
  return put;
}

std::string PutSeveralProgressText(const PutSeveralRun& run) {
  if (run.Done()) return PutSeveralSummary(run, false);
  // position() counts the files already taken, so with one of three taken this reads "Putting 2 of
  // 3".
  return "Putting " + std::to_string(run.position() + 1) + " of " + std::to_string(run.count()) + ": " +
         BaseName(run.NextFile());
}

std::string PutSeveralSummary(const PutSeveralRun& run, bool stopped) {
  return std::string(stopped && !run.Done() ? "Stopped: " : "") + std::to_string(run.handled()) + " of " +
         std::to_string(run.count()) + " files put";
}

int PutSeveral(CmsSession& s, const std::vector<std::string>& files, const std::optional<std::string>& description) {
  PutSeveralRun run(s, files, description);
  while (!run.Done()) run.Step();
  return run.handled();
}

int GetAll(CmsSession& s, const std::vector<std::string>& files, const std::string& outputDir) {
  int got = 0;
  if (!s.fs.IsDirectory(outputDir)) {
    if (FileError e = s.fs.MakeDirectory(outputDir)) {
      s.prompt.ShowError("Impossible to create " + outputDir + ": " + e.message);
      return 0;
    }
  }
  for (const auto& f : files) {
    GetRequest r;
    r.file = f;
    r.flags = kGetRevision;
    r.output = JoinPath(outputDir, BaseName(f));
    if (Get(s, r)) {
      // Only successful gets are counted; after a failure, any answer but Yes ends the loop and
      // the count so far is returned.
      ++got;
    } else if (s.prompt.Ask("Error getting " + f + ". Continue?", Buttons::YesNo) != Answer::Yes) {
      break;
    }
  }
  return got;
}

}  // namespace vexal::cms
