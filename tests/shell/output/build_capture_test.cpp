// Texts from programs run by the build: gathered into lines, long ones cut into pieces, the
// compiler driver's command shown without the driver.
#include <gtest/gtest.h>

#include <string>

#include "shell/output/build_capture.h"

namespace vexal::output {
namespace {

using Lines = std::vector<std::string>;

// Take returns the lines that are ready and keeps an unfinished rest in pending() for the next
// call. Neither CR nor LF ends up in the returned line.
TEST(BuildCapture, ShortTextWaitsForItsLineEnd) {
  BuildCapture capture;
  EXPECT_TRUE(capture.Take("main.c(12): warn").empty());
  EXPECT_EQ(capture.Take("ing: unused\r\n"), Lines{"main.c(12): warning: unused"});
  EXPECT_EQ(capture.pending(), "");
}

TEST(BuildCapture, LongTextWithoutLineEndGoesInPiecesOf150) {
  BuildCapture capture;
  const std::string text(700, 'x');
  // 700 characters make four pieces of 150 and a last one of 100. The short remainder goes out as
  // well and does not wait in pending().
  const Lines lines = capture.Take(text);
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), 150u);
  EXPECT_EQ(lines[4].size(), 100u);
  EXPECT_EQ(capture.pending(), "");
  EXPECT_TRUE(capture.Take(std::string(300, 'y')).empty()) << "300 characters still wait";
  // The 301st character passes the limit, and everything waiting leaves as 150, 150 and 1.
  EXPECT_EQ(capture.Take("y").size(), 3u);
}

TEST(BuildCapture, EveryCompleteLineOfOneTextReachesTheList) {
  BuildCapture capture;
  EXPECT_EQ(capture.Take("first\nsecond\nthi"), (Lines{"first", "second"}));
  EXPECT_EQ(capture.Take("rd\n"), Lines{"third"});
}

TEST(BuildCapture, CompilerCommandIsShownWithoutDriverAndCompileSwitch) {
  struct Case { const char* text; const char* shown; };
  // The driver is cut off only when a folder stands before its name, so the bare "ocm.exe" stays.
  // "-c" goes with it when it follows directly, while "-O2" is kept, and make.exe is another
  // program.
  for (const Case c : {Case{"C:\\ocm\\bin\\ocm.exe -c main.c\n", "main.c"},
                       Case{"C:\\ocm\\bin\\ocm.exe    -O2 main.c\n", "-O2 main.c"},
                       Case{"ocm.exe -c main.c\n", "ocm.exe -c main.c"},
                       Case{"C:\\ocm\\bin\\make.exe -c x\n", "C:\\ocm\\bin\\make.exe -c x"}}) {
    BuildCapture capture;
    EXPECT_EQ(capture.Take(c.text), Lines{c.shown}) << c.text;
  }
}

TEST(BuildCapture, BufferKeepsAtMost4000Characters) {
  BuildCapture capture;
  (void)capture.Take(std::string(5000, 'z'));
  // The text has no line end but is far beyond 300 characters, so it leaves in pieces within the
  // same call and nothing is left waiting.
  EXPECT_TRUE(capture.pending().empty());
}

}  // namespace
}  // namespace vexal::output
