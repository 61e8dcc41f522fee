// A small editor over in-memory files, with helpers to load a text and to name positions by
// line number and offset.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::testing {

struct Pos {
  std::uint32_t line;  // 1-based; lineCount + 1 is the header
  std::uint32_t offset;
  bool operator==(const Pos&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.line << "," << p.offset << ")"; }

class TextFixture : public ::testing::Test {
 protected:
  TextFixture() : editor(fs, prompt, clock) {}

  // Opens `path` holding `bytes` in a new view that becomes current.
  Document& Open(const std::string& path, const std::string& bytes) {
    fs.Put(path, bytes);
    return OpenExisting(path);
  }
  Document& OpenExisting(const std::string& path) {
    Document* doc = editor.FindDocument(path, true);
    EditView& view = editor.NewView(*doc);
    editor.MakeViewCurrent(view);
    editor.ReadFile(*doc, path);
    return *doc;
  }
  // Lines of the document as strings.
  static std::vector<std::string> Lines(Document& doc) {
    std::vector<std::string> out;
    for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next) out.emplace_back(l->View());
    return out;
  }
  static Pos PosOf(Document& doc, const Anchor& a) { return {doc.LineNumberOf(a.line()), a.offset()}; }
  void Dot(std::uint32_t line, std::uint32_t offset) {
    Document& doc = editor.document();
    editor.SetDot(doc.LineAt(line), offset);
  }
  Pos DotPos() { return PosOf(editor.document(), editor.view().dot); }

  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor;
};

}  // namespace vexal::testing
