// Typed characters: automatic indentation for C, the "}" outdent, overwrite mode, typing over
// a selection, Backspace, the line limit and keyboard macros.
#include <gtest/gtest.h>

#include "editor/input/c_indent.h"
#include "editor/input/input_fixture.h"

namespace vexal::testing {
namespace {

class Typing : public InputFixture {};

TEST_F(Typing, IndentsCAutomatically) {
  struct Case {
    const char* text;
    const char* typed;
    std::vector<std::string> lines;
  } cases[] = {
      {"", "if (x)\ny;\nz;", {"if (x)", "\ty;", "z;"}},
      {"", "int f(void) {\nreturn 0;\n}", {"int f(void) {", "\treturn 0;", "}"}},
      {"", "\tswitch (c) {\ncase 1:\nbreak;", {"\tswitch (c) {", "\t\tcase 1:", "\t\t\tbreak;"}},
      {"", "while (a &&\nb)", {"while (a &&", "\tb)"}},
      {"", "else\nx;\ny;", {"else", "\tx;", "y;"}},
      {"", "if (a) { /* open */\nb;", {"if (a) { /* open */", "\tb;"}},
      {"", "    x = 1;\ny;", {"    x = 1;", "\ty;"}},  // indentation goes in as tabs
      {"", "        }", {"    }"}},  // eight blanks, tab width 4: four blanks and the brace
      {"", "\t\t}", {"\t}"}},
      {"", "  }", {"  }"}},           // less than a tab width: left alone
      {"", "x;  }", {"x;  }"}},       // not a line of blanks
  };
  for (const Case& c : cases) {
    OpenC(c.text);
    Type(c.typed);
    EXPECT_EQ(Lines(editor.document()), c.lines) << c.typed;
  }
}

TEST_F(Typing, IndentsOtherDocumentsToThePreviousLineOnly) {
  Open("C:\\T.TXT", "");
  Type("if (x)\n  a\n\nb");
  EXPECT_EQ(Lines(editor.document()), (std::vector<std::string>{"if (x)", "  a", "  ", "  b"}));
  input.autoIndent = false;
  Type("\nc");
  EXPECT_EQ(Lines(editor.document()).back(), "c");
}

TEST_F(Typing, RecordsWhatUndoNeeds) {
  OpenC("");
  Type("{\n");
  Type("        }");
  // "{", Enter with one tab of indentation, the blanks, then "}" with the outdent it made.
  ASSERT_GE(recorder.log.size(), 4u);
  EXPECT_EQ(recorder.log[1], "258:13");
  EXPECT_EQ(recorder.log[2], "indent:1");
  EXPECT_EQ(recorder.log.back(), "outdent:4@5");  // column 12 back to 8: four blanks after offset 5
}

TEST_F(Typing, OverwritesButKeepsTabsBeforeTheirStop) {
  Open("C:\\T.TXT", "ab\tc\nnext");
  editor.view().redraw |= kOverwriteMode;
  Dot(1, 0);
  Type("XY");
  EXPECT_EQ(Lines(editor.document())[0], "XY\tc");
  Type("Z");  // the tab at column 2 spans to column 4: it stays
  EXPECT_EQ(Lines(editor.document())[0], "XYZ\tc");
  Type("\n");  // Enter moves to the next line without splitting
  EXPECT_EQ(editor.document().lineCount(), 2u);
  EXPECT_EQ(DotPos(), (Pos{2, 0}));
}

TEST_F(Typing, ReplacesTheSelectionAndKeepsItInTheKillBuffer) {
  Open("C:\\T.TXT", "hello world");
  Dot(1, 6);
  input.Anchor();
  editor.SetDot(editor.document().first(), 11);
  Type("there");
  EXPECT_EQ(Lines(editor.document())[0], "hello there");
  EXPECT_EQ(editor.killBuffer().bytes(), "world");
  EXPECT_FALSE(HasMark());
  EXPECT_EQ(recorder.log.front(), "273:1111");  // recorded as a Cut first
}

TEST_F(Typing, BackspaceJoinsLinesAndStopsAtTheStart) {
  Open("C:\\T.TXT", "ab\ncd");
  Dot(2, 0);
  Type("\b");
  EXPECT_EQ(Lines(editor.document()), std::vector<std::string>{"abcd"});
  Dot(1, 0);
  const auto before = recorder.log.size();
  Type("\b");
  EXPECT_EQ(recorder.log.size(), before);  // nothing to delete: the record is taken back
}

TEST_F(Typing, NeverBreaksALongLine) {
  // Lines are kept whole however long: typing at the end of, or far into, a long line adds to
  // it without a message.
  for (std::uint32_t at : {512u, 1001u, 4000u}) {
    Open("C:\\T.TXT", std::string(4000, 'a'));
    Dot(1, at);
    Type("bc");
    ASSERT_EQ(editor.document().lineCount(), 1u) << at;
    const std::string line = Lines(editor.document())[0];
    EXPECT_EQ(line.size(), 4002u) << at;
    EXPECT_EQ(line.substr(at, 2), "bc") << at;
    EXPECT_TRUE(prompt.errors.empty()) << at;
  }
}

TEST_F(Typing, PlaysKeyboardMacros) {
  std::vector<MacroEntry> macros = {{"p", 7, "printf(\"\");\nx"}};
  input.macros = &macros;
  OpenC("\tint a;");
  Dot(1, 7);
  Type("\n");
  recorder.log.clear();
  input.Character(16, 1, true);  // Ctrl+P
  EXPECT_EQ(Lines(editor.document()), (std::vector<std::string>{"\tint a;", "\tprintf(\"\");", "\tx"}));
  EXPECT_EQ(DotPos(), (Pos{2, 8}));  // back at the start, then seven characters on
  EXPECT_EQ(recorder.log, std::vector<std::string>{"insert:2,1,14"});
  input.Character(1, 1, true);  // Ctrl+A: no such macro, nothing happens
  EXPECT_EQ(editor.document().lineCount(), 3u);
}

TEST(CIndentStep, ReadsTheCompletedLineAndTheOneBefore) {
  EXPECT_EQ(CIndentStep("if (a)", ""), 1);
  EXPECT_EQ(CIndentStep("if (a) x;", ""), 0);
  EXPECT_EQ(CIndentStep("x;", "if (a)"), -1);
  EXPECT_EQ(CIndentStep("x;", "if (a) {"), 0);
  EXPECT_EQ(CIndentStep("iffy(a)", ""), 0);      // only keywords count
  EXPECT_EQ(CIndentStep("case X: // c", ""), 1);
  EXPECT_EQ(IndentWidth(" \t x", 4), 5u);
  EXPECT_TRUE(IsCKeyword("return"));
  EXPECT_FALSE(IsCKeyword("main"));
}

}  // namespace
}  // namespace vexal::testing
