// Bookmarks and breakpoint marks on LineOnly anchors.
#include "editor/input/bookmarks.h"

#include <algorithm>
#include <cctype>

#include "editor/text/editor.h"

namespace vexal {

namespace {
// Two names match when their lengths agree and each pair of characters is equal after
// upper-casing, so "Main.c" matches "MAIN.C". The casts to unsigned char keep toupper defined for
// characters above 127.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}
}  // namespace

// Erases the bookmarks whose anchor has lost its line. current_ points into the list, so it is
// cleared before its element goes; otherwise it would dangle.
void Bookmarks::Purge() {
  for (auto it = marks_.begin(); it != marks_.end();) {
    if (!it->line->IsSet()) {
      if (current_ == &*it) current_ = nullptr;
      it = marks_.erase(it);
    } else {
      ++it;
    }
  }
}

void Bookmarks::Set(Editor& ed, std::uint16_t value) {
  Purge();
  Document& doc = ed.document();
  TextLine* line = ed.view().dot.line();
  if (!line || doc.IsHeader(line)) return;
  // A line holds one bookmark per document: a second Set on it changes the value and keeps the
  // place in the list.
  for (Mark& m : marks_)
    if (m.line->line() == line && m.line->document() == &doc) {
      m.value = value;
      current_ = &m;
      return;
    }
  Mark m;
  m.line = std::make_unique<Anchor>(doc, line, 0, AnchorKind::LineOnly);
  m.view = &ed.view();
  m.value = value;
  marks_.push_front(std::move(m));
  current_ = &marks_.front();
}

const Bookmarks::Mark* Bookmarks::Next() {
  Purge();
  if (marks_.empty()) return nullptr;
  auto it = std::find_if(marks_.begin(), marks_.end(), [&](const Mark& m) { return &m == current_; });
  // With no current bookmark the search ends at end(), so the first call gives the newest.
  // Stepping past the last wraps round: in a list C, B, A with A current, the result is C.
  if (it == marks_.end() || ++it == marks_.end()) it = marks_.begin();
  current_ = &*it;
  return current_;
}

const Bookmarks::Mark* Bookmarks::current() const { return current_; }

std::vector<const Bookmarks::Mark*> Bookmarks::List() {
  Purge();
  std::vector<const Mark*> out;
  for (const Mark& m : marks_) out.push_back(&m);
  return out;
}

void Bookmarks::Remove(const Mark* mark) {
  if (current_ == mark) current_ = nullptr;
  marks_.remove_if([&](const Mark& m) { return &m == mark; });
}

void Bookmarks::RemoveView(const EditView* view) {
  // current_ is cleared inside the predicate, while the element it points to still exists.
  marks_.remove_if([&](const Mark& m) {
    if (m.view != view) return false;
    if (current_ == &m) current_ = nullptr;
    return true;
  });
}

bool Bookmarks::Empty() {
  Purge();
  return marks_.empty();
}

namespace {
// A breakpoint whose line is deleted goes with it.
void DropWithItsLine(BreakpointMarks::Entry& e) {
  // The handler only sets a flag, because erasing the entry here would destroy the anchor in the
  // middle of its own call; Purge erases it later. It captures the entry by reference, so attach
  // it after the entry is in the list, where its address stays fixed.
  e.where->onDetached = [&e](Anchor&) { e.dropped = true; };
}
}  // namespace

void BreakpointMarks::Purge() {
  entries_.remove_if([](const Entry& e) { return e.dropped; });
}

bool BreakpointMarks::Toggle(Editor& ed) {
  Purge();
  Document& doc = ed.document();
  TextLine* line = ed.view().dot.line();
  if (!line || doc.IsHeader(line)) return false;
  const std::uint32_t number = ed.DotLineNumber();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!SameName(it->file, doc.name())) continue;
    // An entry without a line yet can only be compared by its stored number; one with a line is
    // compared by the line itself, since its number may be out of date.
    const bool here = it->where->IsSet() ? it->where->line() == line : it->line == number;
    if (!here) continue;
    line->flags &= static_cast<std::uint8_t>(~kLineBreakpoint);
    line->flags |= kLineRedraw;
    entries_.erase(it);
    return false;
  }
  Entry e;
  e.file = doc.name();
  e.line = number;
  e.where = std::make_unique<Anchor>(doc, line, 0, AnchorKind::LineOnly);
  entries_.push_front(std::move(e));
  DropWithItsLine(entries_.front());
  line->flags |= kLineBreakpoint | kLineRedraw;
  return true;
}

std::vector<std::pair<std::string, std::uint32_t>> BreakpointMarks::List() const {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  for (const Entry& e : entries_) {
    // A const method cannot purge, so dropped entries are skipped instead.
    if (e.dropped) continue;
    std::uint32_t number = e.line;
    if (e.where->IsSet() && e.where->document()) number = e.where->document()->LineNumberOf(e.where->line());
    out.emplace_back(e.file, number);
  }
  return out;
}

void BreakpointMarks::Load(const Stored& stored) {
  Clear();
  for (const auto& [file, line] : stored) {
    Entry e;
    e.file = file;
    e.line = line;
    e.where = std::make_unique<Anchor>(AnchorKind::LineOnly);
    entries_.push_back(std::move(e));
    DropWithItsLine(entries_.back());
  }
}

void BreakpointMarks::Clear() {
  for (Entry& e : entries_) {
    if (!e.where->IsSet()) continue;
    e.where->line()->flags &= static_cast<std::uint8_t>(~kLineBreakpoint);
    e.where->line()->flags |= kLineRedraw;
  }
  entries_.clear();
}

void BreakpointMarks::AttachTo(Document& doc) {
  Purge();
  for (Entry& e : entries_) {
    if (e.where->IsSet() || !SameName(e.file, doc.name())) continue;
    // Numbers run from 1, so 0 fits no line. Such an entry stays unset and is tried again at the
    // next call.
    if (e.line == 0 || e.line > doc.lineCount()) continue;
    TextLine* line = doc.LineAt(e.line);
    e.where->Set(&doc, line, 0);
    line->flags |= kLineBreakpoint | kLineRedraw;
  }
}

void BreakpointMarks::Forget(const Document& doc) {
  Purge();
  for (Entry& e : entries_) {
    if (!e.where->IsSet() || e.where->document() != &doc) continue;
    // The number is read before the anchor lets go of the line; afterwards it is all that AttachTo
    // has to find the place again.
    e.line = doc.LineNumberOf(e.where->line());
    e.where->Set(nullptr, nullptr, 0);
  }
}

}  // namespace vexal
