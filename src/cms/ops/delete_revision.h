// Deleting one revision: the tree is relinked around it and the text of the revision after
// it is recomputed against the revision before it (or becomes the full text at the head).
#pragma once
#include <string>

#include "cms/archive/archive.h"
#include "cms/ops/operation.h"

namespace vexal::cms {

// Returns the revision deleted, or empty when refused (the message has been given); `date` is
// set to its check-in date.
std::string DeleteRevision(Operation& op, CmsArchive& archive, const std::string& requested, std::string& date);

}  // namespace vexal::cms
