// The one record of the running program, in two parts: the Windows objects (handles, and the
// owners of what the frame created) and the shell's portable state (shell/core/shell_state.h).
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "shell/core/shell_state.h"
#include "shell/win32/gdi_owner.h"

namespace vexal {

class Editor;
class Prompt;
class SettingsStore;

// The Windows objects of the running program: the instance, the frame and its windows, menus,
// accelerators, icons and cursors, and the owned brushes, pens, fonts and shared block.
struct Win32Resources {
  HINSTANCE instance = nullptr;
  HFONT editorFont = nullptr;          // the settings' font, or the stock fixed font
  HACCEL accelerators = nullptr;       // the static table "EDITFILEACC"
  HACCEL activeAccelerators = nullptr; // the pair the message loop translates with
  HWND activeAcceleratorWindow = nullptr;
  HICON frameIcon = nullptr, documentIcon = nullptr;
  GdiOwner<HBRUSH> documentBackground, lightGreyBrush, yellowBrush;
  GdiOwner<HPEN> lightPen, shadowPen;
  GdiOwner<HFONT> smallUiFont, thinUiFont, largeFixedFont, smallFixedFont;
  std::string frameClass, documentClass, infoClass, graphClass, treeClass;
  HMENU mainMenu = nullptr;
  HMENU windowMenu = nullptr, projectMenu = nullptr, fileMenu = nullptr, compilerMenu = nullptr;
  int fileMenuItemCount = 0;
  HWND frame = nullptr, mdiClient = nullptr;
  HWND outputWindow = nullptr;
  HWND popupWindow = nullptr;
  HWND aboutBox = nullptr;
  HWND activeDocumentWindow = nullptr;
  RECT filesBarRect{};
  RECT restoredFrameRect{};
  SharedBlock shared;
  HCURSOR handCursor = nullptr;
  HBITMAP currentLineBitmap = nullptr, breakpointBitmap = nullptr;
  WPARAM moduleMenuParameter = 0;  // what the debugger gave with its modules menu

  // Frees the owned brushes, pens and fonts and closes the shared block (at the end of the run).
  void ReleaseOwned() {
    documentBackground.reset();
    lightGreyBrush.reset();
    yellowBrush.reset();
    lightPen.reset();
    shadowPen.reset();
    smallUiFont.reset();
    thinUiFont.reset();
    largeFixedFont.reset();
    smallFixedFont.reset();
    shared.Close();
  }
};

// The running program: its Windows objects, the shell's state and the owners of the core.
struct AppRecord : Win32Resources, ShellState {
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
