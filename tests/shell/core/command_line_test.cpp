// The two command-line passes: which options change the start, how words are cut, and
// what the file pass opens, refuses and hands to the debugger.
#include <gtest/gtest.h>

#include <map>

#include "shell/core/command_line.h"

namespace vexal {
namespace {

// The first pass reads only options and records them in StartOptions; the second walks the words,
// reaches files through hooks and reports what it did. The hooks let the second pass run against
// FakeFolder instead of a disk and real windows. Word cutting and skipping the program name are
// tested apart from both passes.
TEST(CommandLine, FirstPassOptions) {
  struct Case {
    const char* line;
    bool reopen, save, secondary;
    std::optional<unsigned long> pid, event;
  } cases[] = {
      {"", true, true, false, {}, {}},
      {"/f x.c", false, false, false, {}, {}},
      {"-F", false, false, false, {}, {}},
      {"/p 1234", false, false, true, 1234ul, {}},
      {"-d   77 /e 5", false, false, true, 77ul, 5ul},
      {"/D", true, true, false, {}, {}},           // no number: nothing to attach
      {"my-file.c", true, true, false, {}, {}},    // a '-' inside a name is no option
      {"c:\\src\\a.c /x", true, true, false, {}, {}},
  };
  for (const auto& c : cases) {
    // A fresh StartOptions for each row keeps one line's options out of the next; the row with the
    // empty line therefore shows the defaults.
    StartOptions o;
    FirstCommandLinePass(c.line, o);
    EXPECT_EQ(o.reopenWindows, c.reopen) << c.line;
    EXPECT_EQ(o.saveSettings, c.save) << c.line;
    EXPECT_EQ(o.secondary, c.secondary) << c.line;
    EXPECT_EQ(o.attachProcess, c.pid) << c.line;
    EXPECT_EQ(o.signalEvent, c.event) << c.line;
  }
  // The two paths differ only in the slash before "work.c": the forward one counts as the start of
  // a switch, the backslash does not.
  EXPECT_TRUE(HasNoWindowsSwitch("c:\\tmp/work.c"));
  EXPECT_FALSE(HasNoWindowsSwitch("c:\\tmp\\work.c"));
}

TEST(CommandLine, WordsFollowTheQuotingRule) {
  EXPECT_EQ(SplitCommandLineWords("a.c  \"my file.c\"\tb.c"), (std::vector<std::string>{"a.c", "my file.c", "b.c"}));
  EXPECT_EQ(SplitCommandLineWords("\"unclosed name"), (std::vector<std::string>{"unclosed name"}));
  EXPECT_EQ(SplitCommandLineWords("   "), std::vector<std::string>{});
  std::string many;
  for (int i = 0; i < 60; ++i) many += "w" + std::to_string(i) + " ";
  // Sixty words go in and 50 come out: the list is capped and the rest is dropped.
  EXPECT_EQ(SplitCommandLineWords(many).size(), 50u);
  EXPECT_EQ(SkipProgramName("vexal.exe  a.c b.c"), "a.c b.c");
  // The blanks after the program name go, but the quotes of the remaining words stay, since the
  // rest has yet to be cut into words.
  EXPECT_EQ(SkipProgramName("\"C:\\Program Files\\vexal.exe\" \"x y.c\""), "\"x y.c\"");
  EXPECT_EQ(SkipProgramName("vexal.exe"), "");
}

// Stands in for the disk and the open documents. The hooks capture this object, so it must outlive
// the pass that uses them. A file that open records is found by isOpen from then on, which is how
// a later word sees it as already open.
struct FakeFolder {
  std::map<std::string, std::vector<std::string>> matches;
  std::vector<std::string> opened, errors;
  SecondPassHooks Hooks() {
    SecondPassHooks h;
    h.findMatches = [this](const std::string& w) {
      auto it = matches.find(w);
      return it == matches.end() ? std::vector<std::string>{} : it->second;
    };
    h.isOpen = [this](const std::string& p) { return std::find(opened.begin(), opened.end(), p) != opened.end(); };
    h.open = [this](const std::string& p) { opened.push_back(p); };
    h.noMatch = [this](const std::string& t) { errors.push_back(t); };
    return h;
  }
};

TEST(CommandLine, SecondPassOpensEachMatchOnce) {
  FakeFolder f;
  f.matches["*.c"] = {"C:\\W\\a.c", "C:\\W\\b.c"};
  f.matches["a.c"] = {"C:\\W\\a.c"};
  StartOptions o;
  // "*.c" opens a.c and b.c, "a.c" finds its file already open, and "nothing*.h" matches nothing
  // and is reported. "/n" is taken as an option: it lands neither in opened nor in errors.
  auto r = SecondCommandLinePass("*.c a.c nothing*.h /n", o, f.Hooks());
  EXPECT_EQ(f.opened, (std::vector<std::string>{"C:\\W\\a.c", "C:\\W\\b.c"}));
  EXPECT_EQ(r.filesOpened, 2);
  EXPECT_EQ(f.errors, std::vector<std::string>{"nothing*.h"});
  EXPECT_TRUE(r.clearRuntimeSave);
  EXPECT_FALSE(r.startedOnExecutable);
}

TEST(CommandLine, AnExecutableTakesTheRestAsArguments) {
  FakeFolder f;
  f.matches["prog.exe"] = {"C:\\W\\prog.exe"};
  f.matches["x.c"] = {"C:\\W\\x.c"};
  StartOptions o;
  auto r = SecondCommandLinePass("/w prog.exe x.c -v \"two words\"", o, f.Hooks());
  EXPECT_TRUE(r.startedOnExecutable);
  EXPECT_EQ(r.executable, "C:\\W\\prog.exe");
  // x.c has a match in the folder yet is not opened, because it comes after the executable. The
  // words are joined again with single blanks, and the quotes around "two words" are gone.
  EXPECT_EQ(r.debuggeeArguments, "x.c -v two words");
  EXPECT_EQ(f.opened, std::vector<std::string>{"C:\\W\\prog.exe"});
  EXPECT_FALSE(o.splash);
  EXPECT_FALSE(o.saveSettings);
}

}  // namespace
}  // namespace vexal
