// Locks: a revision has at most one, and a login holds at most one in a CMS file.
#pragma once
#include <string>

#include "cms/archive/archive.h"

namespace vexal::cms {

// The revision `login` holds locked, or empty.
std::string LockedBy(const CmsArchive& archive, const std::string& login);
// Locks `number` for `login`. Returns the message when refused, empty on success (also when
// the login already holds exactly this lock).
std::string AddLock(CmsArchive& archive, const std::string& number, const std::string& login);
// Removes the lock on `number`; true when there was one.
bool RemoveLock(CmsArchive& archive, const std::string& number);

}  // namespace vexal::cms
