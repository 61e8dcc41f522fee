// The pane's state (toggle, list height, detach) and geometry, and the tab rules.
#include <gtest/gtest.h>

#include "shell/output/output_messages.h"
#include "shell/output/output_pane.h"
#include "shell/output/output_tabs.h"

namespace vexal::output {
namespace {

// PaneState keeps whether the pane is shown, its list height and whether it is detached, and works
// out the docked rectangle from them. Start must come first, as it sets the height that Toggle
// uses. The free functions only compute rectangles from the metrics and a client size, and
// OutputTabs tracks the current tab apart from all geometry.
const PaneMetrics kMetrics{3};  // strip 21, buttons 15

TEST(PaneState, StoredHeightIsLoweredToThreeQuartersOfTheClient) {
  struct Case { int stored, client, expected; };
  // The quarter is rounded down before it is multiplied: 802 / 4 * 3 is 200 * 3 = 600, so 601 is
  // lowered, where 802 * 3 / 4 would have let it stand. Zero and negative heights become 0, which
  // means not chosen yet.
  for (const Case c : {Case{900, 800, 600}, Case{600, 801, 600}, Case{601, 802, 600}, Case{200, 800, 200},
                       Case{0, 800, 0}, Case{-5, 800, 0}}) {
    PaneState state;
    state.Start(c.stored, c.client);
    EXPECT_EQ(state.listHeight(), c.expected) << c.stored << " in " << c.client;
    EXPECT_FALSE(state.shown());
  }
}

TEST(PaneState, ToggleShowsAtTheListHeightAndHidesToTheStrip) {
  PaneState state;
  state.Start(0, 800);
  Rect r = state.Toggle(kMetrics, 1000, 800);
  EXPECT_TRUE(state.shown());
  EXPECT_EQ(state.listHeight(), 200) << "an unchosen height becomes a quarter of the client";
  // The pane hangs from the bottom edge: 800 - 200 = 600 when shown, and 800 - 21 = 779 when only
  // the strip is left.
  EXPECT_EQ(r, (Rect{0, 600, 1000, 200}));
  EXPECT_EQ(state.bits(), kStateShown);
  r = state.Toggle(kMetrics, 1000, 800);
  EXPECT_FALSE(state.shown());
  EXPECT_EQ(r, (Rect{0, 779, 1000, 21}));
  EXPECT_EQ(state.listHeight(), 200) << "the height survives hiding";
}

TEST(PaneState, DetachedPaneIsOnlyTheStrip) {
  PaneState state;
  state.Start(300, 800);
  state.SetDetached(true);
  EXPECT_EQ(state.bits(), kStateDetached);
  // The height of 300 is ignored here, because the list is no longer in the docked pane.
  EXPECT_EQ(state.PaneRect(kMetrics, 500, 800).height, kMetrics.stripHeight());
}

TEST(PaneGeometry, StripPartsFollowEachOther) {
  const StripLayout layout = LayOutStrip(kMetrics, 1000, 221, 16, {30, 40});
  // The strip starts at 221 - 21 = 200, and the list ends there: 3 + 197.
  EXPECT_EQ(layout.list, (Rect{6, 3, 988, 197}));
  EXPECT_EQ(layout.toggle, (Rect{3, 221 - 21 + 3 + 1, 16, 14}));
  ASSERT_EQ(layout.tabs.size(), 2u);
  // A tab is 6 wider than its text and starts where the part before it ends: 3 + 16 = 19, 19 + 36
  // = 55, 55 + 46 = 101.
  EXPECT_EQ(layout.tabs[0], (Rect{19, 204, 36, 14}));
  EXPECT_EQ(layout.tabs[1], (Rect{55, 204, 46, 14}));
  EXPECT_EQ(layout.runX, 101 + 6);
  EXPECT_EQ(layout.status.y, 203);
  EXPECT_EQ(layout.status.y + layout.status.height, 218);
  EXPECT_EQ(layout.status.x + layout.status.width, 1000 - 9);
}

TEST(PaneGeometry, DragIsRefusedNearTheTopQuarterAndTheBottomStrips) {
  // h 800: allowed strictly between 200 and 800 - 42 = 758.
  EXPECT_FALSE(DragAllowed(kMetrics, 800, 200));
  EXPECT_TRUE(DragAllowed(kMetrics, 800, 201));
  EXPECT_TRUE(DragAllowed(kMetrics, 800, 757));
  EXPECT_FALSE(DragAllowed(kMetrics, 800, 758));
  EXPECT_FALSE(DragAllowed(kMetrics, 800, 10));
}

TEST(PaneGeometry, FloatingWindowCoversTheBottomQuarter) {
  // The quarter is 200 high, less the 21 of the strip, so the window ends at 779, where the docked
  // strip begins.
  EXPECT_EQ(FloatingRect(kMetrics, 1000, 800), (Rect{0, 600, 1000, 179}));
}

TEST(OutputTabs, ClickingTheCurrentTabOnlyShowsTheList) {
  OutputTabs tabs;
  EXPECT_EQ(tabs.CurrentLabel(), "");
  EXPECT_EQ(tabs.Click(kTabBuild), TabClick::Activate);
  EXPECT_EQ(tabs.CurrentLabel(), "build");
  EXPECT_EQ(tabs.Click(kTabBuild), TabClick::ShowList);
  EXPECT_EQ(tabs.Click(kTabSearch), TabClick::Activate);
  EXPECT_EQ(tabs.current(), kTabSearch);
}

TEST(OutputTabs, DebugSetReplacesTheNormalSetAndComesBack) {
  OutputTabs tabs;
  ASSERT_EQ(tabs.set().size(), 2u);
  EXPECT_TRUE(tabs.SwitchToDebug());
  // The result tells whether the set changed, so a second switch to the same set reports false.
  EXPECT_FALSE(tabs.SwitchToDebug()) << "already current";
  ASSERT_EQ(tabs.set().size(), 5u);
  EXPECT_EQ(tabs.set()[2].label, "stack");
  EXPECT_EQ(tabs.set()[2].id, kTabStack);
  tabs.SetCurrent(kTabLocals);
  EXPECT_EQ(tabs.CurrentLabel(), "locals");
  EXPECT_TRUE(tabs.SwitchToNormal());
  // The current tab is looked up in the set in use, so one that belongs to the other set has no
  // label.
  EXPECT_EQ(tabs.CurrentLabel(), "") << "a debug tab is not in the normal set";
  EXPECT_FALSE(tabs.SwitchToNormal());
}

}  // namespace
}  // namespace vexal::output
