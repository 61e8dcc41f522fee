// Put: checking a working file in as a new revision.
#include "cms/archive/cms_writer.h"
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
#include "utils/compare/edit_script.h"

namespace vexal::cms {

namespace {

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

bool PutBody(Operation& op, CmsSession& s, const PutRequest& r) {
  if (!op.Prepare(r.file)) return false;
  const std::string& module = op.Module();
  op.Progress(r.file + " becomes " + op.CmsPath());

  std::string working;
  if (FileError e = s.fs.ReadFile(r.file, working)) {
    op.Error(e.kind == FileError::NotFound ? "File " + r.file + " not found!"
                                           : "Impossible to read " + r.file + ": " + e.message);
    return false;
  }
  const std::string author = (r.flags & kPutUseAuthor) && !r.author.empty() ? r.author : s.login;
  if (std::string problem = CheckLogin(author); !problem.empty()) {
    op.Error(problem);
    return false;
  }
  if (!r.name.empty() && !IsCmsIdentifier(r.name)) {
    op.Error("Symbolic name \"" + r.name +
             "\" cannot be stored: it must start with a letter and hold only letters, digits and the "
             "characters !\"#%&'()*+-/<=>?[\\]^_{}~|`");
    return false;
  }
  std::string date = op.Now();
  if (!r.date.empty()) {
    LocalTime t;
    if (!ParseCmsDate(r.date, t)) {
      op.Error("Incorrect date " + r.date + " (year.month.day.hour.minute.second)");
      return false;
    }
    date = FormatCmsDate(t);
  }

  if (!s.fs.IsDirectory(s.cmsDir)) {
    if (s.fs.Exists(s.cmsDir)) {
      op.Error("Incorrect CMS directory " + s.cmsDir);
      return false;
    }
    if (!op.Quiet() && s.prompt.Ask("Cms directory does not exist. Create it?", Buttons::YesNo) != Answer::Yes)
      return false;
    if (FileError e = s.fs.MakeDirectory(s.cmsDir)) {
      op.Error("Impossible to create " + s.cmsDir + ": " + e.message);
      return false;
    }
  }

  Semaphore semaphore(s, module);
  if (!op.Acquire(semaphore)) return false;

  CmsArchive a;
  Operation::ReadOutcome outcome = op.ReadArchive(a);
  if (outcome == Operation::ReadOutcome::Failed) return false;
  const bool existed = outcome == Operation::ReadOutcome::Read;
  if (existed && op.Counted()) {
    op.Error("PUT aborted; " + op.CmsPath() + " unchanged.");
    return false;
  }
  if (existed && (!op.CheckAccess(a) || !op.CheckRevisionTexts(a))) return false;
  if (!existed) {
    a = CmsArchive{};
    a.version = 2;
    a.binary = IsBinaryWorkingFile(module, working) ? 1 : 0;
  }
  // An existing CMS file keeps the way it stores its texts.
  const std::string content = a.binary ? UuEncode(working, module) : working;

  Expansion wanted = ExpandRevision(r.revision, a.symbols);
  if (!wanted.ok) {
    op.Error(wanted.error);
    return false;
  }
  Placement where = ChooseNewRevision(a, wanted.number, s.login);
  if (!where.ok) {
    op.Error(where.error);
    return false;
  }
  if (where.predecessor.empty())
    op.Progress("Initial revision: " + where.number);
  else
    op.Progress("New revision " + where.number + ", last revision was " + where.predecessor);

  std::string previous;
  if (!where.predecessor.empty()) {
    const CmsDelta* pred = a.Find(where.predecessor);
    if (CompareNumbers(date, pred->date) <= 0) {
      op.Error("Date " + date + " is not later than " + pred->date + " in existing revision " + pred->number);
      return false;
    }
    std::string error;
    if (!BuildRevision(a, PathTo(a, where.predecessor), previous, error)) {
      op.Error(error);
      return false;
    }
    if (previous == content) {
      const bool keep = (r.flags & (kPutKeepSource | kPutLock)) != 0;
      const std::string same = "File " + r.file + " is identical to revision " + where.predecessor;
      bool save = false;
      if (!op.Quiet()) save = s.prompt.Ask(same + " Save anyway?", Buttons::YesNo) == Answer::Yes;
      if (!save) {
        if (op.Quiet())
          op.WarningEntry(same + "; not saved");
        else
          s.output.Line("put aborted " + r.file + " " + (keep ? "not " : "") + "erased.");
        if (!keep) s.fs.Remove(r.file);
        return false;
      }
    }
  }

  if (!where.unlock.empty()) RemoveLock(a, where.unlock);
  CmsDelta delta;
  delta.date = date;
  delta.author = author;
  delta.state = "Exp";
  const bool first = a.head.empty();
  InsertDelta(a, where, delta);
  if (r.flags & kPutLock) {
    std::string refused = AddLock(a, where.number, s.login);
    if (!refused.empty()) {
      op.Error(refused);
      return false;
    }
  }
  if (!r.name.empty()) {
    std::erase_if(a.symbols, [&](const CmsSymbol& sym) { return sym.name == r.name; });
    a.symbols.insert(a.symbols.begin(), CmsSymbol{r.name, where.number});
  }

  CmsDeltaText text;
  text.number = where.number;
  if (first && (where.number == "1.1" || where.number == "1.0"))
    text.log = "Initial revision\n";
  else
    text.log = MakeLogMessage(r.message ? &*r.message : nullptr, s.login, date);
  // The message becomes the description; without one the description stays as it was.
  if (!existed || (r.message && !r.message->empty())) {
    a.description = r.message.value_or("");
    a.descriptionAsRead = false;
  }
  if (first) {
    text.text = content;
  } else if (where.kind == Placement::Head) {
    text.text = content;
    std::string script;
    if (!MakeScript(content, previous, script)) {
      s.output.Line("diff impossible");
      return false;
    }
    a.FindText(where.predecessor)->text = std::move(script);
  } else if (!MakeScript(previous, content, text.text)) {
    s.output.Line("diff impossible");
    return false;
  }
  a.texts.push_back(std::move(text));
  a.Reindex();
  OrderTextsByTree(a);

  // The new CMS file must give back both the new revision and the one it follows.
  if (!RebuildsTo(a, where.number, content) || (!where.predecessor.empty() && !RebuildsTo(a, where.predecessor, previous))) {
    op.Error("The new CMS file would not rebuild revision " + where.number + " exactly; " + op.CmsPath() +
             " unchanged.");
    return false;
  }
  if (!op.WriteArchive(a)) return false;

  std::vector<std::string> path = PathTo(a, where.number);
  AppendJournalLine(s, OperationRecord("put", where.number, CountPath(path), static_cast<int>(a.deltas.size()), date,
                                       op.Now(), s.login, module));
  if (!(r.flags & (kPutKeepSource | kPutLock))) s.fs.Remove(r.file);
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
