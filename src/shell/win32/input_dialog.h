// A small question with a line of text to answer (used to ask for a missing source folder).
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace vexal {
// Nothing when the user cancels.
std::optional<std::string> AskText(HWND owner, const std::string& title, const std::string& prompt,
                                   const std::string& initial = "");
}
