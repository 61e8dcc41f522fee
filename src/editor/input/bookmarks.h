// Bookmarks and the breakpoint marks of the F2 key. Both hold their lines through LineOnly
// anchors, so the line primitives keep them on the right line and drop them with their line.
#pragma once
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "editor/text/anchor.h"

namespace vexal {

class Editor;
class EditView;

class Bookmarks {
 public:
  struct Mark {
    std::unique_ptr<Anchor> line;
    EditView* view = nullptr;
    std::uint16_t value = 0;
  };
  // Sets a bookmark on the dot line (or gives the one there the value); it becomes current.
  void Set(Editor& ed, std::uint16_t value = 0);
  // The successor of the current bookmark (the first after the last); null when none.
  const Mark* Next();
  const Mark* current() const;
  // The bookmarks in list order, newest first, without those whose line went.
  std::vector<const Mark*> List();
  void Remove(const Mark* mark);
  void RemoveView(const EditView* view);  // deleting a view deletes its bookmarks
  bool Empty();

 private:
  void Purge();
  std::list<Mark> marks_;
  const Mark* current_ = nullptr;
};

// The breakpoint marks: entries of file name and line kept at the head of the list, with the
// breakpoint flag (64) on their line. They are also the open project's breakpoints: the project
// hands its stored list in when it opens (entries of files not open yet wait for their file),
// and takes the list back, with the lines where the marks are now, when it is saved.
class BreakpointMarks {
 public:
  using Stored = std::vector<std::pair<std::string, std::uint32_t>>;  // file, 1-based line
  struct Entry {
    std::string file;
    std::uint32_t line = 0;  // the line number when last known
    std::unique_ptr<Anchor> where;
    bool dropped = false;    // its line was deleted
  };
  // Removes the dot line's entry of the current document, or adds one at the head. True when
  // a breakpoint is now set there.
  bool Toggle(Editor& ed);
  // The entries with their current line numbers.
  std::vector<std::pair<std::string, std::uint32_t>> List() const;
  std::size_t size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dropped; }));
  }

  // Replaces every entry by `stored`, in its order, none of them on a line yet.
  void Load(const Stored& stored);
  // Takes every mark off its line and forgets the entries.
  void Clear();
  // Puts the entries of `doc`'s file that are on no line yet onto their lines (flag 64).
  // Entries beyond the end of the text wait, as if the file were not open.
  void AttachTo(Document& doc);
  // `doc` is about to go: its entries keep the numbers of the lines they are on now.
  void Forget(const Document& doc);

 private:
  void Purge();
  std::list<Entry> entries_;
};

}  // namespace vexal
