// The document window's input handlers, on the portable input layer (editor/input) and the
// command-key table (shell/commands). The undo log hears of every action through the recorder.
#include "shell/win32/document_input.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "editor/input/bookmarks.h"
#include "editor/input/c_indent.h"
#include "editor/input/editor_input.h"
#include "editor/input/mouse_selection.h"
#include "editor/input/words.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "editor/view/win32/view_window.h"
#include "shell/commands/command_keys.h"
#include "base/message_table.h"
#include "shell/win32/app_record.h"
#include "shell/win32/command_keys_win32.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal {

namespace {

// InputTimer compares against this id, so other timers on the window are ignored.
constexpr UINT_PTR kAutoScrollTimer = 7301;

// Mouse coordinates are signed: a drag above or left of the window gives negative values.
int SignedX(LPARAM lp) { return static_cast<short>(LOWORD(lp)); }
// For example, 0xFFFB reads as -5, where HIWORD alone would give 65531.
int SignedY(LPARAM lp) { return static_cast<short>(HIWORD(lp)); }

// Tells the program's undo log what the input layer is about to do.
class UndoRecorder final : public InputRecorder {
 public:
  // The input layer knows no windows, so the current view's window is added here; the view must
  // already be current when this is called.
  void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra) override {
    TheUndoLog().SetMessage({TheEditor().view().window, code, parameter, extra});
  }
  void RememberPosition() override { TheUndoLog().RememberPosition(TheEditor()); }
  void Record() override { TheUndoLog().Record(TheEditor()); }
  void TakeBack() override { TheUndoLog().TakeBack(); }
  void RecordOverwritten(char c) override { TheUndoLog().RecordOverwritten(TheEditor(), c); }
  void RecordInsertion(const InputPosition& at, std::uint32_t length) override {
    TheUndoLog().RecordInsertion(TheEditor(), UndoPosition{at.line, at.column, at.offset}, length);
  }
  void RecordCompletion(const std::string& inserted) override { TheUndoLog().RecordCompletion(TheEditor(), inserted); }
  void NoteAutoIndent(std::uint32_t n) override { TheUndoLog().NoteAutoIndent(n); }
  void NoteOutdent(const std::string& removed, std::uint32_t offset) override {
    TheUndoLog().NoteOutdent(removed, offset);
  }
};

// Built at first use, so it exists whenever TheInput and TheMouse take a reference to it, whatever
// the order of static initialization.
UndoRecorder& TheUndoRecorder() {
  static UndoRecorder recorder;
  return recorder;
}

// A command ran while Alt was held (Alt+BkSp through the accelerators): the release of Alt must
// not then open the menu bar as if Alt had been pressed alone.
bool commandUnderAlt = false;

// True when the window has a view and that view is now the current one; the handlers that act
// through TheEditor() check it first.
bool Current(HWND window) { return ViewOfWindow(window) && MakeViewCurrent(window); }

KeyState Modifiers() {
  KeyState s;
  // The high bit of GetKeyState means the key is down, which makes the SHORT negative. The state
  // is that of the message being handled, not of the present instant.
  s.ctrl = GetKeyState(VK_CONTROL) < 0;
  s.shift = GetKeyState(VK_SHIFT) < 0;
  s.alt = GetKeyState(VK_MENU) < 0;
  return s;
}

// Kept at 1 or more: CreateCaret takes 0 to mean the system's border size, and the mouse geometry
// is built from these values as well.
int LineHeight() { return std::max(App().lineHeight, 1); }
int CharWidth() { return std::max(App().charWidth, 1); }

// Gathered anew for each use, so a changed font, setting or debugging state shows at the next
// update. The settings pointer stays owned by the application record.
win32::ViewEnvironment Environment() {
  AppRecord& app = App();
  win32::ViewEnvironment env;
  env.tools = {app.editorFont, app.breakpointBitmap, app.currentLineBitmap};
  env.settings = app.settings.get();
  env.debugging = app.debugging;
  return env;
}

void MakeCaret(HWND window, EditView& view) {
  // With 8-pixel characters the caret is 8 wide in overwrite mode and 8 / 3 = 2 in insert mode;
  // the lower bound keeps narrow fonts from rounding down to 0.
  const int width = (view.redraw & kOverwriteMode) ? CharWidth() : std::max(CharWidth() / 3, 1);
  // A caret's size is fixed when it is created, so a change of mode needs a new one, which stays
  // hidden until ShowCaret.
  DestroyCaret();
  CreateCaret(window, nullptr, width, LineHeight());
  ShowCaret(window);
}

