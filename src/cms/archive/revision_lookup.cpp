// Revision lookup; see revision_lookup.h.
#include "cms/archive/revision_lookup.h"

#include "cms/archive/revision_number.h"

namespace vexal::cms {

namespace {

// Resolves a revision number to a delta of the tree and records the deltas passed on the way from
// the head. The trunk is linked newest first and is walked downwards; a side branch is entered
// through the list held by the delta it grows from and is walked upwards. A number that cannot be
// resolved gives a message instead of a path. A delta number may resolve to a lower one on its
// line, so a caller that needs that very delta compares the returned number, as PathTo does.
Lookup Fail(std::string text) {
  Lookup l;
  l.error = std::move(text);
  return l;
}

Lookup Found(std::string number, std::vector<std::string> path) {
  Lookup l;
  l.ok = true;
  l.number = std::move(number);
  l.path = std::move(path);
  return l;
}

}  // namespace

Lookup LookupRevision(const CmsArchive& a, const std::string& number) {
  if (a.head.empty()) return Fail("CMS file empty.");
  const int fields = CountFields(number);
  const CmsDelta* cur = a.Find(a.head);
  std::vector<std::string> path;
  if (fields == 0) return Found(a.head, {a.head});
  const long level = FieldValue(number, 0);
  auto walkTrunk = [&](auto keepGoing) {
    while (cur && keepGoing(*cur)) {
      path.push_back(cur->number);
      cur = cur->next.empty() ? nullptr : a.Find(cur->next);
    }
  };
  if (fields == 1) {
    // On a trunk 3.1, 2.4, 2.2 the level 2 passes 3.1 and stops at 2.4, the newest of its level.
    walkTrunk([&](const CmsDelta& d) { return FieldValue(d.number, 0) > level; });
    if (!cur) return Fail("Branch number " + number + " too low.");
    if (FieldValue(cur->number, 0) < level) return Fail("Branch number " + number + " not present.");
    path.push_back(cur->number);
    return Found(cur->number, path);
  }
  const std::string trunk = FirstFields(number, 2);
  if (fields == 2) {
    walkTrunk([&](const CmsDelta& d) {
      long f = FieldValue(d.number, 0);
      return f > level || (f == level && CompareNumbers(d.number, trunk) > 0);
    });
    if (!cur || FieldValue(cur->number, 0) != level) return Fail("Revision number " + trunk + " too low.");
    path.push_back(cur->number);
    return Found(cur->number, path);
  }
  // A side branch hangs off one particular delta, so the nearest lower trunk revision will not do
  // here.
  walkTrunk([&](const CmsDelta& d) { return d.number != trunk; });
  if (!cur) return Fail("Revision " + trunk + " not present.");
  path.push_back(cur->number);
  for (int k = 2; k < fields; k += 2) {
    if (cur->branches.empty()) return Fail("No side branches present for " + cur->number + ".");
    const long wanted = FieldValue(number, k);
    const CmsDelta* start = nullptr;
    bool anyHigher = false;
    // The search relies on ascending order and ends at the first higher number: wanting 3 among 1,
    // 2, 4 gives "not present", among 1, 2 "too high".
    for (const auto& b : cur->branches) {
      long f = FieldValue(b, k);
      if (f == wanted) {
        start = a.Find(b);
        break;
      }
      if (f > wanted) {
        anyHigher = true;
        break;
      }
    }
    const std::string branch = FirstFields(number, k + 1);
    if (!start) return Fail(anyHigher ? "Branch number " + branch + " not present."
                                      : "Branch number " + branch + " too high.");
    cur = start;
    if (k + 1 == fields) {
      // A branch number: its tip.
      path.push_back(cur->number);
      while (!cur->next.empty() && a.Find(cur->next)) {
        cur = a.Find(cur->next);
        path.push_back(cur->number);
      }
      break;
    }
    const long step = FieldValue(number, k + 1);
    if (FieldValue(cur->number, k + 1) > step) return Fail("Revision number " + FirstFields(number, k + 2) + " too low.");
    path.push_back(cur->number);
    while (!cur->next.empty()) {
      const CmsDelta* n = a.Find(cur->next);
      if (!n || FieldValue(n->number, k + 1) > step) break;
      cur = n;
      path.push_back(cur->number);
    }
    // With fields still to come the match must be exact, because the next branch is looked up in
    // this delta.
    if (k + 2 < fields && cur->number != FirstFields(number, k + 2))
      return Fail("Revision " + FirstFields(number, k + 2) + " not present.");
  }
  return Found(cur->number, path);
}

std::vector<std::string> PathTo(const CmsArchive& a, const std::string& number) {
  if (!a.Find(number)) return {};
  Lookup l = LookupRevision(a, number);
  if (!l.ok || l.number != number) return {};
  return l.path;
}

}  // namespace vexal::cms
