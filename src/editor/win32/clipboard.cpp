// The clipboard calls; see clipboard.h.
#include "editor/win32/clipboard.h"

#include <cstring>

namespace vexal::win32 {

namespace {
// Opening fails while another program holds the clipboard; it usually lets go at once.
bool OpenWithRetry(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}
}  // namespace

bool SetClipboardText(HWND owner, std::string_view text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, text.size() + 1);
  if (!block) return false;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(p, text.data(), text.size());
  GlobalUnlock(block);
  if (!OpenWithRetry(owner)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool ok = SetClipboardData(CF_TEXT, block) != nullptr;
  CloseClipboard();
  if (!ok) GlobalFree(block);  // the clipboard owns the block only when it took it
  return ok;
}

std::optional<std::string> GetClipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenWithRetry(owner)) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      // The block may be larger than the text: the text ends at its zero.
      const SIZE_T room = GlobalSize(data);
      text.emplace(p, strnlen(p, room));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool CopyKillBufferOut(Editor& editor, HWND owner) {
  auto text = editor.ClipboardTextToCopyOut();
  if (!text) return false;
  if (!SetClipboardText(owner, *text)) {
    editor.ClipboardCopyOutFailed();  // try again next time
    return false;
  }
  return true;
}

bool CopyKillBufferIn(Editor& editor, HWND owner) {
  auto text = GetClipboardText(owner);
  if (!text || text->empty()) return false;
  editor.CopyClipboardTextIn(*text);
  return true;
}

}  // namespace vexal::win32
