// Lock rules; see locks.h.
#include "cms/ops/locks.h"

#include <algorithm>

namespace vexal::cms {

// Keeps the lock list and the lockedBy field of the deltas in step, in memory only, so the caller
// has to write the archive afterwards. AddLock uses LockedBy to hold a login to one lock, and
// logins are compared exactly, including case.
std::string LockedBy(const CmsArchive& a, const std::string& login) {
  for (const auto& l : a.locks)
    if (l.login == login) return l.number;
  return {};
}

std::string AddLock(CmsArchive& a, const std::string& number, const std::string& login) {
  // Checked before the login's other locks, so that repeating one's own lock succeeds instead of
  // being refused as a second one.
  for (const auto& l : a.locks)
    if (l.number == number) {
      if (l.login == login) return {};
      return "Version " + number + " locked by " + l.login;
    }
  std::string mine = LockedBy(a, login);
  if (!mine.empty()) return "you already locked revision " + mine + "; You can't lock several revisions.";
  a.locks.insert(a.locks.begin(), CmsLock{login, number});
  if (CmsDelta* d = a.Find(number)) d->lockedBy = login;
  return {};
}

bool RemoveLock(CmsArchive& a, const std::string& number) {
  auto it = std::find_if(a.locks.begin(), a.locks.end(), [&](const CmsLock& l) { return l.number == number; });
  if (it == a.locks.end()) return false;
  a.locks.erase(it);
  if (CmsDelta* d = a.Find(number)) d->lockedBy.clear();
  return true;
}

}  // namespace vexal::cms
