// The log itself: windows, the ring, documents that are reloaded or closed, replace-all groups,
// keyboard macros and completion, and the message number 10000.
#include "undo_fixture.h"

namespace vexal::testing {
namespace {

// Checks what the log keeps, drops and reports rather than how single edits are reversed. Records
// from several windows share one log, and Undo picks by the window it is called for. The tests
// fill that log past its capacity, remove a document or window, or group many replacements into
// one undo step, then compare the log's size, the returned outcome, the text or the error
// messages.
class UndoLogTest : public UndoFixture {};

TEST_F(UndoLogTest, UndoActsOnTheActiveWindowOnly) {
  Document& a = Open("A.C", "aaa\n", 1);
  EditView& viewA = editor.view();
  Dot(1, 3);
  Type("1");
  Open("B.C", "bbb\n", 2);
  EditView& viewB = editor.view();
  Dot(1, 3);
  Type("2");
  editor.MakeViewCurrent(viewA);
  EXPECT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(a.Text(), "aaa");
  // B's record is still in the log, but an Undo for A may not touch it.
  EXPECT_EQ(Undo(), UndoOutcome::Nothing);
  // B keeps its record.
  editor.MakeViewCurrent(viewB);
  EXPECT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "bbb");
}

TEST_F(UndoLogTest, AJumpFromAnotherWindowIsTakenBackThere) {
  Open("A.C", "aaa\nbbb\n", 1);
  EditView& viewA = editor.view();
  Open("B.C", "ccc\n", 2);
  EditView& viewB = editor.view();
  editor.MakeViewCurrent(viewA);
  Dot(2, 1);
  Message(kUndoCommand, kCommandSearchDefinition);
  log.RememberAndRecord(editor);
  editor.MakeViewCurrent(viewB);
  std::uintptr_t activated = 0;
  // Window 2 recorded nothing itself, so its Undo reaches the search recorded in window 1 and
  // passes token 1 to this callback. The outcome is then Activated rather than Undone, with A's
  // view current.
  log.activateWindow = [&](std::uintptr_t w) {
    activated = w;
    editor.MakeViewCurrent(viewA);
    return true;
  };
  Dot(1, 0);
  EXPECT_EQ(log.Undo(editor, 2), UndoOutcome::Activated);
  EXPECT_EQ(activated, 1u);
  EXPECT_EQ(&editor.view(), &viewA);
  EXPECT_EQ(DotAt(), std::make_pair(2u, 1u));
}

TEST_F(UndoLogTest, AFullRingDropsItsOldestRecord) {
  Open("A.C", "\n");
  Dot(1, 0);
  Type(std::string(300, 'x'));
  EXPECT_EQ(log.size(), kUndoRingSize);
  for (std::size_t i = 0; i < kUndoRingSize; ++i) EXPECT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Undo(), UndoOutcome::Nothing);
  // 300 records in a ring of 255 lose the oldest 45, so the first 45 characters can no longer be
  // undone.
  EXPECT_EQ(Text(), std::string(45, 'x'));
}

TEST_F(UndoLogTest, RecordsGoWithReloadedDocumentsAndClosedWindows) {
  Document& a = Open("A.C", "aaa\n", 1);
  Dot(1, 0);
  Type("xy");
  fs.Put("A.C", "new\n");
  // Queued ahead because the answer is needed while Reload() runs.
  prompt.Queue(Answer::Yes);  // discard the changes
  ASSERT_TRUE(editor.Reload(a));
  EXPECT_EQ(log.size(), 0u);
  Dot(1, 0);
  Type("z");
  Open("B.C", "bbb\n", 2);
  Dot(1, 0);
  Type("q");
  log.DropWindow(2);
  EXPECT_EQ(log.size(), 1u);
  // The document freed with its last window takes its records along.
  EditView* viewB = &editor.view();
  Document& b = editor.document();
  Type("r");
  // The view is left before it is deleted, and deleted before its document is freed, so that
  // neither is in use when it goes.
  editor.MakeViewCurrent(editor.hiddenView());
  editor.DeleteView(*viewB);
  editor.FreeDocument(b);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(log.records().front().document, &a);
}

