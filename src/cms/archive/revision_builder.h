// Rebuilding a revision: the head's full text, then each edit script along the revision path.
#pragma once
#include <string>
#include <vector>

#include "cms/archive/archive.h"

namespace vexal::cms {

// `path` runs from the head to the wanted revision. Returns false with `error` set when a
// text is missing or a script does not fit the text it applies to.
bool BuildRevision(const CmsArchive& archive, const std::vector<std::string>& path, std::string& text,
                   std::string& error);

}  // namespace vexal::cms