// One selection state for all document windows; it has to persist between messages, since a drag
// is a press, many moves and a release.
MouseSelection& TheMouse() {
  static MouseSelection mouse(TheEditor(), TheInput(), TheUndoRecorder());
  return mouse;
}

MouseGeometry Geometry(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  MouseGeometry g;
  g.charWidth = CharWidth();
  g.lineHeight = LineHeight();
  g.clientWidth = client.right;
  g.clientHeight = client.bottom;
  g.textColumns = App().textColumns;
  // Measured on the current view, not on the window passed in, so callers make the window's view
  // current first.
  g.textLeft = win32::TextLeftOf(TheEditor().view(), Environment());
  return g;
}

// Does what the mouse's decision asks of the window.
void CarryOut(HWND window, const MouseReply& reply) {
  if (reply.capture) SetCapture(window);
  // Windows sends WM_CAPTURECHANGED from inside this call, so InputFocusLost and a nested CarryOut
  // run before it returns; the reply in hand is not affected.
  if (reply.releaseCapture) ReleaseCapture();
  // Ticks every 25 ms, because a pointer held still outside the window sends no moves of its own
  // to keep the scrolling going.
  if (reply.startTimer) SetTimer(window, kAutoScrollTimer, 25, nullptr);
  if (reply.stopTimer) {
    KillTimer(window, kAutoScrollTimer);
    InvalidateRect(window, nullptr, FALSE);
  }
  if (reply.refresh) RefreshAfterInput(window);
}

void Dispatch(int command) { DispatchCommand(App().frame, static_cast<WPARAM>(command), 0); }

}  // namespace

// The options are copied in again at each call, so a toggled auto-indent or changed macros apply
// from the next key on. Go through this function rather than keeping the reference.
EditorInput& TheInput() {
  static EditorInput input(TheEditor(), TheUndoRecorder());
  input.autoIndent = (App().editorFlags & kEditorAutoIndent) != 0;
  input.macros = &Settings().macros;
  return input;
}

Bookmarks& TheBookmarks() {
  static Bookmarks marks;
  return marks;
}

BreakpointMarks& TheBreakpoints() {
  static BreakpointMarks marks;
  return marks;
}

void SetUndoMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // Only the low 32 bits of wParam and lParam are kept.
  TheUndoLog().SetMessage({reinterpret_cast<std::uintptr_t>(window), message, static_cast<std::uint32_t>(wp),
                           static_cast<std::uint32_t>(lp)});
}

// Does nothing for a window without a view, so it can also be called while a window is being set
// up or closed.
void RefreshAfterInput(HWND window) {
  if (!ViewOfWindow(window) || !MakeViewCurrent(window)) return;
  win32::UpdateCurrentView(TheEditor(), Environment());
  UpdateLineStatus();
}

// A key is offered first to the debugger's keys, then to the command-key table, then to the
// editor's own input; false passes it on to the default window procedure.
bool InputKeyDown(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (!Current(window)) return false;
  // Set before the key is acted on, so that whatever it changes is logged under this message.
  SetUndoMessage(window, message, wp, lp);
  const int key = static_cast<int>(wp);
  if (key == VK_CONTROL || key == VK_SHIFT || key == VK_MENU) return false;
  const KeyState state = Modifiers();
  int command = App().debugging ? DebuggerKeyCommand(key) : 0;
  // The debugger's keys count only when pressed alone; with Ctrl, Alt or Shift held the same key
  // goes to the command-key table.
  if (App().debugging && (state.ctrl || state.alt || state.shift)) command = 0;
  if (!command) command = FindKeyCommand(CommandKeys(), key, state, &Settings().macros);
  if (command) {
    Dispatch(command);
    return true;
  }
  // Alt combinations bound to no command must reach the default procedure, or menu mnemonics and
  // Alt+F4 would stop working.
  if (message == WM_SYSKEYDOWN) return false;
  EditorInput& input = TheInput();
  // Read before the key is handled, because the key itself may switch the mode; the comparison
  // below then rebuilds the caret only if it did.
  const bool overwrite = (TheEditor().view().redraw & kOverwriteMode) != 0;
  // The low word of lParam is the repeat count, so a held key may arrive as one message standing
  // for several presses.
  const KeyOutcome outcome = input.Key(key, LOWORD(lp), state.ctrl);
  if (outcome == KeyOutcome::NotMine) return false;
  if (outcome == KeyOutcome::Completion) {
    // Posted so that the completion command runs after this key-down has been dealt with.
    PostMessageA(App().frame, WM_COMMAND, 1280, 0);
    return true;
  }
  EditView& view = TheEditor().view();
  if (overwrite != ((view.redraw & kOverwriteMode) != 0)) MakeCaret(window, view);
  RefreshAfterInput(window);
  return true;
}

