// The number and place of a new revision: after the head on the trunk, after the tip of a
// branch, or as the first revision of a new branch.
#pragma once
#include <string>

#include "cms/archive/archive.h"

namespace vexal::cms {

struct Placement {
  enum Kind { Head, AfterTip, NewBranch };
  bool ok = false;
  std::string error;
  Kind kind = Head;
  std::string number;       // of the new revision
  std::string predecessor;  // the revision it follows (the branch point for a new branch); empty for the first
  std::string unlock;       // a lock of the login that the put removes, or empty
};

// `requested` is already expanded.
Placement ChooseNewRevision(const CmsArchive& archive, const std::string& requested, const std::string& login);

// Applies a placement to the tree (the delta itself carries number, date, author and state).
void InsertDelta(CmsArchive& archive, const Placement& where, CmsDelta delta);

}  // namespace vexal::cms
