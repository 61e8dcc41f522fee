// Put: checking a working file in as a new revision. Each step below is one stage of the
// check-in; the first that refuses ends it with its message, and nothing is written until
// the new CMS file has been built whole and checked.
#include <algorithm>

#include "cms/archive/cms_writer.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/revision_number.h"
#include "cms/archive/uuencode.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/journal.h"
#include "cms/ops/locks.h"
#include "cms/ops/operation.h"
#include "cms/ops/revision_choice.h"
#include "cms/ops/semaphore.h"
#include "cms/ops/working_text.h"
#include "utils/compare/edit_script.h"

namespace vexal::cms {

namespace {

// What one put has gathered so far.
struct PutJob {
  Operation& op;
  CmsSession& s;
  const PutRequest& r;
  std::string working;   // the working file's bytes
  std::string content;   // the text to store for it
  std::string author, date;
  bool dateGiven = false;
  CmsArchive archive;
  bool existed = false;  // the CMS file was there before
  Placement where;
  std::string previous;  // the text of the revision the new one follows
  bool first = false;    // the new revision is the first of the file

  bool Keeps() const { return (r.flags & (kPutKeepSource | kPutLock)) != 0; }
};

// The script that turns `from` into `to`, or false when the comparison cannot run.
bool MakeScript(const std::string& from, const std::string& to, std::string& script) {
  compare::Lines a = compare::SplitLines(from), b = compare::SplitLines(to);
  compare::DiffResult r = compare::CompareLines(a, b);
  if (r.code < 0) return false;
  script = compare::FormatEditScript(r.changes, b);
  return true;
}

// Rebuilds `number` from `archive` and tells whether it gives `expected` exactly.
bool RebuildsTo(const CmsArchive& archive, const std::string& number, const std::string& expected) {
  std::vector<std::string> path = PathTo(archive, number);
  std::string text, error;
  return !path.empty() && BuildRevision(archive, path, text, error) && text == expected;
}

bool ReadWorkingFile(PutJob& j) {
  if (FileError e = j.s.fs.ReadFile(j.r.file, j.working)) {
    j.op.Error(e.kind == FileError::NotFound ? FormatMessageText(msg::kFileNotFound, j.r.file)
                                             : "Impossible to read " + j.r.file + ": " + e.message);
    return false;
  }
  return true;
}

// The author, the symbolic name and the date must all be storable.
bool CheckRequest(PutJob& j) {
  const PutRequest& r = j.r;
  j.author = (r.flags & kPutUseAuthor) && !r.author.empty() ? r.author : j.s.login;
  if (std::string problem = CheckLogin(j.author); !problem.empty()) {
    j.op.Error(problem);
    return false;
  }
  if (!r.name.empty() && !IsCmsIdentifier(r.name)) {
    j.op.Error("Symbolic name \"" + r.name +
               "\" cannot be stored: it must start with a letter and hold only letters, digits and the "
               "characters !\"#%&'()*+-/<=>?[\\]^_{}~|`");
    return false;
  }
  j.date = j.op.Now();
  if (!r.date.empty()) {
    LocalTime t;
    if (!ParseCmsDate(r.date, t)) {
      j.op.Error("Incorrect date " + r.date + " (year.month.day.hour.minute.second)");
      return false;
    }
    j.date = FormatCmsDate(t);
    j.dateGiven = true;
  }
  return true;
}

bool EnsureCmsDirectory(PutJob& j) {
  CmsSession& s = j.s;
  if (s.fs.IsDirectory(s.cmsDir)) return true;
  if (s.fs.Exists(s.cmsDir)) {
    j.op.Error("Incorrect CMS directory " + s.cmsDir);
    return false;
  }
  if (!j.op.Quiet() && s.prompt.Ask("Cms directory does not exist. Create it?", Buttons::YesNo) != Answer::Yes)
    return false;
  if (FileError e = s.fs.MakeDirectory(s.cmsDir)) {
    j.op.Error("Impossible to create " + s.cmsDir + ": " + e.message);
    return false;
  }
  return true;
}

// Reads the CMS file, or starts a new one. A damaged CMS file is never rewritten.
bool ReadOrStartArchive(PutJob& j) {
  Operation::ReadOutcome outcome = j.op.ReadArchive(j.archive);
  if (outcome == Operation::ReadOutcome::Failed) return false;
  j.existed = outcome == Operation::ReadOutcome::Read;
  if (j.existed) {
    if (j.op.Counted()) {
      j.op.Error("PUT aborted; " + j.op.CmsPath() + " unchanged.");
      return false;
    }
    return j.op.CheckAccess(j.archive) && j.op.CheckRewritable(j.archive);
  }
  j.archive = CmsArchive{};
  j.archive.version = 2;
  j.archive.binary = IsBinaryWorkingFile(j.op.Module(), j.working) ? 1 : 0;
  return true;
}

bool ChoosePlace(PutJob& j) {
  // An existing CMS file keeps the way it stores its texts.
  j.content = StoredContent(j.working, j.archive.binary != 0, j.op.Module());
  Expansion wanted = ExpandRevision(j.r.revision, j.archive.symbols);
  if (!wanted.ok) {
    j.op.Error(wanted.error);
    return false;
  }
  j.where = ChooseNewRevision(j.archive, wanted.number, j.s.login);
  if (!j.where.ok) {
    j.op.Error(j.where.error);
    return false;
  }
  if (j.where.predecessor.empty())
    j.op.Progress("Initial revision: " + j.where.number);
  else
    j.op.Progress("New revision " + j.where.number + ", last revision was " + j.where.predecessor);
  return true;
}

// The new date must be later than the revision it follows. Two puts within one second (put
// all, scripts) take the next second; a date given on purpose is never moved.
bool SettleDate(PutJob& j) {
  if (j.where.predecessor.empty()) return true;
  const CmsDelta* pred = j.archive.Find(j.where.predecessor);
  if (CompareNumbers(j.date, pred->date) > 0) return true;
  if (!j.dateGiven) {
    const std::string later = OneSecondAfter(pred->date);
    if (CompareNumbers(later, pred->date) > 0) {
      j.date = later;
      return true;
    }
  }
  j.op.Error("Date " + j.date + " is not later than " + pred->date + " in existing revision " + pred->number);
  return false;
}

// False when the put stops here: the working file is the revision it follows and the user
// does not save it anyway.
bool OfferIdenticalFile(PutJob& j) {
  if (j.where.predecessor.empty()) return true;
  std::string error;
  if (!BuildRevision(j.archive, PathTo(j.archive, j.where.predecessor), j.previous, error)) {
    j.op.Error(error);
    return false;
  }
  if (j.previous != j.content) return true;
  const std::string same = "File " + j.r.file + " is identical to revision " + j.where.predecessor;
  bool save = false;
  if (!j.op.Quiet()) save = j.s.prompt.Ask(same + " Save anyway?", Buttons::YesNo) == Answer::Yes;
  if (save) return true;
  if (j.op.Quiet())
    j.op.WarningEntry(same + "; not saved");
  else
    j.s.output.Line("put aborted " + j.r.file + " " + (j.Keeps() ? "not " : "") + "erased.");
  if (!j.Keeps()) IgnoreFailure(j.s.fs.Remove(j.r.file));
  return false;
}

// The new delta in the tree, its lock and its symbolic name.
bool AddDelta(PutJob& j) {
  CmsArchive& a = j.archive;
  if (!j.where.unlock.empty()) RemoveLock(a, j.where.unlock);
  CmsDelta delta;
  delta.date = j.date;
  delta.author = j.author;
  delta.state = "Exp";
  j.first = a.head.empty();
  InsertDelta(a, j.where, delta);
  if (j.r.flags & kPutLock) {
    std::string refused = AddLock(a, j.where.number, j.s.login);
    if (!refused.empty()) {
      j.op.Error(refused);
      return false;
    }
  }
  if (!j.r.name.empty()) {
    std::erase_if(a.symbols, [&](const CmsSymbol& sym) { return sym.name == j.r.name; });
    a.symbols.insert(a.symbols.begin(), CmsSymbol{j.r.name, j.where.number});
  }
  return true;
}

// The log, the description and the texts: a new head is stored whole and the old head becomes
// a script from it; a branch revision is a script from the one it follows, stored directly
// after that one's text.
bool StoreTexts(PutJob& j) {
  CmsArchive& a = j.archive;
  const PutRequest& r = j.r;
  CmsDeltaText text;
  text.number = j.where.number;
  if (j.first && (j.where.number == "1.1" || j.where.number == "1.0"))
    text.log = "Initial revision\n";
  else
    text.log = MakeLogMessage(r.message ? &*r.message : nullptr, j.s.login, j.date);
  // The message becomes the description; without one the description stays as it was.
  if (!j.existed || (r.message && !r.message->empty())) {
    a.description = r.message.value_or("");
    a.descriptionAsRead = false;
  }
  auto at = a.texts.begin();
  if (j.first) {
    text.text = j.content;
  } else if (j.where.kind == Placement::Head) {
    text.text = j.content;
    std::string script;
    if (!MakeScript(j.content, j.previous, script)) {
      j.s.output.Line("diff impossible");
      return false;
    }
    a.FindText(j.where.predecessor)->text = std::move(script);
  } else {
    if (!MakeScript(j.previous, j.content, text.text)) {
      j.s.output.Line("diff impossible");
      return false;
    }
    at = std::find_if(a.texts.begin(), a.texts.end(),
                      [&](const CmsDeltaText& t) { return t.number == j.where.predecessor; });
    if (at != a.texts.end()) ++at;
  }
  a.texts.insert(at, std::move(text));
  a.Reindex();
  return true;
}

// The new CMS file must give back both the new revision and the one it follows.
bool VerifyAndWrite(PutJob& j) {
  const CmsArchive& a = j.archive;
  if (!RebuildsTo(a, j.where.number, j.content) ||
      (!j.where.predecessor.empty() && !RebuildsTo(a, j.where.predecessor, j.previous))) {
    j.op.Error("The new CMS file would not rebuild revision " + j.where.number + " exactly; " + j.op.CmsPath() +
               " unchanged.");
    return false;
  }
  return j.op.WriteArchive(a);
}

void Finish(PutJob& j) {
  std::vector<std::string> path = PathTo(j.archive, j.where.number);
  AppendJournalLine(j.s, OperationRecord("put", j.where.number, CountPath(path),
                                         static_cast<int>(j.archive.deltas.size()), j.date, j.op.Now(), j.s.login,
                                         j.op.Module()));
  if (!j.Keeps()) IgnoreFailure(j.s.fs.Remove(j.r.file));
}

bool PutBody(Operation& op, CmsSession& s, const PutRequest& r) {
  if (!op.Prepare(r.file)) return false;
  op.Progress(r.file + " becomes " + op.CmsPath());
  PutJob j{op, s, r};
  if (!ReadWorkingFile(j) || !CheckRequest(j) || !EnsureCmsDirectory(j)) return false;
  Semaphore semaphore(s, op.Module());
  if (!op.Acquire(semaphore)) return false;
  if (!ReadOrStartArchive(j) || !ChoosePlace(j) || !SettleDate(j) || !OfferIdenticalFile(j) || !AddDelta(j) ||
      !StoreTexts(j) || !VerifyAndWrite(j))
    return false;
  Finish(j);
  op.Release(semaphore);
  return true;
}

}  // namespace

bool Put(CmsSession& session, const PutRequest& request) {
  const bool quiet = (request.flags & kPutQuiet) != 0;
  Operation op(session, "PUT", quiet);
  op.Heading();
  const bool ok = PutBody(op, session, request);
  if (!quiet) session.output.Line("Put command done. Termination code " + std::to_string(ok ? 1 : 0));
  return ok;
}

}  // namespace vexal::cms