TEST_F(UndoLogTest, LiteralReplaceAllIsUndoneExactly) {
  Open("A.C", "a.b.c.d\nxxyxx\n");
  EXPECT_EQ(ReplaceAll(".", "::", false), 3);
  EXPECT_EQ(ReplaceAll("xx", "z", false), 2);
  EXPECT_EQ(Text(), "a::b::c::d\nzyz");
  Undo();
  EXPECT_EQ(Text(), "a::b::c::d\nxxyxx");
  Undo();
  EXPECT_EQ(Text(), "a.b.c.d\nxxyxx");
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(UndoLogTest, PatternReplaceAllIsUndoneExactly) {
  Open("A.C", "int a; int b;\nint c;\n");
  // An empty string makes Type() loop over nothing, so this adds no record.
  Type("");
  EXPECT_EQ(ReplaceAll("int", "long int", true), 3);
  Undo();
  EXPECT_EQ(Text(), "int a; int b;\nint c;");
  // An end record without its replacements.
  Message(kUndoCommand, 1000);
  log.RecordPatternEnd(editor);
  EXPECT_EQ(Undo(), UndoOutcome::Failed);
  ASSERT_FALSE(prompt.errors.empty());
  EXPECT_EQ(prompt.errors.back(), "Undo: internal error");
}

TEST_F(UndoLogTest, AGroupLargerThanTheRingIsUndoneAsFarAsItGoes) {
  Open("A.C", std::string(300, 'a') + "\n");
  EXPECT_EQ(ReplaceAll("a", "b", false), 300);
  EXPECT_EQ(Undo(), UndoOutcome::Partial);
  // The replacements ran from left to right, so the 45 dropped records are the first ones and
  // their "b" stays.
  EXPECT_EQ(Text(), std::string(45, 'b') + std::string(255, 'a'));
  EXPECT_EQ(prompt.errors.back(), "Undo: only the last 255 replacements could be undone");
}

TEST_F(UndoLogTest, MacroInsertionsAndCompletion) {
  Open("A.C", "abc\n");
  Dot(1, 1);
  Message(kUndoCommand, kCommandInsertedText);
  // Taken before the insertion moves the dot; the 4 passed below counts the line end as one.
  const UndoPosition at = UndoLog::PositionOfDot(editor);
  editor.InsertText("XY\nZ");
  log.RecordInsertion(editor, at, 4);
  Message(kUndoCommand, kCommandCompletion);
  log.RememberPosition(editor);
  editor.InsertText("tion");
  log.RecordCompletion(editor, "tion");
  EXPECT_EQ(Text(), "aXY\nZtionbc");
  Undo();
  EXPECT_EQ(Text(), "aXY\nZbc");
  Undo();
  EXPECT_EQ(Text(), "abc");
}

TEST_F(UndoLogTest, MessageNumber10000IsReportedAndStillRecorded) {
  Open("A.C", "abc\n");
  Message(10000, 0);
  log.RememberAndRecord(editor);
  EXPECT_EQ(log.size(), 1u);
  ASSERT_EQ(prompt.errors.size(), 1u);
  EXPECT_EQ(prompt.errors[0], "Registering 10000");
}

TEST_F(UndoLogTest, ClicksAndScrollsReturnTheDot) {
  Open("A.C", "abc\ndef\n");
  Dot(1, 2);
  // Each Undo puts the dot back at (1,2), which is also where the next code needs it to start.
  for (std::uint32_t code : {kUndoLeftClick, kUndoRightClick, kUndoVScroll}) {
    Message(code, 0);
    log.RememberAndRecord(editor);
    Dot(2, 1);
    Undo();
    EXPECT_EQ(DotAt(), std::make_pair(1u, 2u)) << code;
  }
}

}  // namespace
}  // namespace vexal::testing
