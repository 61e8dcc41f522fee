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

namespace {

std::string Join(const compare::Lines& lines) {
  std::string text;
  for (auto line : lines) text.append(line);
  return text;
}

}  // namespace

bool RebuildEveryRevision(const CmsArchive& a, std::string& error,
                          const std::function<bool(const std::string&, const std::string&, std::string&)>& visit) {
  if (a.head.empty()) return true;
  const CmsDeltaText* headText = a.FindText(a.head);
  if (!headText) {
    error = "Can't find delta for revision " + a.head;
    return false;
  }
  struct Pending {
    std::string number;
    size_t parent;  // index into `texts` of the text the script applies to
  };
  // Each rebuilt revision's lines stay while revisions built from it are pending; lines are
  // views into the archive's texts, so this costs one vector of views per revision.
  std::vector<compare::Lines> texts;
  texts.push_back(compare::SplitLines(headText->text));
  std::vector<std::pair<std::string, size_t>> stack;
  auto push = [&](const CmsDelta& d, size_t index) {
    for (auto it = d.branches.rbegin(); it != d.branches.rend(); ++it) stack.emplace_back(*it, index);
    if (!d.next.empty()) stack.emplace_back(d.next, index);
  };
  const CmsDelta* head = a.Find(a.head);
  if (!head) {
    error = "Revision " + a.head + " is not in the revision tree";
    return false;
  }
  if (visit && !visit(a.head, Join(texts[0]), error)) return false;
  push(*head, 0);
  size_t visited = 1;
  while (!stack.empty()) {
    auto [number, parent] = stack.back();
    stack.pop_back();
    const CmsDelta* d = a.Find(number);
    const CmsDeltaText* t = a.FindText(number);
    if (!d || !t) {
      error = "Can't find delta for revision " + number;
      return false;
    }
    if (++visited > a.deltas.size()) {
      error = "Revision " + number + " is reached twice in the revision tree";
      return false;
    }
    compare::Lines built;
    compare::ApplyResult r = compare::ApplyEditScriptToLines(t->text, texts[parent], built);
    if (!r.ok) {
      error = r.error + " (revision " + number + ")";
      return false;
    }
    texts.push_back(std::move(built));
    if (visit && !visit(number, Join(texts.back()), error)) return false;
    push(*d, texts.size() - 1);
  }
  return true;
}

}  // namespace vexal::cms
