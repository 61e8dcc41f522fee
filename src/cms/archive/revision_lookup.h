// Finding a revision by number: a trunk level selects its newest revision, a delta number the
// highest revision not above it on its line, a branch number the branch's tip. The path from
// the head to the revision found is what rebuilding it needs.
#pragma once
#include <string>
#include <vector>

#include "cms/archive/archive.h"

namespace vexal::cms {

struct [[nodiscard]] Lookup {
  bool ok = false;
  std::string number;             // the revision found
  std::vector<std::string> path;  // head first, the revision found last
  std::string error;
};

// `number` is already expanded (pure digits and dots, or empty for the head).
Lookup LookupRevision(const CmsArchive& archive, const std::string& number);

// The path from the head to an existing revision, or empty when it is not in the tree.
std::vector<std::string> PathTo(const CmsArchive& archive, const std::string& number);

}  // namespace vexal::cms
