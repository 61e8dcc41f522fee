// The output window's numbers: the private messages it handles (8024 to 8049), its control
// ids, the tab ids of its two tab sets and the colours of its texts. Portable, so that the core
// of every subsystem can name them; the Win32 helpers in win32/output_client.h send them.
#pragma once
#include <cstdint>

namespace vexal::output {

// Private messages to the output window.
inline constexpr unsigned kMsgShowList = 8024;          // show the list (nothing while detached)
inline constexpr unsigned kMsgClearAndShow = 8025;      // empty the list, then as kMsgShowList
inline constexpr unsigned kMsgSetHandler = 8026;        // wParam tab id, lParam handler; 0,0: clear
inline constexpr unsigned kMsgStatus = 8028;            // lParam text: the line status (kept)
inline constexpr unsigned kMsgFrameLayout = 8029;       // to the frame: lay out again
inline constexpr unsigned kMsgDebugTabs = 8030;         // switch to the debug tab set
inline constexpr unsigned kMsgDebugEnded = 8032;        // back to the normal tab set
inline constexpr unsigned kMsgCurrentTab = 8033;        // returns the current tab id
inline constexpr unsigned kMsgSetFont = 8034;           // wParam font
inline constexpr unsigned kMsgDock = 8035;              // wParam show (from the floating window)
inline constexpr unsigned kMsgListHolder = 8036;        // returns the window holding the list
inline constexpr unsigned kMsgPlainStatus = 8037;       // wParam, lParam text
inline constexpr unsigned kMsgTransient = 8038;         // lParam text, red, for 3 seconds
inline constexpr unsigned kMsgProgress = 8039;          // lParam text, navy, after the prefix
inline constexpr unsigned kMsgDropPrefix = 8040;
inline constexpr unsigned kMsgSetPrefix = 8041;         // lParam text
inline constexpr unsigned kMsgSaveToFile = 8042;
inline constexpr unsigned kMsgListFont = 8044;          // returns the font the list should use
inline constexpr unsigned kMsgRunStopped = 8046;
inline constexpr unsigned kMsgRunRunning = 8047;
inline constexpr unsigned kMsgListFocus = 8049;         // posted: the list took the focus
inline constexpr unsigned kMsgBuildText = 26024;        // text in the shared block from a build tool

// Extensions of this program beyond the fixed set (inside the window's own range).
inline constexpr unsigned kMsgAppendLine = 8043;        // lParam text, wParam one of kAppend...
inline constexpr unsigned kAppendAndShowEnd = 0;        //   append, keep the last line in view
inline constexpr unsigned kAppendOnly = 1;              //   append (a batch; the end shows after it)
inline constexpr unsigned kShowEnd = 2;                 //   no text: bring the last line into view
inline constexpr unsigned kMsgCopyList = 8045;          // copy the list (or the selection) to the clipboard
inline constexpr unsigned kMsgToggle = 8048;            // toggle the list (as the toggle button)

// Controls.
inline constexpr int kListId = 4801;
inline constexpr int kToggleButtonId = 5000;
inline constexpr int kFloatingDialogId = 18700;

// Tab ids (they are the commands that fill the tab again).
inline constexpr int kTabBuild = 1156;
inline constexpr int kTabSearch = 1150;
inline constexpr int kTabAuto = 10008;
inline constexpr int kTabLocals = 10003;
inline constexpr int kTabStack = 10002;
inline constexpr int kTabEvents = 10004;

// State bits.
inline constexpr unsigned kStateShown = 1;
inline constexpr unsigned kStateDetached = 2;

// Colours (0x00BBGGRR).
inline constexpr std::uint32_t kColourStatus = 0x000000;
inline constexpr std::uint32_t kColourTransient = 0x0000FF;
inline constexpr std::uint32_t kColourProgress = 0x800000;
inline constexpr std::uint32_t kColourStopped = 0x0000C0;
inline constexpr std::uint32_t kColourRunning = 0xFF0000;
inline constexpr std::uint32_t kColourCurrentTab = 0xFF0000;

// Timers of the pane.
inline constexpr unsigned kTimerTransient = 25;
inline constexpr unsigned kTransientMs = 3000;
inline constexpr unsigned kTimerResize = 35;
inline constexpr unsigned kResizeHoldMs = 300;
inline constexpr unsigned kTimerHot = 10500;
inline constexpr unsigned kHotMs = 200;

}  // namespace vexal::output
