// Deleting a revision; see delete_revision.h.
#include "cms/ops/delete_revision.h"

#include <algorithm>

#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/revision_number.h"
#include "utils/compare/edit_script.h"

namespace vexal::cms {

namespace {

// The symbolic names and the default branch that stand for `number`, as one phrase.
std::string NamesReferring(const CmsArchive& a, const std::string& number) {
  std::vector<std::string> parts;
  for (const auto& s : a.symbols)
    if (s.number == number) parts.push_back("the symbolic name " + s.name);
  if (a.defaultBranch == number) parts.push_back("the default branch");
  std::string phrase;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The last part is joined with "and", the earlier ones with commas: three parts give "a, b and
    // c".
    if (i) phrase += i + 1 == parts.size() ? " and " : ", ";
    phrase += parts[i];
  }
  return phrase;
}

}  // namespace

// Works in three stages: the refusals, then the rebuilding of the texts, then the relinking. Only
// the archive in memory changes, so saving it is left to the caller.
std::string DeleteRevision(Operation& op, CmsArchive& a, const std::string& requested, std::string& date) {
  Expansion x = ExpandRevision(requested, a.symbols);
  if (!x.ok) {
    op.Error(x.error);
    return {};
  }
  Lookup found = LookupRevision(a, x.number);
  // An even count of fields, as in 1.2, names one exact revision, so a lookup that settles on
  // another number means it does not exist. An odd count, as in 1.2.1, names a branch and may
  // resolve to a revision with a different number.
  if (!found.ok || (CountFields(x.number) % 2 == 0 && found.number != x.number)) {
    op.Error("Revision " + (x.number.empty() ? requested : x.number) + " does not exist");
    return {};
  }
  const std::string number = found.number;
  const CmsDelta* d = a.Find(number);
  // Revisions on a branch are rebuilt through their branch point, so removing it would leave them
  // without a base.
  if (!d->branches.empty()) {
    op.Error("Can't remove branch point " + number);
    return {};
  }
  for (const auto& l : a.locks)
    if (l.number == number) {
      op.Error("Revision " + number + " is locked. Removal impossible, unlock it first");
      return {};
    }
  if (std::string names = NamesReferring(a, number); !names.empty()) {
    op.Error("Can't remove revision " + number + ": " + names + " refer" + (names.find(" and ") == std::string::npos ? "s" : "") +
             " to it");
    return {};
  }
  // The link and the date are copied because the delta they come from is erased below. The date is
  // set before the confirmation, so it counts only when a number is returned.
  const std::string following = d->next;
  date = d->date;
  const std::vector<std::string>& path = found.path;
  // The path ends with the revision itself, so its predecessor is the last element but one; a path
  // of one element has none.
  const std::string before = path.size() >= 2 ? path[path.size() - 2] : std::string();

  // The texts needed afterwards, rebuilt from the tree as it still is.
  std::string followingText, beforeText, error;
  if (!following.empty()) {
    // Must run before any link changes, since the following revision is still reached through the
    // one being deleted. With next links 1.3, 1.2, 1.1 and 1.2 to go, the path 1.3, 1.2 is
    // extended by 1.1, and the text before is built from 1.3 alone.
    std::vector<std::string> toFollowing = path;
    toFollowing.push_back(following);
    if (!BuildRevision(a, toFollowing, followingText, error)) {
      op.Error(error);
      return {};
    }
    if (!before.empty()) {
      std::vector<std::string> toBefore(path.begin(), path.end() - 1);
      if (!BuildRevision(a, toBefore, beforeText, error)) {
        op.Error(error);
        return {};
      }
    }
  }

  // Branch points were refused above, so a head with nothing following is the end of the whole
  // tree, and the user must confirm.
  if (number == a.head && following.empty()) {
    if (op.Session().prompt.Ask("Do you really want to delete all revisions ?", Buttons::YesNo) != Answer::Yes) {
      op.Session().output.Line("No revision deleted");
      return {};
    }
  }
  op.Progress("deleting revision " + number + " ");

  std::string newText;
  bool replaceText = false;
  // The head is stored as full text, so its successor trades its edit script for the complete text
  // when it takes over.
  if (number == a.head) {
    a.head = following;
    newText = followingText;
    replaceText = !following.empty();
  } else {
    CmsDelta* prev = a.Find(before);
    if (prev->next == number) {
      prev->next = following;
    } else {
      auto it = std::find(prev->branches.begin(), prev->branches.end(), number);
      if (following.empty())
        prev->branches.erase(it);
      else
        *it = following;
    }
    if (!following.empty()) {
      compare::Lines from = compare::SplitLines(beforeText), to = compare::SplitLines(followingText);
      compare::DiffResult r = compare::CompareLines(from, to);
      // The links have already been changed here, so after an empty result the archive in memory
      // must be dropped, not written.
      if (r.code < 0) {
        op.Error("diff failed code " + std::to_string(r.code));
        return {};
      }
      newText = compare::FormatEditScript(r.changes, to);
      replaceText = true;
    }
  }
  if (replaceText)
    if (CmsDeltaText* t = a.FindText(following)) t->text = std::move(newText);
  std::erase_if(a.deltas, [&](const CmsDelta& e) { return e.number == number; });
  std::erase_if(a.texts, [&](const CmsDeltaText& t) { return t.number == number; });
  if (a.head.empty()) {
    a.deltas.clear();
    a.texts.clear();
  }
  // Comes after the last change to the delta and text lists, so that lookups match what is left.
  a.Reindex();
  return number;
}

}  // namespace vexal::cms
