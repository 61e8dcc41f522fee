// "Save to file": the header and CR LF lines, nothing for an empty list, a failed write that
// keeps the old file and says so.
#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "shell/output/output_file.h"

namespace vexal::output {
namespace {

// FormatOutputFile turns a tab name, a time and the lines into the file's text, and SaveOutputList
// writes that text through the file system it is given. The outcome carries both a flag and the
// message for the user. The exact bytes are spelled out once, for the formatter; the saving test
// compares the stored file with the formatter's result.
const std::vector<std::string> kLines{"main.c(3): error: x undeclared", "\tsecond\tline"};
// The time ends in a newline, as the text from ctime does; the header must drop it and end in CR
// LF.
constexpr const char* kTime = "Fri Dec 18 19:42:15 2026\n";

TEST(OutputFile, HeaderNamesTheTabAndTimeAndLinesEndInCrLf) {
  EXPECT_EQ(FormatOutputFile("build", kTime, kLines),
            "Vexal output window build: Fri Dec 18 19:42:15 2026\r\n"
            "main.c(3): error: x undeclared\r\n"
            "\tsecond\tline\r\n");
  // An empty list still formats to a header, so refusing to save one is up to SaveOutputList.
  EXPECT_EQ(FormatOutputFile("", kTime, {}), "Vexal output window : Fri Dec 18 19:42:15 2026\r\n");
}

TEST(OutputFile, SavingWritesTheFileAndCountsTheLines) {
  MemoryFileSystem files;
  const SaveOutcome outcome = SaveOutputList(files, "C:\\out\\list.txt", "search", kTime, kLines);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "2 lines written to C:\\out\\list.txt");
  EXPECT_EQ(files.Get("C:\\out\\list.txt"), FormatOutputFile("search", kTime, kLines));
}

TEST(OutputFile, EmptyListWritesNoFile) {
  MemoryFileSystem files;
  const SaveOutcome outcome = SaveOutputList(files, "C:\\out\\list.txt", "build", kTime, {});
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, "Nothing to print");
  EXPECT_TRUE(files.Paths().empty());
}

TEST(OutputFile, FailedWriteKeepsTheOldFileWholeAndSaysWhatFailed) {
  MemoryFileSystem files;
  files.Put("C:\\out\\list.txt", "the old list\r\n");
  // Makes the write fail with an old file already in place.
  files.failWriteAfter = 0;
  const SaveOutcome outcome = SaveOutputList(files, "C:\\out\\list.txt", "build", kTime, kLines);
  EXPECT_FALSE(outcome.saved);
  // Looks for a part of the message only, so more detail may stand around it.
  EXPECT_NE(outcome.message.find("Impossible to open C:\\out\\list.txt for writing!"), std::string::npos)
      << outcome.message;
  EXPECT_EQ(files.Get("C:\\out\\list.txt"), "the old list\r\n");
}

}  // namespace
}  // namespace vexal::output
