// Administration: the default branch, locks and unlocks, the description, the access list,
// deletion of revisions and symbolic names, in one rewrite of the CMS file.
#include <algorithm>

#include "cms/archive/cms_writer.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/delete_revision.h"
#include "cms/ops/journal.h"
#include "cms/ops/locks.h"
#include "cms/ops/operation.h"
#include "cms/ops/semaphore.h"

namespace vexal::cms {

namespace {

// Applies the requested administration changes to one CMS file and reports the result. The archive
// is read under a semaphore, changed in memory step by step and written once at the end, so a step
// that fails leaves the stored file as it was. The steps share that archive, and each one sees
// what the earlier ones changed. Journal lines are collected on the way and appended after the
// write. When several flags are set, lock names the operation before unlock, and unlock before
// delete.
std::string OperationName(int flags) {
  if (flags & kAdminLock) return "lock";
  if (flags & kAdminUnlock) return "unlock";
  if (flags & kAdminDelete) return "delete";
  return "cmsutil";
}

// The revision a lock or unlock without number means: the tip of the default branch, or the head.
bool DefaultTarget(Operation& op, const CmsArchive& a, Lookup& out) {
  out = LookupRevision(a, a.defaultBranch.empty() ? std::string() : BranchOf(a.defaultBranch));
  if (!out.ok) op.Error(out.error);
  return out.ok;
}

bool Find(Operation& op, const CmsArchive& a, const std::string& given, const char* verb, Lookup& out) {
  Expansion x = ExpandRevision(given, a.symbols);
  if (!x.ok) {
    op.Error(x.error);
    return false;
  }
  out = LookupRevision(a, x.number);
  // LookupRevision answers 1.7 with 1.5 when 1.5 is the highest, and the caller would then act on
  // a revision nobody named. An even count must therefore match exactly, while a branch number may
  // resolve to its tip. Blank text expands to no fields, counts as even and is refused here too.
  if (CountFields(x.number) % 2 == 0 && (!out.ok || out.number != x.number)) {
    op.Error(std::string("Can't ") + verb + " nonexisting revision " + x.number);
    return false;
  }
  if (!out.ok) op.Error(out.error);
  return out.ok;
}

// Kept apart from the archive so that a later step or a write that fails leaves no journal line
// for a change that never reached the file.
struct Pending {
  std::vector<std::string> journal;  // lines written once the new CMS file is in place
};

bool DoLock(Operation& op, CmsArchive& a, const AdminRequest& r, Pending& pending) {
  CmsSession& s = op.Session();
  if (a.head.empty()) {
    op.Warning("No revisions present");
    return false;
  }
  Lookup target;
  if (r.revision.empty() ? !DefaultTarget(op, a, target) : !Find(op, a, r.revision, "lock", target)) return false;
  // AddLock answers with the reason for a refusal; an empty string means the lock was set.
  std::string refused = AddLock(a, target.number, s.login);
  if (!refused.empty()) {
    op.Error(refused);
    return false;
  }
  op.Progress(target.number + " locked");
  // The journal keeps the revision as typed, perhaps a symbolic name, while the progress line
  // shows the number it resolved to.
  pending.journal.push_back("lock " + (r.revision.empty() ? target.number : r.revision) + " " + op.Now() + " " +
                            s.login + " " + op.Module());
  return true;
}

bool DoUnlock(Operation& op, CmsArchive& a, const AdminRequest& r, Pending& pending) {
  CmsSession& s = op.Session();
  std::string number;
  // Without a number the target is the lock held under this login, not the default branch that
  // DoLock uses.
  if (r.revision.empty()) {
    if (a.head.empty()) {
      op.WarningEntry("Can't unlock an empty tree");
      op.Notice("Can't unlock an empty tree");
      return false;
    }
    if (a.locks.empty()) {
      op.Notice("There are no locks set.");
      return false;
    }
    number = LockedBy(a, s.login);
    if (number.empty()) {
      // Some lock exists at this point, since the empty list was dealt with above; the first one
      // serves as the example in the message.
      op.Notice(a.locks.front().number + " still locked by " + a.locks.front().login);
      return false;
    }
  } else {
    Lookup target;
    if (!Find(op, a, r.revision, "unlock", target)) return false;
    number = target.number;
    auto it = std::find_if(a.locks.begin(), a.locks.end(), [&](const CmsLock& l) { return l.number == number; });
    if (it == a.locks.end()) {
      op.Error("no lock set on revision " + number);
      return false;
    }
    // A lock can be removed just by the login that holds it, and the lookup without a number keeps
    // the same rule through LockedBy.
    if (it->login != s.login) {
      op.Notice(number + " still locked by " + it->login);
      return false;
    }
  }
  RemoveLock(a, number);
  op.Progress(number + " unlocked");
  const CmsDelta* d = a.Find(number);
  pending.journal.push_back(OperationRecord("unlock", number, PathCounts{}, static_cast<int>(a.deltas.size()),
                                            d ? d->date : std::string(), op.Now(), s.login, op.Module()));
  return true;
}

// Works through the changes in request order on the live list, so a name bound by one change can
// be used in the revision of a later one.
bool DoSymbols(Operation& op, CmsArchive& a, const AdminRequest& r) {
  for (const SymbolChange& c : r.symbols) {
    auto it = std::find_if(a.symbols.begin(), a.symbols.end(), [&](const CmsSymbol& s) { return s.name == c.name; });
    // Removal comes before the check of the name, so a name that could not be bound now can still
    // be deleted.
    if (c.revision.empty()) {
      if (it == a.symbols.end()) {
        op.Error("Can't delete nonexisting symbol " + c.name);
        return false;
      }
      a.symbols.erase(it);
      continue;
    }
    if (!IsCmsIdentifier(c.name)) {
      op.Error("Symbolic name \"" + c.name +
               "\" cannot be stored: it must start with a letter and hold only letters, digits and the "
               "characters !\"#%&'()*+-/<=>?[\\]^_{}~|`");
      return false;
    }
    Expansion x = ExpandRevision(c.revision, a.symbols);
    if (!x.ok) {
      op.Error(x.error);
      return false;
    }
    Lookup l = LookupRevision(a, x.number);
    // An empty number would resolve to the head, so it is refused explicitly. A branch number is
    // accepted if it resolves.
    if (x.number.empty() || !l.ok || (CountFields(x.number) % 2 == 0 && l.number != x.number)) {
      op.Error("Revision " + (x.number.empty() ? c.revision : x.number) + " does not exist");
      return false;
    }
    if (it != a.symbols.end()) {
      // Binding a name again to the number it already has needs no rebind and keeps its place in
      // the list.
      if (it->number == x.number) continue;
      if (!c.rebind) {
        op.Error("symbolic name " + c.name + " already bound to " + it->number);
        return false;
      }
      a.symbols.erase(it);
    }
    // The expanded number is stored, not the revision found: a name for 1.2.1 keeps meaning the
    // branch and follows its tip as it grows.
    a.symbols.insert(a.symbols.begin(), CmsSymbol{c.name, x.number});
  }
  return true;
}

bool AdminBody(Operation& op, CmsSession& s, const AdminRequest& r) {
  if (!op.Prepare(r.file)) return false;
  Semaphore semaphore(s, op.Module());
  if (!op.Acquire(semaphore)) return false;
  CmsArchive a;
  if (!op.ReadExistingArchive(a) || !op.CheckRewritable(a)) return false;

  Pending pending;
  bool ok = true;
  // The default branch is set first, so a lock without a revision in the same request already goes
  // to the new one.
  if (r.flags & kAdminDefaultBranch) {
    Expansion x = ExpandRevision(r.defaultBranch, a.symbols);
    if (!x.ok) {
      op.Error(x.error);
      ok = false;
    } else if (CountFields(x.number) >= 1 && x.number != a.head) {
      a.defaultBranch = x.number;
    } else {
      // No number, or the number of the head itself, means no default branch, and DefaultTarget
      // then falls back to the head.
      a.defaultBranch.clear();
    }
  }
  if (ok && (r.flags & kAdminLock)) ok = DoLock(op, a, r, pending);
  if (ok && (r.flags & kAdminUnlock)) ok = DoUnlock(op, a, r, pending);
  if (ok && (r.flags & kAdminDescription)) {
    a.description = r.description;
    a.descriptionAsRead = false;
  }
  if (ok && (r.flags & kAdminAccess)) {
    // The request replaces the access list rather than extending it: duplicates keep their first
    // position, and an empty request clears the list.
    std::vector<std::string> list;
    for (const auto& login : r.access) {
      if (std::string bad = CheckLogin(login); !bad.empty()) {
        op.Error(bad);
        ok = false;
        break;
      }
      if (std::find(list.begin(), list.end(), login) == list.end()) list.push_back(login);
    }
    a.access = list;
  }
  if (ok && (r.flags & kAdminDelete)) {
    // Deletions run one after another on the same archive, so the delta count in each record is
    // the one left after that deletion.
    for (const auto& rev : r.deletions) {
      std::string date;
      std::string gone = DeleteRevision(op, a, rev, date);
      if (gone.empty()) {
        ok = false;
        break;
      }
      pending.journal.push_back(OperationRecord("del", gone, PathCounts{}, static_cast<int>(a.deltas.size()), date,
                                                op.Now(), s.login, op.Module()));
    }
  }
  // Names are bound after the deletions, so their revisions are looked up in the tree that will be
  // written.
  if (ok && (r.flags & kAdminSymbols)) ok = DoSymbols(op, a, r);
  if (!ok) return false;
  if (op.Counted()) {
    op.Error(op.Name() + " aborted; " + op.CmsPath() + " unchanged.");
    return false;
  }
  // The texts keep their order; after the head was deleted its successor's full text goes first.
  if (CmsDeltaText* headText = a.FindText(a.head); headText && headText != &a.texts.front()) {
    auto it = std::find_if(a.texts.begin(), a.texts.end(), [&](const CmsDeltaText& t) { return t.number == a.head; });
    // Moves one text to the front and shifts those before it by one: A, B, C with head C becomes
    // C, A, B. The positions change, hence the Reindex that follows.
    std::rotate(a.texts.begin(), it, it + 1);
    a.Reindex();
  }
  if (!op.WriteArchive(a)) return false;
  // The semaphore is released after the journal lines, so they are appended while it is still
  // held.
  for (const auto& line : pending.journal) AppendJournalLine(s, line);
  op.Release(semaphore);
  return true;
}

}  // namespace

bool Administer(CmsSession& session, const AdminRequest& request) {
  Operation op(session, OperationName(request.flags), false);
  op.Heading();
  // The body returns early from many places; keeping it separate lets each of those paths reach
  // the closing line with its return code.
  const bool ok = AdminBody(op, session, request);
  session.output.Line(op.Name() + " done. Return code " + std::to_string(ok ? 0 : 1));
  return ok;
}

}  // namespace vexal::cms
