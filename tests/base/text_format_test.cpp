// The one formatter of the program's texts, and the names of the numbered texts.
#include "base/text_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/message_table.h"

namespace vexal {
namespace {

TEST(FormatText, FillsPlaceholdersInOrder) {
  struct Case {
    const char* pattern;
    std::string expected;
    std::string got;
  } cases[] = {
      {"File %s not found!", "File A.C not found!", FormatText("File %s not found!", "A.C")},
      {"Modify %s -> %s?", "Modify Ctrl+A -> F2?", FormatText("Modify %s -> %s?", "Ctrl+A", "F2")},
      {"%s: too many } at line %d", "X.C: too many } at line 12", FormatText("%s: too many } at line %d", "X.C", 12)},
      {"%d.%d.%d", "2026.12.18", FormatText("%d.%d.%d", 2026, 12, 18)},
      {"%u and %ld and %lu and %i", "1 and -2 and 3 and 4", FormatText("%u and %ld and %lu and %i", 1u, -2L, 3UL, 4)},
      // A placeholder without an argument stays; extra arguments are dropped.
      {"Modify %s -> %s?", "Modify A -> %s?", FormatText("Modify %s -> %s?", "A")},
      {"no placeholder", "no placeholder", FormatText("no placeholder", "x", 1)},
      // Other percent signs are copied, a trailing one too.
      {"100%% %x %", "100%% %x %", FormatText("100%% %x %", "unused")},
      // An argument holding a placeholder is not filled again.
      {"%s then %s", "%s then B", FormatText("%s then %s", "%s", "B")},
      {"", "", FormatText("", "x")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.pattern;
}

TEST(FormatText, MessagesByNumberAndName) {
  EXPECT_EQ(FormatMessageText(msg::kFileNotFound, "C:\\A.C"), "File C:\\A.C not found!");
  EXPECT_EQ(FormatMessageText(msg::kLinesTruncated, "A.C", 3), "A.C:\n3 lines longuer than 500 characters were truncated");
  EXPECT_EQ(FormatMessageText(msg::kExecuteTool, {"MAKE.EXE", "-f x"}), "Execute MAKE.EXE -f x.");
  EXPECT_EQ(FormatMessageText(65000, "x"), "");
}

// Every name of message_numbers.h stands for a record of the table, so a mistyped number
// cannot name an empty text. The header is read from the source tree (the
// native build; the Windows build sees the same table).
TEST(MessageNumbers, EveryNameHasItsText) {
#ifdef _WIN32
  GTEST_SKIP() << "read from the source tree natively";
#endif
  const std::filesystem::path header =
      std::filesystem::path(VEXAL_TEST_DATA).parent_path().parent_path() / "src" / "base" / "message_numbers.h";
  std::ifstream in(header);
  ASSERT_TRUE(in) << header << " not found";
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  const std::regex name(R"(inline constexpr int (k\w+) = (\d+);)");
  int names = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
    if ((*it)[1] == "kMenuHelpOffset") continue;
    EXPECT_TRUE(MessageTable::Has(std::stoi((*it)[2]))) << (*it)[1];
    ++names;
  }
  EXPECT_GT(names, 80);
}

}  // namespace
}  // namespace vexal
