// The one record of the running program: the frame and its client, menus, fonts, pens,
// cursors, bitmaps, the output and popup windows, the shared block and the start-up flags,
// and the shell's other global state (the screen geometry of the editor, the run-time switches).
#pragma once
#include <windows.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "shell/core/command_line.h"

namespace vexal {

class Editor;
class Prompt;
class SettingsStore;

struct AppRecord {
  HINSTANCE instance = nullptr;
  HFONT editorFont = nullptr;
  HACCEL accelerators = nullptr;       // the static table "EDITFILEACC"
  HACCEL activeAccelerators = nullptr; // the pair the message loop translates with
  HWND activeAcceleratorWindow = nullptr;
  HICON frameIcon = nullptr, documentIcon = nullptr;
  HBRUSH documentBackground = nullptr;
  HBRUSH lightGreyBrush = nullptr;
  HBRUSH yellowBrush = nullptr;
  std::string frameClass, documentClass, infoClass, graphClass, treeClass;
  std::string startDirectory;
  std::string missingStartDirectory;
  HMENU mainMenu = nullptr;
  HMENU windowMenu = nullptr, projectMenu = nullptr, fileMenu = nullptr, compilerMenu = nullptr;
  int fileMenuItemCount = 0;
  HFONT smallUiFont = nullptr, thinUiFont = nullptr, largeFixedFont = nullptr, smallFixedFont = nullptr;
  HPEN lightPen = nullptr, shadowPen = nullptr;
  HWND frame = nullptr, mdiClient = nullptr;
  bool restoring = false;
  HWND outputWindow = nullptr;
  HWND popupWindow = nullptr;
  HWND aboutBox = nullptr;
  StartOptions options;                // splash, save settings, reopen windows, secondary, attach
  bool showFilesBar = true;
  RECT filesBarRect{};
  char* sharedView = nullptr;
  HANDLE sharedMapping = nullptr;
  unsigned editorFlags = 47;
  int outputMargin = 0, outputHeight = 0, outputListHeight = 0;
  HCURSOR handCursor = nullptr;
  HBITMAP currentLineBitmap = nullptr, breakpointBitmap = nullptr;
  std::string compilerRoot;
  std::string helpFile;
  bool helpOpened = false;
  std::string commandLine;

  // The shell's other state.
  HWND activeDocumentWindow = nullptr;
  int charWidth = 8, lineHeight = 16, textRows = 2, textColumns = 2;
  RECT restoredFrameRect{};
  bool debugging = false;
  bool suppressCheck = false;
  bool pendingActivation = false;
  bool runtimeSave = false;
  bool startedOnExecutable = false;
  std::string debuggeeArguments;
  COLORREF background = 0xFFFFFF, foreground = 0x000000;
  std::deque<std::string> recentlyClosed;  // at most 10, newest first
  DWORD startTicks = 0;
  int colourCount = 0;
  std::string projectName;
  WPARAM moduleMenuParameter = 0;  // what the debugger gave with its modules menu

  std::unique_ptr<Editor> editor;
  std::unique_ptr<Prompt> prompt;
  std::unique_ptr<SettingsStore> settings;
};

AppRecord& App();
Editor& TheEditor();

// Private messages of the frame.
inline constexpr UINT kMsgCommand = 2024;
inline constexpr UINT kMsgShowSource = 4024;
inline constexpr UINT kMsgCurrentLine = 4044;
inline constexpr UINT kMsgExecutionPoint = 4074;
inline constexpr UINT kMsgDebugEnded = 4084;
inline constexpr UINT kMsgModulesMenu = 4104;
inline constexpr UINT kMsgToolKey = 4194;
inline constexpr UINT kMsgBreakpointRemoved = 4314;
inline constexpr UINT kMsgRestoreBreakpoints = 4624;
inline constexpr UINT kMsgDebuggerLast = 5024;
inline constexpr UINT kMsgLayout = 8029;
inline constexpr UINT kMsgCheckChanges = 10024;
inline constexpr UINT kMsgAttach = 10524;
inline constexpr UINT kMsgBuildProgress = 26024;
inline constexpr UINT kMsgBuildState = 26025;
// To the output window.
inline constexpr UINT kMsgOutputStatus = 8028;
inline constexpr UINT kMsgOutputDebugEnded = 8032;

}  // namespace vexal
