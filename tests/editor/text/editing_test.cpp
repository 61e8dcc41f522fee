// The line primitives' own rules: refusals, the header, what observers hear, redraw kinds,
// the hidden first view, and a long random edit run checked against a plain model.
#include <random>

#include "editor/text/text_messages.h"
#include "text_fixture.h"

namespace vexal::testing {
namespace {

// Tests the editor's line operations directly: splitting, joining, inserting, deleting, and
// opening and closing views and documents. Recorder turns observer calls into Event values, so a
// whole sequence of changes can be compared at once. The last test applies the same random edits
// to a document and to a vector of strings and compares the two after each step, along with the
// dot's line number and a set of anchors.
struct Event {
  std::string kind;
  std::uint32_t first, count;
  bool operator==(const Event&) const = default;
};
// Lets a failed comparison print events in readable form.
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.kind << " " << e.first << " " << e.count; }

class Recorder : public DocumentObserver {
 public:
  void OnLinesInserted(Document&, std::uint32_t first, std::uint32_t count) override {
    events.push_back({"ins", first, count});
  }
  void OnLinesRemoved(Document&, std::uint32_t first, std::uint32_t count) override {
    events.push_back({"del", first, count});
  }
  // The call carries no line range, so both numbers are 0.
  void OnTextReplaced(Document&) override { events.push_back({"all", 0, 0}); }
  std::vector<Event> events;
};

using Editing = TextFixture;

TEST_F(Editing, ObserversHearLineNumbersOfEveryChange) {
  fs.Put("INS.TXT", "x\ny\nz\n");
  Document& doc = Open("A.TXT", "l1\nl2\nl3\nl4\n");
  Recorder rec;
  doc.AddObserver(&rec);
  Dot(2, 1);
  editor.SplitLine();  // "l" | "2": the tail becomes line 3
  Dot(4, 0);
  editor.SplitLine();  // an empty line before old line 3
  Dot(1, 2);
  editor.Delete(1, false);  // joins lines 1 and 2
  editor.FreeLine(doc.LineAt(2));
  Dot(2, 0);
  editor.InsertFile("INS.TXT");
  editor.ReadFile(doc, "A.TXT");
  EXPECT_EQ(rec.events, (std::vector<Event>{{"ins", 3, 1}, {"ins", 4, 1}, {"del", 2, 1}, {"del", 2, 1},
                                            {"ins", 2, 3}, {"all", 0, 0}}));
  // The recorder is a local and goes away before the fixture's editor, so the document must not
  // keep a pointer to it.
  doc.RemoveObserver(&rec);
}

TEST_F(Editing, InsertTakesAnyOffsetOfALongLine) {
  Document& doc = Open("A.TXT", std::string(1200, 'a') + "\n");
  Dot(1, 1001);
  EXPECT_TRUE(editor.Insert(1, 'x'));
  Dot(1, 1200);
  EXPECT_TRUE(editor.Insert(2, 'y'));
  Dot(1, 1100);
  EXPECT_TRUE(editor.InsertText("z"));
  EXPECT_TRUE(prompt.errors.empty());
  // 1200 + 1 + 2 + 1. The later insertions are made beyond offset 1001, so the x has not moved.
  EXPECT_EQ(doc.first()->length, 1204u);
  EXPECT_EQ(std::string(doc.first()->View().substr(1001, 1)), "x");
}

TEST_F(Editing, TypingIntoAnEmptyDocumentMakesTheFirstLine) {
  Document& doc = Open("NEW.TXT", "");
  ASSERT_TRUE(doc.Empty());
  // There is no text line to insert into yet; Insert has to make one and leave the dot after the
  // third q.
  EXPECT_TRUE(editor.Insert(3, 'q'));
  EXPECT_EQ(Lines(doc), std::vector<std::string>{"qqq"});
  EXPECT_EQ(DotPos(), (Pos{1, 3}));
  EXPECT_TRUE(doc.flags & kDocModified);
  EXPECT_FALSE(editor.Delete(1, false));  // at the end of the text
}

TEST_F(Editing, MarkChangedGivesRedrawKindsAndClearsIndexFlags) {
  Document& doc = Open("A.TXT", "ab\n");
  // Both flags are set beforehand to show that a change clears them, while kDocModified is turned
  // on.
  doc.flags |= kDocFunctionIndexOk | kDocAutosaved;
  editor.view().redraw = 0;
  editor.MarkChanged(kRedrawDotLine);
  EXPECT_EQ(editor.view().redraw, kRedrawDotLine);
  EXPECT_EQ(doc.flags & (kDocModified | kDocFunctionIndexOk | kDocAutosaved), kDocModified);
  EditView& second = editor.NewView(doc);
  // Cleared in both views, so that what is read next comes from the following call.
  second.redraw = editor.view().redraw = 0;
  editor.MarkChanged(kRedrawAll);
  EXPECT_EQ(second.redraw, kRedrawAll);
  editor.MarkChanged(kRedrawDotMoved);  // more than one view: anything but 4 redraws everything
  EXPECT_EQ(second.redraw, kRedrawAll);
}

TEST_F(Editing, HiddenFirstViewAndScratchDocument) {
  EXPECT_EQ(editor.scratch().name(), "untitled");
  EXPECT_EQ(editor.scratch().flags, kDocInternal);
  EXPECT_EQ(editor.scratch().viewCount, 1u);
  EXPECT_EQ(&editor.hiddenView().document(), &editor.scratch());
  // The hidden view and its scratch document have to outlast all others, since closing the last
  // visible view falls back on them. Both refusals return false, and this one also reports an
  // error.
  EXPECT_FALSE(editor.DeleteView(editor.hiddenView()));
  EXPECT_EQ(prompt.errors, std::vector<std::string>{"InternalError 201"});
  EXPECT_FALSE(editor.FreeDocument(editor.scratch()));
}

TEST_F(Editing, ClosingAViewSavesItsPlaceAndTheLastViewFreesTheDocument) {
  Document& doc = Open("A.TXT", "ab\ncd\n");
  Dot(2, 1);
  EditView& view = editor.view();
  EXPECT_FALSE(editor.FreeDocument(doc));  // still shown
  EXPECT_TRUE(editor.DeleteView(view));
  EXPECT_EQ(&editor.view(), &editor.hiddenView());
  // Closing the view leaves the document in memory with the dot saved in it, and the next view
  // starts from there. The document goes away with the separate FreeDocument call, which is
  // refused while a view shows it.
  EXPECT_EQ(PosOf(doc, doc.savedDot), (Pos{2, 1}));
  EditView& again = editor.NewView(doc);
  EXPECT_EQ(PosOf(doc, again.dot), (Pos{2, 1}));
  EXPECT_TRUE(editor.DeleteView(again));
  EXPECT_TRUE(editor.FreeDocument(doc));
  EXPECT_EQ(editor.FindDocument("a.txt", false), nullptr);
}

TEST_F(Editing, DocumentsAreKeptInNameOrderAndFoundWithoutCase) {
  Document* b = editor.FindDocument("dir/b.c", true);
  Document* a = editor.FindDocument("DIR/A.C", true);
  EXPECT_EQ(editor.FindDocument("Dir/B.C", false), b);
  // Asking to create a document that exists under another spelling returns the existing one.
  EXPECT_EQ(editor.FindDocument("dir/a.c", true), a);
  std::vector<std::string> keys;
  for (auto& d : editor.documents()) keys.push_back(d->key());
  // Keys are the names in upper case, which gives both the order and the lookup without case.
  // UNTITLED is the scratch document.
  EXPECT_EQ(keys, (std::vector<std::string>{"DIR/A.C", "DIR/B.C", "UNTITLED"}));
  EXPECT_EQ(b->name(), "dir/b.c");  // the spelling the file is opened by
}

TEST_F(Editing, DotColumnExpandsTabs) {
  Open("A.TXT", "a\tb\n");
  editor.tabWidth = 4;
  Dot(1, 3);
  // With a width of 4 the "a" is at column 0, the tab runs to column 4, and the dot after "b" is
  // at 5. Going to column 4 lands on offset 2, just before the "b".
  EXPECT_EQ(editor.DotColumn(), 5u);
  editor.GoToLineColumn(1, 4);
  EXPECT_EQ(DotPos(), (Pos{1, 2}));
}

TEST_F(Editing, CharacterHookSeesEveryInsertedAndDeletedCharacter) {
  static const int cLanguage = 0;
  // Set before Open, because the language is chosen from the extension while the file is being
  // opened.
  editor.hooks.chooseLanguage = [](std::string_view ext) {
    LanguageChoice c;
    if (ext == "C" || ext == "c") c = {reinterpret_cast<const LanguageDef*>(&cLanguage), "C Language", 0, true};
    return c;
  };
  std::string seen;
  editor.hooks.characterHook = [&](Document&, TextLine*, std::uint32_t, char c) { seen += c; };
  Document& doc = Open("A.C", "x\n");
  EXPECT_TRUE(doc.flags & kDocCSource);
  EXPECT_TRUE(editor.languageAwareness);
  editor.InsertText("ab");
  Dot(1, 0);
  editor.Delete(1, false);
  // "a" and "b" from the insertion, then the "a" that Delete removes from the start of the line.
  EXPECT_EQ(seen, "aba");
}

// Random edits, compared line by line with a vector of strings; the cached dot line number
// must agree with a count after every step.
TEST_F(Editing, RandomEditsMatchAPlainModel) {
  Document& doc = Open("R.TXT", "alpha\nbeta\ngamma\n");
  std::vector<std::string> model = {"alpha", "beta", "gamma"};
  std::mt19937 rng(12345);
  std::uint32_t line = 1, offset = 0;
  // Anchors scattered over the text must always stand on a line of the document, within it.
  std::vector<std::unique_ptr<Anchor>> anchors;
  for (int i = 0; i < 24; ++i)
    anchors.push_back(std::make_unique<Anchor>(doc, doc.LineAt(1 + i % 3), i % 5,
                                               i % 2 ? AnchorKind::LineOnly : AnchorKind::Position));
  for (int step = 0; step < 3000; ++step) {
    // With no lines left there is no place to pick, so one line is typed at the header to go on
    // with.
    if (model.empty()) {
      editor.SetDot(doc.header(), 0);
      editor.InsertText("seed");
      model = {"seed"};
    }
    line = 1 + rng() % model.size();
    // The + 1 lets the offset stand at the end of the line as well, where Delete and JoinLine meet
    // the line break.
    offset = rng() % (model[line - 1].size() + 1);
    Dot(line, offset);
    switch (rng() % 5) {
      case 0: {
        std::string s(1 + rng() % 40, static_cast<char>('a' + rng() % 26));
        editor.InsertText(s);
        model[line - 1].insert(offset, s);
        break;
      }
      case 1:
        editor.SplitLine();
        // The tail is copied into the new line before the old line is cut; the other way round it
        // would be lost.
        model.insert(model.begin() + line, model[line - 1].substr(offset));
        model[line - 1].resize(offset);
        break;
      case 2: {
        std::uint64_t n = 1 + rng() % 12;
        editor.Delete(n, true);
        // A line break counts as one character. With "ab" and "cd", offset 1 and n = 3, the b, the
        // break and the c go, leaving "ad".
        while (n > 0) {
          std::string& l = model[line - 1];
          if (offset < l.size()) {
            std::size_t k = std::min<std::size_t>(n, l.size() - offset);
            l.erase(offset, k);
            n -= k;
          } else if (line < model.size()) {
            l += model[line];
            model.erase(model.begin() + line);
            --n;
          } else {
            // At the end of the text the rest of the count is dropped, and a last line left empty
            // disappears.
            if (l.empty()) model.pop_back();
            break;
          }
        }
        break;
      }
      case 3:
        // A lone line is not freed here, in the document or in the model.
        if (model.size() > 1) {
          editor.FreeLine(doc.LineAt(line));
          model.erase(model.begin() + line - 1);
        }
        break;
      case 4:
        editor.JoinLine();
        if (line < model.size()) {
          model[line - 1] += model[line];
          // The next line is at index line, as line counts from 1; its text is appended first,
          // then it is erased. On the last line a join removes the line if it is empty and
          // otherwise changes nothing.
          model.erase(model.begin() + line);
        } else if (model[line - 1].empty()) {
          model.pop_back();
        }
        break;
    }
    ASSERT_EQ(Lines(doc), model) << "step " << step;
    std::uint32_t n = 1;
    // Counts by walking the lines from the first to the dot, independently of the number the
    // editor keeps.
    for (TextLine* l = doc.first(); l != editor.view().dot.line(); l = l->next) ++n;
    ASSERT_EQ(editor.DotLineNumber(), n) << "step " << step;
    for (auto& a : anchors) {
      // An edit may leave an anchor unset; it is put on a random line again, so that all of them
      // stay in play for the remaining steps.
      if (!a->IsSet()) {
        a->Set(&doc, doc.Empty() ? doc.header() : doc.LineAt(1 + rng() % doc.lineCount()), 0);  // place it again
        continue;
      }
      ASSERT_NE(doc.LineNumberOf(a->line()), 0u) << "step " << step;
      ASSERT_LE(a->offset(), a->line()->length) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace vexal::testing
