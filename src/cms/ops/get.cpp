// Get: checking a revision out into the working file, optionally locking or unlocking it.
#include "cms/archive/revision_builder.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/revision_number.h"
#include "cms/archive/uuencode.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/journal.h"
#include "cms/ops/locks.h"
#include "cms/ops/operation.h"
#include "cms/ops/semaphore.h"
#include "cms/ops/working_text.h"

namespace vexal::cms {

namespace {

// Checks a revision out, writing the CMS file and the working file only after the checks and the
// rebuilding have succeeded. GetBody resolves the revision, changes the locks in memory, settles
// what happens to an existing target and prepares the bytes; then come the CMS file if a lock
// changed, the journal line and the working file, in that order. Get wraps this in the heading and
// the closing line and hands on its result.
bool GetBody(Operation& op, CmsSession& s, const GetRequest& r) {
  if (!op.Prepare(r.file)) return false;
  const std::string target = r.output.empty() ? r.file : r.output;
  if (SameDirectory(DirectoryOf(target), s.cmsDir)) {
    op.Error("Cms directory should be different from current directory");
    return false;
  }
  op.Progress(op.CmsPath() + " becomes " + target);

  const bool lock = (r.flags & kGetLock) != 0, unlock = (r.flags & kGetUnlock) != 0;
  Semaphore semaphore(s, op.Module());
  // A lock or unlock rewrites the CMS file, so the semaphore is held from before the read until
  // after the write; otherwise a change made by someone else in between would be overwritten. A
  // plain get only needs nobody else to be holding it.
  if (lock || unlock) {
    if (!op.Acquire(semaphore)) return false;
  } else if (semaphore.InUse()) {
    op.Error(InUseMessage(s, op.Module()));
    return false;
  }

  CmsArchive a;
  if (!op.ReadExistingArchive(a)) return false;
  if (a.head.empty()) {
    s.output.Line("No revisions present. 'Get' stopped");
    return false;
  }

  std::string number;
  // An explicit revision wins. Without one, an unlock takes the revision this login holds, and
  // everything else follows the default branch.
  if ((r.flags & kGetRevision) && !r.revision.empty()) {
    Expansion x = ExpandRevision(r.revision, a.symbols);
    if (!x.ok) {
      op.Error(x.error);
      return false;
    }
    number = x.number;
  } else if (unlock && !LockedBy(a, s.login).empty()) {
    number = LockedBy(a, s.login);
  } else {
    number = a.defaultBranch;
  }
  Lookup found = LookupRevision(a, number);
  if (!found.ok) {
    op.Error(found.error);
    return false;
  }

  bool rewrite = false;
  std::string note;
  if (lock) {
    const size_t before = a.locks.size();
    std::string refused = AddLock(a, found.number, s.login);
    if (!refused.empty()) {
      op.Error(refused);
      return false;
    }
    // AddLock also succeeds when the login already holds this very lock. The list then keeps its
    // size, say 2 before and 2 after, and the CMS file need not be rewritten.
    rewrite = a.locks.size() != before;
    note = " (locked)";
  }
  if (unlock) {
    for (const auto& l : a.locks)
      if (l.number == found.number && l.login != s.login) {
        op.Error("Version " + found.number + " locked by " + l.login);
        return false;
      }
    std::string mine = LockedBy(a, s.login);
    // An unlock by a login that holds no lock is no error: the get goes on and the CMS file stays
    // as it is.
    if (!mine.empty()) {
      RemoveLock(a, mine);
      rewrite = true;
      note = " (unlocked)";
    }
  }
  op.Progress("revision " + found.number + note);

  if (s.fs.Exists(target) && !(r.flags & kGetOverwrite) && !s.options.overwriteExisting) {
    // A quiet get cannot ask, so an existing target ends it unless overwriting was allowed by the
    // request or the session.
    if (op.Quiet()) {
      op.Error(target + " exists alredy Get stopped.");
      return false;
    }
    if (s.prompt.Ask(FormatMessageText(msg::kEraseExisting, target), Buttons::YesNo) != Answer::Yes) {
      op.WarningEntry("put stopped.");
      return false;
    }
  }

  std::string text, error;
  if (!BuildRevision(a, found.path, text, error)) {
    op.Error(error);
    return false;
  }
  // The bytes are completed before the CMS file is rewritten, so a text that cannot be converted
  // does not leave a lock change on disk without its working file.
  std::string bytes;
  if (!WorkingContent(text, a.binary != 0, bytes, error)) {
    op.Error(error);
    return false;
  }

  if (rewrite) {
    // The count includes warnings, also those from reading the archive, so a CMS file that merely
    // raised a warning is not rewritten. A get without a lock change goes on in that case.
    if (op.Counted()) {
      op.Error("get aborted; " + op.CmsPath() + " unchanged.");
      return false;
    }
    if (!op.CheckRewritable(a) || !op.WriteArchive(a)) return false;
  }
  const CmsDelta* d = a.Find(found.number);
  // The result is ignored on purpose: a dropped journal line does not stop the get.
  AppendJournalLine(s, OperationRecord("get", found.number, CountPath(found.path), static_cast<int>(a.deltas.size()),
                                       d ? d->date : std::string(), op.Now(), s.login, op.Module()));
  // The working file is written under a temporary name and moved into place, so that a
  // failed write (a full disk) neither loses the old file nor leaves a truncated new one.
  if (FileError e = s.fs.WriteFileAtomic(target, bytes)) {
    op.Error("Creation of " + target + " impossible. " + e.message);
    return false;
  }
  if (rewrite) op.Release(semaphore);
  return true;
}

}  // namespace

bool Get(CmsSession& session, const GetRequest& request) {
  // Quiet holds back the progress and closing lines, but the heading is still printed.
  const bool quiet = (request.flags & kGetQuiet) != 0;
  Operation op(session, "get", quiet);
  op.Heading();
  const bool ok = GetBody(op, session, request);
  if (!quiet) session.output.Line("'GET' done. return code " + std::to_string(ok ? 1 : 0));
  return ok;
}

}  // namespace vexal::cms
