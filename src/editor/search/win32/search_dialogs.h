// The find dialog ("Search", 1700), the replace dialog ("Search and replace", 3700) and the
// question before one replacement ("Replace", 3800).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "editor/search/search_session.h"

namespace vexal::search::win32 {

struct SearchDialogData {
  SearchSession* session = nullptr;
  std::vector<std::string> functions;  // the replace dialog's function list
  int function = -1;                   // the one chosen (replace dialog), -1 for none
};

// True on "&Search": the session then holds the text and flags chosen.
bool ShowFindDialog(HWND owner, SearchDialogData& data);
// True on "&Replace": the session holds the texts and flags, `data.function` the function.
bool ShowReplaceDialog(HWND owner, SearchDialogData& data);
// Asks about the selected match, keeping the box clear of the caret's line.
Confirmation AskReplace(HWND owner, HWND documentWindow);

}  // namespace vexal::search::win32