// Overwritten by each command, so one run without Alt also clears a flag left over from an earlier
// one.
void NoteCommandRun() { commandUnderAlt = GetKeyState(VK_MENU) < 0; }

bool InputSysKeyUp(HWND, WPARAM wp, LPARAM) {
  if (wp != VK_MENU || !commandUnderAlt) return false;
  // Cleared on use: one release of Alt is swallowed, and the next press of Alt alone opens the
  // menu bar as usual.
  commandUnderAlt = false;
  return true;
}

bool InputKeyUp(HWND window, WPARAM wp, LPARAM lp) {
  if (InputSysKeyUp(window, wp, lp)) return true;
  switch (wp) {
    case VK_UP: case VK_DOWN: case VK_F2: case VK_F3: case VK_F4: case VK_F5: case VK_F8: case VK_F9: {
      // A held key stops as soon as it is released: drop the repeats still waiting.
      MSG m;
      // Stops at the first waiting key-down of another key, which keeps the typing in order: with
      // Down, Down, A, Down queued, two are dropped while A and the last Down stay.
      while (PeekMessageA(&m, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && m.wParam == wp)
        PeekMessageA(&m, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
      break;
    }
    default: break;
  }
  return false;
}

bool InputChar(HWND window, WPARAM wp, LPARAM lp) {
  if (!Current(window)) return false;
  SetUndoMessage(window, WM_CHAR, wp, lp);
  // Ctrl with a letter arrives as 1 to 26, and 'A' + c - 1 turns it back into the key: Ctrl+S is
  // 19, and 'A' + 18 is 'S'.
  const unsigned char c = static_cast<unsigned char>(wp);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Ctrl with a letter the command-key table binds was already handled on key-down.
  if (ctrl && c >= 1 && c <= 26 && FindKeyCommand(CommandKeys(), 'A' + c - 1, Modifiers(), &Settings().macros))
    return true;
  if (c == 27 && !TheEditor().view().HasMark()) return true;  // Esc asked for completion on key-down
  // A message with a repeat count of 0 still types its character once.
  TheInput().Character(c, std::max<UINT>(LOWORD(lp), 1), ctrl);
  RefreshAfterInput(window);
  return true;
}

// Translates the message for TheMouse(), which decides what it means, and lets CarryOut apply the
// reply to the window. True keeps the message from the default procedure.
bool InputMouse(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  AppRecord& app = App();
  const int x = SignedX(lp), y = SignedY(lp);
  MouseReply reply;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Focus comes first: WM_SETFOCUS is handled inside this call and creates the caret before
      // the press moves it.
      SetFocus(window);
      if (!Current(window)) return true;
      SetUndoMessage(window, message, wp, lp);
      reply = TheMouse().Press(message == WM_LBUTTONDOWN ? MouseButton::Left : MouseButton::Right,
                               message == WM_LBUTTONDOWN && (wp & MK_SHIFT), x, y, Geometry(window),
                               app.pendingActivation);
      break;
    case WM_MOUSEMOVE:
      // A move reported at y = 0xFFFF carries no position.
      if (!TheMouse().dragging() || HIWORD(lp) == 0xFFFF || !Current(window)) return false;
      reply = TheMouse().Move(x, y, Geometry(window));
      break;
    case WM_LBUTTONUP:
      // Needs neither position nor current view: it only ends what the press and the moves began.
      reply = TheMouse().Release();
      break;
    case WM_LBUTTONDBLCLK:
      if (!Current(window)) return true;
      reply = TheMouse().DoubleClick(app.pendingActivation);
      break;
    default:
      return false;
  }
  CarryOut(window, reply);
  return reply.handled;
}

void InputTimer(HWND window, WPARAM id) {
  // KillTimer does not remove a WM_TIMER already in the queue, so a late tick is dropped here once
  // scrolling has stopped.
  if (id != kAutoScrollTimer || !TheMouse().autoScrolling()) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  // Replays the tick as a mouse move at the pointer's present place, so dragging and auto-scroll
  // share one path. Negative coordinates survive the 16-bit packing: -3 travels as 0xFFFD and
  // SignedX reads it back as -3.
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void ShowDocumentCaret(HWND window) { MakeCaret(window, TheEditor().view()); }

// Called when the capture goes to another window, and also as a result of our own ReleaseCapture,
// so it must cope with a drag that is already over.
void InputFocusLost(HWND window) {
  CarryOut(window, TheMouse().FocusLost());
  App().pendingActivation = false;
}

// Builds the menu from the word at the dot, the function around it, the file and the debugging
// state, then hands the chosen command to the frame. The position in lp is in screen coordinates.
void InputContextMenu(HWND window, LPARAM lp) {
  if (!Current(window)) return;
  Editor& ed = TheEditor();
  Document& doc = ed.document();
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // The command number doubles as the menu item's id, which is what TrackPopupMenu returns.
  // AppendMenuA copies the text, so a temporary string will do.
  auto add = [&](int command, const std::string& text) { AppendMenuA(menu, MF_STRING, command, text.c_str()); };
  auto separator = [&] {
    // Skipped while the menu is empty, so it never starts with a separator.
    if (GetMenuItemCount(menu) > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  };
  std::string file = doc.name();
  const std::size_t slash = file.find_last_of("\\/");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  // The cast matters: tolower is undefined for negative values, which accented letters have where
  // char is signed. "C:\SRC\MAIN.C" is shown as "main.c".
  for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  auto word = WordAtDot(ed);
  TextLine* line = ed.view().dot.line();
  const bool onText = line && !doc.IsHeader(line);
  if (!word) {
    // At the end of the line, or on no line at all, this is 0, which matches neither brace.
    const char under = onText && ed.view().dot.offset() < line->length ? line->text[ed.view().dot.offset()] : 0;
    if (under == '{' || under == '}') add(1116, GetMessageText(4512));
    separator();
    add(1193, FormatMessageText(4506, file));
    add(1168, FormatMessageText(4507, file));
  } else {
    const std::string w = WordText(*line, *word);
    const bool number = std::isdigit(static_cast<unsigned char>(w[0])) != 0;
    // These three keywords share an item of their own; other keywords, and words starting with a
    // digit, add nothing for the word.
    if (w == "case" || w == "switch" || w == "default") {
      add(1158, GetMessageText(4514));
    } else if (!number && !IsCKeyword(w)) {
      // The prefix also matches #ifdef and #ifndef, but only at the very start of the line; a line
      // shorter than three characters simply compares unequal.
      if (line->View().substr(0, 3) == "#if") add(1116, GetMessageText(4513));
      add(1158, FormatMessageText(4503, w));
      add(1204, FormatMessageText(4504, w));
      if (!App().helpFile.empty()) add(1258, FormatMessageText(4505, w));
      if (App().debugging) add(660, FormatMessageText(4559, w));
    }
  }
  if (doc.language || (doc.flags & kDocCSource)) {
    // Null when the dot is outside every function the scanner knows, and the two function items
    // are then left out.
    if (const analysis::FunctionEntry* f = Scanner().FunctionAtLine(doc, ed.DotLineNumber())) {
      separator();
      add(1187, FormatMessageText(4508, f->name));
      add(1176, FormatMessageText(4509, f->name));
    }
    separator();
    add(1179, FormatMessageText(4510, file));
    add(1183, FormatMessageText(4509, file));
  }
  separator();
  add(1118, GetMessageText(4511));
  if (App().debugging) {
    separator();
    add(300, GetMessageText(4560));
    add(330, GetMessageText(4561));
    add(3004, GetMessageText(4562));
    add(3009, GetMessageText(4563));
  }
  POINT p{SignedX(lp), SignedY(lp)};
  // A position of (-1, -1) means the menu was not asked for with the mouse; it then opens at the
  // pointer.
  if (p.x == -1 && p.y == -1) GetCursorPos(&p);
  // TPM_RETURNCMD gives the choice back here instead of sending WM_COMMAND to the document window;
  // 0 means the menu was dismissed.
  const int chosen = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, p.x, p.y, 0, window, nullptr);
  // A popup attached to no window is not freed by the system, so it is destroyed here whatever was
  // chosen.
  DestroyMenu(menu);
  if (chosen) PostMessageA(App().frame, WM_COMMAND, static_cast<WPARAM>(chosen), -1);
}

}  // namespace vexal
