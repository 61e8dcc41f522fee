// Start-up as a few named steps in the order the rest of the program relies on, the message
// loop and the end; reopening the last run's windows and the closing checks.
#include <windows.h>
#include <commctrl.h>
#include <direct.h>
#include <io.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "shell/commands/command_keys.h"
#include "shell/core/command_line.h"
#include "shell/core/reopen_line.h"
#include "shell/core/shared_text.h"
#include "shell/core/window_titles.h"
#include "shell/win32/app_record.h"
#include "shell/win32/debugger_messages.h"
#include "shell/win32/command_keys_win32.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/message_box_prompt.h"
#include "shell/win32/output_link.h"
#include "shell/win32/autosave_link.h"
#include "shell/win32/files_bar.h"
#include "platform/win32/registry_settings_store.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "base/win32/win32_error_box.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"
#include "shell/win32/window_classes.h"

namespace vexal {

// Constructed at the first call and kept until the process ends. StartUp therefore gives back what
// the record owns with ReleaseOwned and editor.reset instead of waiting for its destructor.
AppRecord& App() {
  static AppRecord app;
  return app;
}

// Valid from CreateCore, which makes the editor, until StartUp resets it. Outside that span the
// pointer is null and must not be dereferenced.
Editor& TheEditor() { return *App().editor; }

namespace {

// Built from the returned count, so a failed call, which returns 0, gives an empty string.
std::string ProgramPath() {
  char buf[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
  return std::string(buf, n);
}

std::string WorkingDirectory() {
  char buf[MAX_PATH + 1] = {0};
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  return std::string(buf, n);
}

// Every file matching a command-line word, with its full path.
std::vector<std::string> FindMatches(const std::string& word) {
  std::vector<std::string> result;
  std::string dir;
  // FindFirstFileA reports bare names, so the folder part is kept with its separator and put back
  // in front: "src\*.c" keeps "src\", and a hit "main.c" becomes "src\main.c". A drive such as
  // "c:*.c" keeps "c:".
  size_t slash = word.find_last_of("\\/:");
  if (slash != std::string::npos) dir = word.substr(0, slash + 1);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(word.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return result;
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    char full[MAX_PATH * 2] = {0};
    std::string candidate = dir + fd.cFileName;
    // Relative candidates are resolved against the current directory, which SecondPass sets to the
    // start directory beforehand. If the call fails with 0, the unresolved name is kept rather
    // than dropped.
    DWORD n = GetFullPathNameA(candidate.c_str(), sizeof full, full, nullptr);
    result.push_back(n ? std::string(full, n) : candidate);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return result;
}

// Opens the files of the command line and returns how many were opened; OpenStartFiles restores
// the last run only when that is 0. The words are read relative to the start directory, because
// PrepareWorkspace has already moved to the directory of the settings.
int SecondPass(const std::string& commandLine) {
  AppRecord& app = App();
  std::string previous = WorkingDirectory();
  SetCurrentDirectoryA(app.startDirectory.c_str());
  SecondPassHooks hooks;
  hooks.findMatches = FindMatches;
  // A document counts as open only when some view of it has a window; one the editor holds without
  // a window does not.
  hooks.isOpen = [](const std::string& path) {
    Document* d = TheEditor().FindDocument(path, false);
    if (!d) return false;
    for (const auto& v : TheEditor().views())
      if (&v->document() == d && v->window) return true;
    return false;
  };
  hooks.open = [&app](const std::string& path) {
    // True just for the span of this one open, so opens made elsewhere are not affected.
    app.suppressCheck = true;
    OpenDocument("\"" + path + "\"");
    app.suppressCheck = false;
  };
  hooks.noMatch = [&app](const std::string& word) { app.prompt->ShowError(FormatMessageText(4069, word)); };
  SecondPassResult r = SecondCommandLinePass(commandLine, app.options, hooks);
  if (r.clearRuntimeSave) app.runtimeSave = false;
  // The directory left behind depends on the outcome: the executable's folder, the directory from
  // before the pass when nothing was opened, or the start directory when files were.
  if (r.startedOnExecutable) {
    app.startedOnExecutable = true;
    app.debuggeeArguments = r.debuggeeArguments;
    app.showFilesBar = false;
    // "c:\proj\app.exe" gives "c:\proj".
    std::string folder = r.executable.substr(0, r.executable.find_last_of('\\'));
    SetCurrentDirectoryA(folder.c_str());
  } else if (r.filesOpened == 0) {
    SetCurrentDirectoryA(previous.c_str());
  } else {
    SetCurrentDirectoryA(app.startDirectory.c_str());
  }
  return r.filesOpened;
}

// What the text model asks of the windows: bring a view forward, show that a document was
// saved, the hourglass, a short status text.
void InstallEditorHooks(Editor& ed) {
  // The hooks look up App() and TheEditor() at each call instead of capturing them. The text model
  // holds a window as a plain number, which is why it is cast to HWND here where a handle is
  // needed.
  ed.hooks.activateView = [](EditView& view) {
    if (view.window) SendMessageA(App().mdiClient, WM_MDIACTIVATE, view.window, 0);
  };
  ed.hooks.afterSave = [](Document& doc) {
    AutosaveDocumentSaved(doc);
    // One document can be shown in several views, so the loop goes on after the first match and
    // renews each title.
    for (const auto& v : TheEditor().views())
      if (&v->document() == &doc && v->window) UpdateDocumentTitle(reinterpret_cast<HWND>(v->window));
  };
  ed.hooks.busy = [](bool busy) {
    // Start and end of the busy state arrive as separate calls, so the earlier cursor is kept in a
    // static. An end with no stored cursor falls back to the arrow.
    static HCURSOR previous = nullptr;
    if (busy) previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    else SetCursor(previous ? previous : LoadCursorA(nullptr, IDC_ARROW));
  };
  ed.hooks.showStatus = [](const std::string& text) {
    // Sent, not posted: the pointer refers to the caller's text, which need not live beyond this
    // call.
    if (App().outputWindow) SendMessageA(App().outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
}

// Compares without regard to case and insists on a separator after the prefix. With dir "c:\work\"
// the trailing backslash is cut, so "C:\Work\a.c" matches, while "c:\workshop\a.c" fails because
// an "S" stands at index 7. The directory itself does not count as under it, and an empty dir
// matches nothing.
bool UnderDirectory(const std::string& path, const std::string& dir) {
  if (dir.empty()) return false;
  std::string p = UpperCase(path), d = UpperCase(dir);
  while (!d.empty() && d.back() == '\\') d.pop_back();
  return p.size() > d.size() && p.compare(0, d.size(), d) == 0 && p[d.size()] == '\\';
}

}  // namespace

// Goes through the saved lines one by one: parse, test the file, open, place, scroll, minimise.
// What concerns the windows as a group waits until the loop is done. Lines that do not parse are
// skipped silently, unreadable files are collected for one dialog, and the result is the number of
// windows opened.
int ReopenWindows() {
  AppRecord& app = App();
  AppSettings& st = Settings();
  std::vector<std::string> missing;
  // Remembered here and applied after the loop, so that windows opened later cannot undo the
  // maximising or take the activation away.
  HWND focus = nullptr, maximised = nullptr;
  bool anyMinimised = false;
  int opened = 0;
  for (const std::string& text : st.openFileLines) {
    auto line = ParseReopenLine(text);
    if (!line) continue;
    std::string path = line->path;
    // An untitled window has no file to test, so it passes as readable. lstrcmpiA returns 0 for
    // equal strings, hence the negation.
    bool untitled = !lstrcmpiA(path.c_str(), "untitled");
    bool readable = untitled;
    // PrepareWorkspace has already failed to enter this directory, so files below it are not
    // probed: with "d:\work" gone, "d:\work\a.c" goes straight to the missing list.
    if (!untitled && !UnderDirectory(path, app.missingStartDirectory)) {
      // Opened just to learn whether it can be read. Sharing both read and write lets the test
      // succeed while another program has the file open for writing.
      HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      if (f != INVALID_HANDLE_VALUE) {
        CloseHandle(f);
        readable = true;
      }
    }
    if (!readable) {
      if (!untitled) missing.push_back(LowerCase(path));
      // Cleared so that OpenStartFiles, which opens the current file after this function, does not
      // try the same unreadable path again.
      if (!lstrcmpiA(path.c_str(), st.paths.currentFile.c_str())) st.paths.currentFile.clear();
      continue;
    }
    HWND w = OpenDocument("\"" + path + "\"");
    if (!w) continue;
    ++opened;
    if (line->hasGeometry) {
      RECT r{line->left, line->top, line->right, line->bottom};
      // The rectangle is saved in screen coordinates, but MoveWindow wants those of the MDI
      // client. If the client area starts at screen x 100, a saved left of 300 becomes 200. The
      // two points are the rectangle's corners.
      MapWindowPoints(nullptr, app.mdiClient, reinterpret_cast<POINT*>(&r), 2);
      // An empty or inverted rectangle is ignored, and the window stays where it was opened.
      if (r.right > r.left && r.bottom > r.top) MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      // Needed after the move and before the scrolling below, which works with the view's number
      // of rows.
      ComputeRowsAndColumns(w);
      if (line->maximised) maximised = w;
    }
    if (MakeViewCurrent(w)) {
      TheEditor().GoToLineColumn(static_cast<std::uint32_t>(std::max<long>(line->line, 1)), 0);
      if (EditView* v = ViewOfWindow(w)) {
        Document& doc = v->document();
        // Taken from the dot and not from the saved number, so the scrolling follows the line the
        // dot is really on.
        std::uint32_t n = doc.LineNumberOf(v->dot.line());
        std::uint32_t top = n > static_cast<std::uint32_t>(v->rows / 2) ? n - v->rows / 2 : 1;
        v->top.Set(&doc, doc.LineAt(top), 0);
      }
    }
    if (line->minimised) {
      // Done last for this window, after its normal place is set, and in the form that does not
      // activate it.
      ShowWindow(w, SW_SHOWMINNOACTIVE);
      anyMinimised = true;
    }
    if (!lstrcmpiA(path.c_str(), st.paths.currentFile.c_str())) focus = w;
  }
  if (anyMinimised) SendMessageA(app.mdiClient, WM_MDIICONARRANGE, 0, 0);
  if (maximised && IsWindow(maximised)) SendMessageA(app.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(maximised), 0);
  if (!missing.empty()) ShowLoadErrorDialog(missing);
  // Comes after the maximising and the dialog, so the window of the current file ends up active.
  if (focus) SendMessageA(app.mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(focus), 0);
  return opened;
}

// A false result means the program goes on running, with no settings saved and no temporary files
// deleted. The debugger comes first: once its session is ended it stays ended, even when
// QueryCloseAll then refuses.
bool RunClosingChecks(HWND frame) {
  AppRecord& app = App();
  if (app.debugging) {
    if (app.prompt->Ask(GetMessageText(31), Buttons::YesNo) != Answer::Yes) return false;
    if (TheDebuggerHooks().endSession) TheDebuggerHooks().endSession();
    app.debugging = false;
  }
  if (!QueryCloseAll()) return false;
  // The end is confirmed: record the placement, save, clean up.
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement requires the length to be filled in beforehand.
  wp.length = sizeof wp;
  // While minimised, the window's rectangle is that of its icon, not a place worth keeping, so it
  // is restored before being measured.
  if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
  GetWindowPlacement(frame, &wp);
  AppSettings& st = Settings();
  // For a maximised frame the rectangle it would return to is recorded, not the full-screen one;
  // otherwise its present rectangle is taken.
  RECT r = IsZoomed(frame) ? wp.rcNormalPosition : RECT{};
  if (!IsZoomed(frame)) GetWindowRect(frame, &r);
  st.frame.x = r.left;
  st.frame.y = r.top;
  // Stored as a size, not as an edge: left 100 and right 900 give 800. CreateFrame passes these
  // values to CreateWindowExA.
  st.frame.cx = r.right - r.left;
  st.frame.cy = r.bottom - r.top;
  // A second instance does not write, so it cannot overwrite the settings of the first.
  // runtimeSave is false after "/w" and after a start with a command line.
  if (app.runtimeSave && !app.options.secondary) SaveSettings();
  if (app.helpOpened) WinHelpA(frame, app.helpFile.c_str(), HELP_QUIT, 0);
  // Includes the output files that user tools registered through RememberTemporaryFile.
  TheEditor().DeleteTemporaryFiles();
  return true;
}

namespace {

// The class names, and whether another instance runs already.
void IdentifyInstance(HINSTANCE instance) {
  AppRecord& app = App();
  app.instance = instance;
  // The frame is created by this name, while RegisterWindowClasses registers literal ones. The
  // message text and the literal must agree, or CreateWindowExA finds no class.
  app.frameClass = GetMessageText(3969);
  app.documentClass = GetMessageText(3970);
  app.infoClass = GetMessageText(3971);
  app.graphClass = GetMessageText(3972);
  app.treeClass = GetMessageText(3973);
  // Has to run before this process creates its own frame, which would otherwise be found and taken
  // for another instance.
  if (FindWindowA(app.frameClass.c_str(), nullptr)) app.options.secondary = true;
}

// What the command line, the screen and the program's place say before anything is created.
void ReadStartOptions(const std::string& commandLine) {
  AppRecord& app = App();
  app.commandLine = commandLine;
  app.outputMargin = GetSystemMetrics(SM_CYDLGFRAME);
  // At least 24 pixels: a margin of 3 gives 21 and is raised to 24, a margin of 4 gives 28.
  app.outputHeight = std::max(7 * app.outputMargin, 24);
  app.editorFlags = kEditorFlagsDefault;
  app.startTicks = GetTickCount();
  {
    HDC screen = GetDC(nullptr);
    // Windows reports -1 for devices with more than 8 bits per pixel, which is why
    // CreateFrameTools also tests for a positive count.
    app.colourCount = GetDeviceCaps(screen, NUMCOLORS);
    ReleaseDC(nullptr, screen);
  }
  // "/w" anywhere: no splash, no settings saved, no windows reopened.
  const bool noWindows = HasNoWindowsSwitch(commandLine);
  app.options.splash = app.options.saveSettings = app.options.reopenWindows = !noWindows;
  app.showFilesBar = true;
  // Taken before PrepareWorkspace changes the directory; the command line's relative names and the
  // fallback directory depend on it.
  app.startDirectory = UpperCase(WorkingDirectory());
  (void)app.shared.Open("vexal", kSharedBlockSize, kSharedBlockMapped);  // without it, other processes go unheard
  const std::string program = ProgramPath();
  const size_t slash = program.find_last_of('\\');
  // "c:\tools\vexal.exe" gives "c:\tools\vexal.hlp". A path without a backslash just has its
  // extension replaced.
  app.helpFile = slash == std::string::npos ? program.substr(0, program.find_last_of('.')) + ".hlp"
                                            : program.substr(0, slash + 1) + "vexal.hlp";
  // Runs after the defaults above, so that what it sets in the options stands. No editor exists
  // yet; the files are opened later by SecondPass.
  if (!commandLine.empty()) FirstCommandLinePass(commandLine, app.options);
}

// A negative height asks for a character height, a positive one for the height of the whole cell.
// Both kinds are used below.
HFONT UiFont(int height, int weight, int pitchAndFamily, const char* face) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, pitchAndFamily, face);
}

// The brushes the window classes need, the classes, and the menus, pens, fonts, cursors,
// bitmaps and icons of the resources. False when the classes cannot be registered.
bool CreateFrameTools(HINSTANCE instance) {
  AppRecord& app = App();
  // Colour values are laid out as 0x00BBGGRR, so this is full red and green without blue. Both
  // brushes must exist before RegisterWindowClasses, which copies their handles into the class
  // table.
  app.yellowBrush.reset(CreateSolidBrush(0x00FFFF));
  // Screens with few colours take the system's menu colour; a count of -1 fails the first test and
  // gets the fixed grey.
  app.lightGreyBrush.reset(
      CreateSolidBrush(app.colourCount > 0 && app.colourCount < 255 ? GetSysColor(COLOR_MENU) : 0xE0E0E0));
  if (!RegisterWindowClasses(instance)) return false;
  app.mainMenu = LoadMenuA(instance, GetMessageText(msg::kMainMenuName).c_str());
  app.accelerators = LoadAcceleratorsA(instance, GetMessageText(msg::kAcceleratorsName).c_str());
  if (app.mainMenu) {
    // Submenus are found by position counted from 0, so reordering the menu bar in the resources
    // means changing these numbers too.
    app.windowMenu = GetSubMenu(app.mainMenu, 8);
    app.projectMenu = GetSubMenu(app.mainMenu, 3);
    app.fileMenu = GetSubMenu(app.mainMenu, 0);
    app.compilerMenu = GetSubMenu(app.mainMenu, 5);
    if (app.fileMenu) app.fileMenuItemCount = GetMenuItemCount(app.fileMenu);
  }
  app.lightPen.reset(CreatePen(PS_SOLID, 2, 0xFFFFFF));
  app.shadowPen.reset(CreatePen(PS_SOLID, 2, 0x808080));
  // The UI fonts are 8 points high.
  HDC screenDc = GetDC(nullptr);
  // At 96 dots per inch 8 * 96 / 72 is 10.67, which MulDiv rounds to 11, giving a height of -11.
  const int uiHeight = -MulDiv(8, GetDeviceCaps(screenDc, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screenDc);
  app.smallUiFont.reset(UiFont(uiHeight, 400, 0, "MS Sans Serif"));
  app.thinUiFont.reset(UiFont(uiHeight, 100, VARIABLE_PITCH | FF_SWISS, "Helv"));
  app.largeFixedFont.reset(UiFont(18, 400, FIXED_PITCH | FF_MODERN, "Courier New"));
  app.smallFixedFont.reset(UiFont(15, 400, FIXED_PITCH | FF_MODERN, "Courier New"));
  app.handCursor = LoadCursorA(instance, "HandCursor");
  app.currentLineBitmap = LoadBitmapA(instance, "DbgCur");
  app.breakpointBitmap = LoadBitmapA(instance, "bkpt");
  app.frameIcon = LoadIconA(instance, "DOCICON");
  app.documentIcon = LoadIconA(instance, "EDICON");
  return true;
}

// The prompt, the settings store and the editor with its hooks; the command table; then the
// settings themselves.
void CreateCore(const ShellWiring& wiring) {
  // The order matters: the editor's constructor is handed the prompt, the hooks need the editor,
  // and the settings are loaded once the store and all commands are in place.
  AppRecord& app = App();
  app.prompt = std::make_unique<MessageBoxPrompt>();
  app.settings = std::make_unique<RegistrySettingsStore>();
  // No window exists yet to own the error box; CreateFrame installs it again with the frame.
  InstallWin32ErrorBox(nullptr);
  app.editor = std::make_unique<Editor>(RealFileSystem(), *app.prompt, RealClock());
  InstallEditorHooks(*app.editor);
  AddShellCommands(ShellCommands());
  if (wiring.addCommands) wiring.addCommands(ShellCommands());
  LoadSettings();
}

// The frame where the settings last left it, its popup and the about box. False without a frame.
bool CreateFrame(HINSTANCE instance) {
  AppRecord& app = App();
  const AppSettings& st = Settings();
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (st.frame.zoomed ? WS_MAXIMIZE : 0);
  int x = st.frame.x, y = st.frame.y, cx = st.frame.cx, cy = st.frame.cy;
  // A missing or unusable size, or a second instance, leaves position and size to Windows.
  if (cx == 0 || cy == 0 || cx < 0 || app.options.secondary) x = y = cx = cy = CW_USEDEFAULT;
  const std::string title = app.options.secondary ? "vexal0" : "vexal";
  app.frame = CreateWindowExA(0, app.frameClass.c_str(), title.c_str(), style, x, y, cx, cy, nullptr, app.mainMenu,
                              instance, nullptr);
  if (!app.frame) return false;
  InstallWin32ErrorBox(app.frame);
  app.documentBackground.reset(CreateSolidBrush(app.background));
  app.popupWindow = CreateWindowExA(0, "smallTextPopup", "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, app.frame, nullptr,
                                    instance, nullptr);
  if (app.popupWindow) SendMessageA(app.popupWindow, WM_SETFONT, reinterpret_cast<WPARAM>(app.smallUiFont.get()), 0);
  // The about box doubles as the splash window and is destroyed in FinishStart.
  if (app.options.splash) app.aboutBox = ShowAboutBox(app.frame);
  if (st.frame.zoomed && !app.options.secondary) ShowWindow(app.frame, SW_SHOWMAXIMIZED);
  UpdateWindow(app.frame);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  return true;
}

// The settings' working directory (the start directory when it is gone), the editor font,
// the output window, the title, the menu bar and the accelerators.
void PrepareWorkspace(HINSTANCE instance) {
  AppRecord& app = App();
  const AppSettings& st = Settings();
  const std::string& currentDir = st.paths.currentDir;
  // An empty directory falls back silently. One that cannot be entered is reported and also
  // remembered, so that ReopenWindows skips the files below it.
  if (currentDir.empty() || !SetCurrentDirectoryA(currentDir.c_str())) {
    if (!currentDir.empty()) {
      app.missingStartDirectory = currentDir;
      app.prompt->ShowError(FormatMessageText(4380, currentDir));
    }
    SetCurrentDirectoryA(app.startDirectory.c_str());
  }
  LOGFONTA lf{};
  lf.lfHeight = st.editor.fontHeight;
  lf.lfWeight = st.editor.fontStyle;
  lf.lfPitchAndFamily = static_cast<BYTE>(st.editor.fontFamily);
  lf.lfCharSet = ANSI_CHARSET;
  // Copies at most LF_FACESIZE - 1 characters and ends the name with a zero, so a longer font name
  // is cut.
  lstrcpynA(lf.lfFaceName, st.editor.fontName.c_str(), LF_FACESIZE);
  app.editorFont = CreateFontIndirectA(&lf);
  // The stock font keeps the editor font from being null when the saved one cannot be created.
  if (!app.editorFont) app.editorFont = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  RECT client;
  GetClientRect(app.frame, &client);
  PrepareOutputWindow();
  // Placed along the bottom edge at full width: a client height of 600 and an output height of 28
  // put its top at 572.
  app.outputWindow = CreateWindowExA(WS_EX_STATICEDGE, "VexalOutput", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                     client.bottom - app.outputHeight, client.right, app.outputHeight, app.frame,
                                     nullptr, instance, nullptr);
  // Sent, not posted, so the frame has dealt with it before the first document opens.
  SendMessageA(app.frame, kMsgLayout, 0, 0);
  UpdateFrameTitle();
  DrawMenuBar(app.frame);
  // The message loop reads this pair, not app.accelerators, so table and target window have to be
  // set together.
  app.activeAccelerators = app.accelerators;
  app.activeAcceleratorWindow = app.frame;
}

// The files of the command line, or the last run's windows; then the frame is shown.
void OpenStartFiles(const std::string& commandLine, int show) {
  // The last run is restored only when the command line is empty. Any argument, even a lone switch
  // that opens no file, leads to the other branch, where nothing is reopened or saved and the
  // files bar stays hidden.
  AppRecord& app = App();
  AppSettings& st = Settings();
  int opened = 0;
  if (!app.options.attachProcess) opened = SecondPass(commandLine);
  if (opened == 0 && commandLine.empty()) {
    // Marks the span in which windows come from the saved lines and not from the user.
    app.restoring = true;
    if (!app.options.secondary && app.options.reopenWindows) ReopenWindows();
    app.restoring = false;
    if (!app.options.secondary && !st.paths.currentFile.empty()) OpenDocument(st.paths.currentFile);
  } else {
    app.options.reopenWindows = app.options.saveSettings = false;
    app.runtimeSave = false;
    app.showFilesBar = false;
    HWND active = reinterpret_cast<HWND>(SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, 0));
    if (active) SendMessageA(app.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(active), 0);
  }
  if (!app.options.attachProcess) ShowWindow(app.frame, st.frame.zoomed && !app.options.secondary ? SW_SHOWMAXIMIZED : show);
  SendMessageA(app.mdiClient, WM_MDIICONARRANGE, 0, 0);
  // Started to attach the debugger (/p, /d): no question, the user asked for it.
  if (app.options.attachProcess && TheDebuggerHooks().attach) TheDebuggerHooks().attach(*app.options.attachProcess, false);
  // Whatever became of the attach, the program never stays running without a window.
  if (!IsWindowVisible(app.frame)) ShowWindow(app.frame, show);
  // RunClosingChecks saves the settings only when this is true.
  app.runtimeSave = app.options.saveSettings;
  if (app.showFilesBar) {
    ShowFilesBar();
    // The focus ends on the frame, one of the two windows whose keys ForCommandKeyTable accepts.
    SetFocus(app.frame);
  }
}

// The compiler root's bin folder at the front of the PATH, once.
void PutCompilerOnPath() {
  const std::string& root = App().compilerRoot;
  if (root.empty()) return;
  // Room for the longest value Windows allows, 32767 characters, and its final zero. If PATH
  // cannot be read the buffer stays empty and the new value is just the bin folder.
  std::vector<char> path(32768, 0);
  GetEnvironmentVariableA("PATH", path.data(), static_cast<DWORD>(path.size()));
  // A plain substring test that heeds case: the root counts as present wherever its text occurs in
  // PATH.
  if (strstr(path.data(), root.c_str())) return;
  const std::string value = root + "\\bin;" + path.data();
  // Changes the environment of this process alone; programs started from it afterwards inherit the
  // new value.
  SetEnvironmentVariableA("PATH", value.c_str());
}

void FinishStart() {
  AppRecord& app = App();
  PutCompilerOnPath();
  if (app.aboutBox) {
    DestroyWindow(app.aboutBox);
    app.aboutBox = nullptr;
  }
  InvalidateCurrentView();
  SetForegroundWindow(app.frame);
}

// Autosave, unless this run only attaches or is a second instance.
bool StartAutosaveIfWanted() {
  const AppRecord& app = App();
  // The answer goes back to StartUp, which stops autosave at the end only if it was started here.
  const bool autosave = (Settings().editor.editorFlags & kEditorAutoSave) != 0 && !app.options.attachProcess &&
                        !app.options.secondary;
  if (autosave) StartAutosave();
  return autosave;
}

// Modeless dialogs (the comparison and merge windows, the about box) get their keys first.
bool ForModelessDialog(MSG& msg) {
  // Messages without a window, and those belonging to the frame's own tree, are left to the other
  // steps of the loop.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (!root || root == App().frame) return false;
  char cls[16] = {0};
  GetClassNameA(root, cls, sizeof cls);
  // "#32770" is the class Windows gives its dialogs. A true result from IsDialogMessageA means the
  // message was handled and must not be dispatched again.
  return !lstrcmpA(cls, "#32770") && IsDialogMessageA(root, &msg);
}

// Keys while no document window has the focus still reach the command-key table.
bool ForCommandKeyTable(const MSG& msg) {
  AppRecord& app = App();
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || (msg.hwnd != app.frame && msg.hwnd != app.mdiClient))
    return false;
  // A negative key state has the high bit set, which means the key is down.
  KeyState state{GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0};
  const int command = FindKeyCommand(CommandKeys(), static_cast<int>(msg.wParam), state, &Settings().macros);
  // Without a document window, only commands allowed to run without one pass. On false the key
  // goes on to the accelerator table.
  if (!command || !(TheEditor().view().window || MayRunWithoutDocument(command))) return false;
  PostMessageA(app.frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  return true;
}

// The first step that takes a message ends its handling. Dialogs come before the MDI keys, then
// the command-key table, then the accelerators, so a key bound in the command-key table wins over
// the same key among the accelerators.
void RunMessageLoop() {
  AppRecord& app = App();
  MSG msg;
  // Stops on 0, which is WM_QUIT, and on -1, which is an error; a plain truth test would go on
  // looping on -1.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (ForModelessDialog(msg)) continue;
    if (app.mdiClient && TranslateMDISysAccel(app.mdiClient, &msg)) continue;
    if (ForCommandKeyTable(msg)) continue;
    if (app.activeAccelerators && TranslateAcceleratorA(app.activeAcceleratorWindow, app.activeAccelerators, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

// Settings before the frame, the frame before the output window, the output window before any
// document.
int StartUp(HINSTANCE instance, const std::string& commandLine, int show, const ShellWiring& wiring) {
  // Each step uses what the ones before it left in App(). If the classes or the frame cannot be
  // made, the start ends early, with the same result 0 as a normal run.
  IdentifyInstance(instance);
  ReadStartOptions(commandLine);
  if (!CreateFrameTools(instance)) return 0;
  CreateCore(wiring);
  if (!CreateFrame(instance)) return 0;
  PrepareWorkspace(instance);
  OpenStartFiles(commandLine, show);
  // Runs with the start files already open and the splash window still up.
  if (wiring.afterStartUp) wiring.afterStartUp();
  FinishStart();
  const bool autosave = StartAutosaveIfWanted();
  RunMessageLoop();
  if (autosave) StopAutosave();
  // After the next two lines no code may call TheEditor() any more.
  App().ReleaseOwned();
  App().editor.reset();
  return 0;
}

}  // namespace vexal
