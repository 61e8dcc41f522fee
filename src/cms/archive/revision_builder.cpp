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
  // Lines are views into the archive's texts, which outlive the build.
  compare::Lines current, next;
  for (size_t i = 0; i < path.size(); ++i) {
    const CmsDeltaText* t = a.FindText(path[i]);
    if (!t) {
      error = "Can't find delta for revision " + path[i];
      return false;
    }
    if (i == 0) {
      current = compare::SplitLines(t->text);
      continue;
    }
    compare::ApplyResult r = compare::ApplyEditScriptToLines(t->text, current, next);
    if (!r.ok) {
      error = r.error + " (revision " + path[i] + ")";
      return false;
    }
    current.swap(next);
  }
  size_t total = 0;
  for (auto line : current) total += line.size();
  text.reserve(total);
  for (auto line : current) text.append(line);
  return true;
}

}  // namespace vexal::cms
