// How every part of the program writes to the output window: fill a result list whose lines
// open something on a double click, append lines, show progress, status and transient texts.
// Each call sends one private message (output_messages.h) to the output window, so a worker
// thread may call them too (the call waits until the user-interface thread has handled it).
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/output/output_messages.h"

namespace vexal::output {

// Called with the window that holds the list (see ListHolder) when a line is double-clicked.
using DoubleClickHandler = void (*)(HWND listHolder);

// The output window; null before it is created. Set by the window itself.
HWND OutputWindow();
void SetOutputWindow(HWND window);

// The window that holds the list (the floating window while detached), and the list itself.
HWND ListHolder();
HWND ListWindow();

// Empties the list, registers `handler` (may be null) for double clicks with `tabId` as the
// current tab, and shows the list.
void BeginResultList(int tabId, DoubleClickHandler handler);
// Appends a line at the end and keeps the last line in view.
void AppendLine(std::string_view line);
void AppendLines(const std::vector<std::string>& lines);
void ShowList();
// Empties the list, forgets the handler, clears the status text and hides the list.
void ResetList();

void ShowTransient(std::string_view text);  // red, for 3 seconds
void ShowProgress(std::string_view text);   // navy, after the prefix
void SetProgressPrefix(std::string_view prefix);
void DropProgressPrefix();                  // also clears the slot
void ShowStatus(std::string_view text);     // plain, black
void ShowRunIndicator(bool running);        // "Running" or "Stopped"

// The line a double click chose: its index and text.
struct ListLine {
  int index = -1;
  std::string text;
};
std::optional<ListLine> SelectedLine(HWND listHolder);
std::vector<std::string> ListLines(HWND listHolder);

// What a click on a tab runs when the tab becomes current (typically: BeginResultList with the
// tab's id and the owner's handler, then the lines again). Registered once by the tab's owner.
void RegisterTabActivation(int tabId, std::function<void()> activation);
// Runs it; false when the tab has none.
bool ActivateTab(int tabId);

}  // namespace vexal::output
