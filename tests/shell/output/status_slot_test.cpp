// The status slot: the saved line status, the transient message that holds the slot for three
// further updates, progress after a prefix.
#include <gtest/gtest.h>

#include "shell/output/output_messages.h"
#include "shell/output/status_slot.h"

namespace vexal::output {
namespace {

// Update either returns what to draw or nothing when the text is dropped, so the caller draws only
// on a value. Line statuses are saved, and the other kinds cover them for a while without
// replacing the saved text. A transient message ends in one of two ways: through further updates,
// or through TimerFired. The draw also tells the caller when to start and stop the timer.
TEST(StatusSlot, LineStatusIsKeptAndRedrawnOnRequest) {
  StatusSlot slot;
  auto draw = slot.Update(StatusKind::Status, "Line 3 Col 1");
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->text, "Line 3 Col 1");
  EXPECT_EQ(draw->colour, kColourStatus);
  EXPECT_FALSE(draw->startTimer);
  draw = slot.Update(StatusKind::Plain, "Opening menu help");
  EXPECT_EQ(draw->text, "Opening menu help");
  EXPECT_EQ(slot.saved(), "Line 3 Col 1");
  // With an empty text the last argument decides: true brings back the saved line status, false
  // leaves the slot blank.
  draw = slot.Update(StatusKind::Plain, "", /*redrawSaved=*/true);
  EXPECT_EQ(draw->text, "Line 3 Col 1");
  draw = slot.Update(StatusKind::Plain, "", /*redrawSaved=*/false);
  EXPECT_EQ(draw->text, "");
}

TEST(StatusSlot, TransientHoldsTheSlotForThreeUpdatesAndTheFourthShows) {
  StatusSlot slot;
  (void)slot.Update(StatusKind::Status, "Line 1");
  auto draw = slot.Update(StatusKind::Transient, "12 lines written to x.txt");
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->colour, kColourTransient);
  EXPECT_TRUE(draw->startTimer);
  EXPECT_TRUE(slot.transientShowing());
  // Three updates are dropped whatever their kind, so a plain text and a progress text count like
  // a line status. The fourth is shown and also asks for the timer to be stopped.
  EXPECT_FALSE(slot.Update(StatusKind::Status, "Line 2"));
  EXPECT_FALSE(slot.Update(StatusKind::Plain, "menu"));
  EXPECT_FALSE(slot.Update(StatusKind::Progress, "file.c"));
  EXPECT_EQ(slot.saved(), "Line 1") << "a dropped line status does not even update the saved text";
  draw = slot.Update(StatusKind::Status, "Line 5");
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->text, "Line 5");
  EXPECT_TRUE(draw->stopTimer);
  EXPECT_FALSE(slot.transientShowing());
}

TEST(StatusSlot, TimerEndsTheTransientAndBringsBackTheSavedText) {
  StatusSlot slot;
  (void)slot.Update(StatusKind::Status, "Line 7");
  (void)slot.Update(StatusKind::Transient, "Nothing to print");
  const StatusDraw draw = slot.TimerFired();
  EXPECT_EQ(draw.text, "Line 7");
  EXPECT_EQ(draw.colour, kColourStatus);
  EXPECT_FALSE(slot.transientShowing());
  // Ending by the timer also ends the counting: the very next update is shown and not dropped.
  auto next = slot.Update(StatusKind::Status, "Line 8");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text, "Line 8");
}

TEST(StatusSlot, ProgressIsWrittenAfterThePrefixUntilItIsDropped) {
  StatusSlot slot;
  auto draw = slot.Update(StatusKind::Progress, "main.c");
  EXPECT_EQ(draw->text, "main.c");
  EXPECT_EQ(draw->colour, kColourProgress);
  (void)slot.TimerFired();
  slot.SetPrefix("Put all");
  draw = slot.Update(StatusKind::Progress, "main.c");
  // The prefix stays in the slot's state and is put before the progress text with " : " between
  // them.
  EXPECT_EQ(draw->text, "Put all : main.c");
  (void)slot.TimerFired();
  (void)slot.Update(StatusKind::Status, "Line 4");
  // Dropping the prefix returns a draw of the saved line status, and the progress text that
  // follows stands alone again.
  EXPECT_EQ(slot.DropPrefix().text, "Line 4");
  draw = slot.Update(StatusKind::Progress, "util.c");
  EXPECT_EQ(draw->text, "util.c");
}

}  // namespace
}  // namespace vexal::output
