// The kill buffer through the real clipboard: whole texts both ways, line ends converted, and
// the clipboard left alone when the kill buffer has nothing new.
#include <gtest/gtest.h>

#include "editor/win32/clipboard.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::win32 {
namespace {

class Clipboard : public ::testing::Test {
 protected:
  Clipboard() : editor(fs, prompt, clock) {}
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock;
  Editor editor;
};

TEST_F(Clipboard, KillBufferGoesOutWholeAndComesBack) {
  std::string kill;
  for (int i = 0; i < 7000; ++i) kill += "123456789\n";  // 70000 bytes, 77000 on the clipboard
  editor.killBuffer().Assign(kill);
  ASSERT_TRUE(CopyKillBufferOut(editor, nullptr));
  auto text = GetClipboardText(nullptr);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 77000u);
  EXPECT_EQ(text->substr(0, 11), "123456789\r\n");
  EXPECT_FALSE(CopyKillBufferOut(editor, nullptr));  // nothing new
  editor.killBuffer().Clear();
  ASSERT_TRUE(CopyKillBufferIn(editor, nullptr));
  EXPECT_EQ(editor.killBuffer().bytes(), kill);
}

TEST_F(Clipboard, TextFromOtherProgramsLosesItsCarriageReturns) {
  ASSERT_TRUE(SetClipboardText(nullptr, "one\r\ntwo"));
  ASSERT_TRUE(CopyKillBufferIn(editor, nullptr));
  EXPECT_EQ(editor.killBuffer().bytes(), "one\ntwo");
  EXPECT_FALSE(CopyKillBufferOut(editor, nullptr));  // the clipboard holds it already
  ASSERT_TRUE(SetClipboardText(nullptr, ""));
  EXPECT_FALSE(CopyKillBufferIn(editor, nullptr));  // an empty text leaves the kill buffer
  EXPECT_EQ(editor.killBuffer().bytes(), "one\ntwo");
}

}  // namespace
}  // namespace vexal::win32
