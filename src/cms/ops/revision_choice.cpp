// Choosing where a new revision goes; see revision_choice.h.
#include "cms/ops/revision_choice.h"

#include <algorithm>

#include "cms/archive/revision_number.h"

namespace vexal::cms {

namespace {

// Works out the number of a new revision and where it hangs in the revision tree, then links it
// in. ChooseNewRevision only reads the archive: it returns a Placement with the number, the
// predecessor and a lock to remove, or a refusal with its text. InsertDelta later applies that
// Placement, so the archive's tree must not change between the two calls. Trunk links run from the
// head back to older revisions, while branch links run forward to newer ones, and both functions
// depend on this.
Placement Refuse(std::string text) {
  Placement p;
  p.error = std::move(text);
  return p;
}

std::string TipOf(const CmsArchive& a, std::string number) {
  for (const CmsDelta* d = a.Find(number); d && !d->next.empty(); d = a.Find(d->next)) number = d->next;
  return number;
}

// The lock on `number` of someone other than `login`, or empty.
std::string OtherLocker(const CmsArchive& a, const std::string& number, const std::string& login) {
  for (const auto& l : a.locks)
    if (l.number == number && l.login != login) return l.login;
  return {};
}

bool MyLock(const CmsArchive& a, const std::string& number, const std::string& login) {
  for (const auto& l : a.locks)
    if (l.number == number && l.login == login) return true;
  return false;
}

// A number that is empty or badly formed turns into a fresh refusal, so ok set here survives only
// with a usable number.
Placement Done(Placement p) {
  p.ok = true;
  if (p.number.empty() || !IsWellFormedNumber(p.number)) return Refuse("Incorrect revision number: " + p.number);
  return p;
}

}  // namespace

// The count of fields decides the case: none means no wish, an odd count names a branch, an even
// count names a revision.
Placement ChooseNewRevision(const CmsArchive& a, const std::string& requested, const std::string& login) {
  std::string n = requested;
  int k = CountFields(n);
  Placement p;
  if (a.head.empty()) {
    // In a file without revisions the default branch stands in for a missing number. A single
    // field gets ".1", so "2" gives 2.1, two fields are taken as they are, and more are refused
    // because there is no branch point yet.
    if (k == 0 && !a.defaultBranch.empty()) {
      n = a.defaultBranch;
      k = CountFields(n);
    }
    if (k == 0)
      n = "1.1";
    else if (k == 1)
      n += ".1";
    else if (k > 2)
      return Refuse("Branch does not exist for " + n);
    p.kind = Placement::Head;
    p.number = n;
    return Done(p);
  }

  if (k == 0) {
    // Without a number, the first lock of this login whose revision exists decides the place,
    // ahead of the default branch.
    std::string locked;
    for (const auto& l : a.locks)
      if (l.login == login && a.Find(l.number)) {
        locked = l.number;
        break;
      }
    if (!locked.empty()) {
      const CmsDelta* l = a.Find(locked);
      p.unlock = locked;
      p.predecessor = locked;
      if (locked == a.head) {
        p.kind = Placement::Head;
        p.number = IncrementLast(locked);
      } else if (l->next.empty() && CountFields(locked) > 2) {
        p.kind = Placement::AfterTip;
        p.number = IncrementLast(locked);
      } else {
        p.kind = Placement::NewBranch;
        if (l->branches.empty())
          p.number = locked + ".1.1";
        else
          p.number = IncrementLast(BranchOf(l->branches.back())) + ".1";
      }
      if (a.Find(p.number)) return Refuse("Revision " + p.number + " exists already");
      return Done(p);
    }
    // A default branch given as a branch names where to go; a delta number is increased.
    if (a.defaultBranch.empty())
      n = IncrementLast(a.head);
    else
      n = CountFields(a.defaultBranch) % 2 ? a.defaultBranch : IncrementLast(a.defaultBranch);
    k = CountFields(n);
  }

  if (k <= 2) {
    // With head 1.4, a request for "1" gives 1.5 and one for "2" gives 2.1.
    if (k == 1) n = FieldValue(n, 0) == FieldValue(a.head, 0) ? IncrementLast(a.head) : n + ".1";
    if (CompareNumbers(n, a.head) <= 0) return Refuse("Number " + n + " too small. It should be greater than " + a.head);
    std::string other = OtherLocker(a, a.head, login);
    if (!other.empty()) return Refuse("Version " + a.head + " locked by " + other);
    if (MyLock(a, a.head, login)) p.unlock = a.head;
    p.kind = Placement::Head;
    p.number = n;
    p.predecessor = a.head;
    return Done(p);
  }

  const std::string point = FirstFields(n, k % 2 ? k - 1 : k - 2);
  const CmsDelta* bp = a.Find(point);
  if (!bp) return Refuse("Branch " + point + " not found");
  const std::string branch = BranchOf(n);
  p.predecessor = point;
  if (!bp->branches.empty()) {
    for (const auto& first : bp->branches) {
      if (BranchOf(first) != branch) continue;
      const std::string tip = TipOf(a, first);
      std::string other = OtherLocker(a, tip, login);
      if (!other.empty()) return Refuse("Version " + tip + " locked by " + other);
      if (MyLock(a, tip, login)) p.unlock = tip;
      if (CompareNumbers(n, tip) <= 0) return Refuse("Number " + n + " too small. It should be greater than " + tip);
      if (k % 2) n = IncrementLast(tip);
      p.kind = Placement::AfterTip;
      p.number = n;
      p.predecessor = tip;
      return Done(p);
    }
  }
  p.kind = Placement::NewBranch;
  p.number = k % 2 ? n + ".1" : n;
  if (a.Find(p.number)) return Refuse("Revision " + p.number + " exists already");
  return Done(p);
}

void InsertDelta(CmsArchive& a, const Placement& where, CmsDelta delta) {
  delta.number = where.number;
  switch (where.kind) {
    case Placement::Head:
      // The new head points back to the old one: with head 1.3, the new 1.4 gets next 1.3. For the
      // first revision the old head is empty, which ends the chain.
      delta.next = a.head;
      a.head = where.number;
      break;
    case Placement::AfterTip:
      delta.next.clear();
      if (CmsDelta* tip = a.Find(where.predecessor)) tip->next = where.number;
      break;
    case Placement::NewBranch: {
      delta.next.clear();
      if (CmsDelta* bp = a.Find(where.predecessor)) {
        bp->branches.push_back(where.number);
        // ChooseNewRevision takes the last entry as the highest branch, so the order must hold
        // after each insertion.
        std::sort(bp->branches.begin(), bp->branches.end(),
                  [](const std::string& x, const std::string& y) { return CompareNumbers(x, y) < 0; });
      }
      break;
    }
  }
  a.deltas.push_back(std::move(delta));
  a.Reindex();
}

}  // namespace vexal::cms
