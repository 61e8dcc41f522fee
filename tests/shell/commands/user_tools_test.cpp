// User tools: "$NAME$" values become whole arguments, never text for a command interpreter.
#include <gtest/gtest.h>

#include "shell/commands/user_tools.h"

namespace vexal {
namespace {

// ExpandTool gets a program, an argument template, a start directory template and this context,
// and returns either a command or an error text. The arguments stay a list of separate words until
// QuoteCommandLine joins them into one line. The file path here holds a blank on purpose: it must
// still arrive as one argument.
ToolContext Context() {
  ToolContext c;
  c.file = "C:\\MY SRC\\MAIN.C";
  c.word = "count";
  c.dir = "C:\\WORK";
  c.window = "0x1a2b";
  return c;
}

TEST(UserTools, ExpandNamesIntoArguments) {
  struct Case {
    const char* args;
    std::vector<std::string> expected;
  } cases[] = {
      {"$FILE$", {"C:\\MY SRC\\MAIN.C"}},
      {"-w $current_text$ $FILE$", {"-w", "count", "C:\\MY SRC\\MAIN.C"}},
      {"-o$DIR$x", {"-oC:\\WORK", "x"}},   // the blank after a value ends the word
      {"\"two words\" $HWND$", {"two words", "0x1a2b"}},
      {"$UNKNOWN$ 50$", {"$UNKNOWN$", "50$"}},
  };
  for (const Case& c : cases) {
    auto r = ExpandTool("grep.exe", c.args, "", Context());
    ASSERT_TRUE(r.command) << c.args;
    // The program itself is argument 0, so the expected list starts with it.
    std::vector<std::string> expected = {"grep.exe"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(r.command->arguments, expected) << c.args;
  }
}

TEST(UserTools, ShellCharactersStayInsideOneArgument) {
  ToolContext c = Context();
  c.word = "x & del *.* | more";
  auto r = ExpandTool("tool.exe", "$CURSOR$", "$DIR$", c);
  ASSERT_TRUE(r.command);
  ASSERT_EQ(r.command->arguments.size(), 2u);
  EXPECT_EQ(r.command->arguments[1], "x & del *.* | more");
  EXPECT_EQ(r.command->startDir, "C:\\WORK");
  // Quotes appear only here, around the argument that holds blanks; the list itself keeps the bare
  // value.
  EXPECT_EQ(QuoteCommandLine(r.command->arguments), "tool.exe \"x & del *.* | more\"");
}

TEST(UserTools, RefuseWhatCannotBeExpanded) {
  ToolContext c = Context();
  c.selection = "a\nb";
  c.selectionMultiLine = true;
  auto r = ExpandTool("t.exe", "$SELECTION$", "", c);
  EXPECT_FALSE(r.command);
  EXPECT_EQ(r.error, "Impossible to send multi-line selection");
  // The context still carries the multi-line selection, but this template names only $ASK$, so
  // that refusal does not come up. An ask that returns no value gives no command and an empty
  // error.
  c.ask = [] { return std::optional<std::string>(); };
  r = ExpandTool("t.exe", "$ASK$", "", c);
  EXPECT_FALSE(r.command);
  EXPECT_EQ(r.error, "");
}

TEST(UserTools, QuoteLikeTheRunTimeReadsThem) {
  // The empty argument needs its own pair of quotes or it would vanish from the line. The last
  // backslash is doubled because a closing quote follows it; the one after "c:" stays single.
  EXPECT_EQ(QuoteCommandLine({"a.exe", "", "x\"y", "c:\\dir with\\"}), "a.exe \"\" \"x\\\"y\" \"c:\\dir with\\\\\"");
}

}  // namespace
}  // namespace vexal
