// Rebuilding revisions from the head and the edit scripts; see revision_builder.h.
#include "cms/archive/revision_builder.h"

#include "utils/compare/edit_script.h"

namespace vexal::cms {

bool BuildRevision(const CmsArchive& a, const std::vector<std::string>& path, std::string& text, std::string& error) {
  text.clear();
  if (path.empty()) {
    error = "CMS file empty.";
    return false;
  }
  for (size_t i = 0; i < path.size(); ++i) {
    const CmsDeltaText* t = a.FindText(path[i]);
    if (!t) {
      error = "Can't find delta for revision " + path[i];
      return false;
    }
    if (i == 0) {
      text = t->text;
      continue;
    }
    std::string next;
    compare::ApplyResult r = compare::ApplyEditScript(t->text, text, next);
    if (!r.ok) {
      error = r.error + " (revision " + path[i] + ")";
      return false;
    }
    text = std::move(next);
  }
  return true;
}

}  // namespace vexal::cms
