// The kill buffer and the Windows clipboard: text goes out as CF_TEXT with CR LF line ends when
// the application is deactivated (and by the clipboard commands), and comes back in when it is
// activated. The conversions themselves are portable (editor/text/kill_buffer.h).
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "editor/text/editor.h"

namespace vexal::win32 {

// Puts text on the clipboard as CF_TEXT, whole and zero-terminated. False when the clipboard
// could not be opened or memory ran out.
bool SetClipboardText(HWND owner, std::string_view text);
// The clipboard's CF_TEXT, or nothing when it holds none.
std::optional<std::string> GetClipboardText(HWND owner);

// Copies the kill buffer out when it changed since it last went out; true when written.
bool CopyKillBufferOut(Editor& editor, HWND owner);
// Takes clipboard text with at least one character into the kill buffer; true when taken.
bool CopyKillBufferIn(Editor& editor, HWND owner);

}  // namespace vexal::win32
