// Rebuilding a revision: the head's full text, then each edit script along the revision path.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cms/archive/archive.h"

namespace vexal::cms {

// `path` runs from the head to the wanted revision. Returns false with `error` set when a
// text is missing or a script does not fit the text it applies to.
[[nodiscard]] bool BuildRevision(const CmsArchive& archive, const std::vector<std::string>& path, std::string& text,
                   std::string& error);

// Rebuilds every revision of the tree once (each from the one before it on its path) and
// calls `visit` with each text. Returns false with `error` naming the first revision that
// cannot be rebuilt. A damaged CMS file must never be rewritten: every rewrite checks first.
bool RebuildEveryRevision(const CmsArchive& archive, std::string& error,
                          const std::function<bool(const std::string& number, const std::string& text,
                                                   std::string& error)>& visit = {});

}  // namespace vexal::cms
