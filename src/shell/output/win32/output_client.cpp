// The helpers other parts use to write to the output window (see output_client.h).
#include "shell/output/win32/output_client.h"

#include <map>

namespace vexal::output {

namespace {

// Turns plain function calls into messages to the one registered output window, and reads lines
// back from its list box. Until SetOutputWindow has been called, the writing helpers do nothing
// and the reading ones return empty results. Tab activations are kept apart from the window, in a
// map by tab id, so they can be registered before it exists.
HWND g_output = nullptr;

// The map is built on first use, so a registration made during static initialisation elsewhere
// still finds it ready.
std::map<int, std::function<void()>>& Activations() {
  static std::map<int, std::function<void()>> activations;
  return activations;
}

void SendText(unsigned message, WPARAM wp, std::string_view text) {
  if (!g_output) return;
  // A string_view need not end in a zero, so the text is copied. The copy lives long enough
  // because SendMessageA returns after the message has been handled.
  const std::string copy(text);
  SendMessageA(g_output, message, wp, reinterpret_cast<LPARAM>(copy.c_str()));
}

}  // namespace

HWND OutputWindow() { return g_output; }
void SetOutputWindow(HWND window) { g_output = window; }

// Asking also makes the window draw lines it was holding back, so the list is up to date when the
// caller gets it.
HWND ListHolder() {
  if (!g_output) return nullptr;
  return reinterpret_cast<HWND>(SendMessageA(g_output, kMsgListHolder, 0, 0));
}

HWND ListWindow() {
  HWND holder = ListHolder();
  return holder ? GetDlgItem(holder, kListId) : nullptr;
}

void BeginResultList(int tabId, DoubleClickHandler handler) {
  if (!g_output) return;
  // The handler and tab go first, so the list is already tied to its new owner when it is emptied
  // and shown.
  SendMessageA(g_output, kMsgSetHandler, static_cast<WPARAM>(tabId), reinterpret_cast<LPARAM>(handler));
  SendMessageA(g_output, kMsgClearAndShow, 0, 0);
}

void AppendLine(std::string_view line) { SendText(kMsgAppendLine, 0, line); }

void AppendLines(const std::vector<std::string>& lines) {
  HWND list = ListWindow();
  if (!list) return;
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  // kAppendOnly leaves the window's own redraw timer out of it, since redrawing is switched off
  // here for the whole batch. The closing kShowEnd repaints and scrolls once.
  for (const std::string& line : lines) SendText(kMsgAppendLine, kAppendOnly, line);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  SendText(kMsgAppendLine, kShowEnd, {});
}

void ShowList() {
  if (g_output) SendMessageA(g_output, kMsgShowList, 0, 0);
}

void ResetList() {
  if (g_output) SendMessageA(g_output, kMsgSetHandler, 0, 0);
}

void ShowTransient(std::string_view text) { SendText(kMsgTransient, 0, text); }
void ShowProgress(std::string_view text) { SendText(kMsgProgress, 0, text); }
void SetProgressPrefix(std::string_view prefix) { SendText(kMsgSetPrefix, 0, prefix); }
void DropProgressPrefix() {
  if (g_output) SendMessageA(g_output, kMsgDropPrefix, 0, 0);
}
// The zero wParam means an empty text blanks the slot instead of bringing back the saved status.
void ShowStatus(std::string_view text) { SendText(kMsgPlainStatus, 0, text); }
void ShowRunIndicator(bool running) {
  if (g_output) SendMessageA(g_output, running ? kMsgRunRunning : kMsgRunStopped, 0, 0);
}

std::optional<ListLine> SelectedLine(HWND listHolder) {
  HWND list = listHolder ? GetDlgItem(listHolder, kListId) : nullptr;
  if (!list) return std::nullopt;
  const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return std::nullopt;
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return std::nullopt;
  // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes, hence one extra byte,
  // trimmed off again below.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return ListLine{static_cast<int>(index), std::move(text)};
}

std::vector<std::string> ListLines(HWND listHolder) {
  std::vector<std::string> lines;
  HWND list = listHolder ? GetDlgItem(listHolder, kListId) : nullptr;
  if (!list) return lines;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  if (count == LB_ERR) return lines;
  lines.reserve(static_cast<std::size_t>(count));
  std::string buffer;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // A failure midway ends the loop, and the lines read so far are returned.
    if (length == LB_ERR) break;
    buffer.assign(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<std::size_t>(length));
    lines.push_back(buffer);
  }
  return lines;
}

void RegisterTabActivation(int tabId, std::function<void()> activation) { Activations()[tabId] = std::move(activation); }

bool ActivateTab(int tabId) {
  auto it = Activations().find(tabId);
  // An empty function counts as no activation, because calling it would throw.
  if (it == Activations().end() || !it->second) return false;
  it->second();
  return true;
}

}  // namespace vexal::output
