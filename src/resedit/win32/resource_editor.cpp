// Loading vresdll.dll and calling its four entry points.
#include "resedit/win32/resource_editor.h"

#include <algorithm>
#include <array>

#include "base/message_table.h"

namespace vexal {

namespace {

using InitFunction = int(__cdecl*)(const char* file, int mode, HWND mdiClient);
using WindowFunction = HWND(__cdecl*)();
using MenuFunction = void(__cdecl*)(HMENU menu);

// What is known of the loaded library. The four entry points are set together with the module and
// may be called only while it stays loaded. The error text is kept when a load fails, while
// everything else is then empty.
struct Library {
  HMODULE module = nullptr;
  InitFunction init = nullptr;
  WindowFunction window = nullptr;
  MenuFunction menu = nullptr;
  DLGPROC filesPage = nullptr;
  HWND editor = nullptr;
  std::string error;
};
Library lib;

// Searched from end to end, so the order has no meaning.
constexpr std::array<int, 21> kForwarded = {1103, 1104, 1151, 1110, 1111, 1112, 1113, 1109, 1459, 1453, 1141,
                                            1134, 1454, 1450, 1253, 1259, 1260, 1263, 1261, 7053, 7066};

}  // namespace

// Cuts the executable's path at its last slash of either kind: "C:\Vexal\vexal.exe" gives
// "C:\Vexal\vresdll.dll". Without a slash the folder is ".".
std::string ResourceEditorPath() {
  char path[MAX_PATH * 2] = {0};
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, n);
  const std::size_t slash = folder.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  return folder + "\\vresdll.dll";
}

// The library loaded before is released first, so after a failed load none is left, not even the
// earlier one.
bool LoadResourceEditor(const std::string& path) {
  UnloadResourceEditor();
  // A full path only: the library is never looked for along the search path.
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    lib.error = "The resource editor library " + path + " could not be loaded (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  auto find = [&](const char* name) { return GetProcAddress(module, name); };
  auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(find("_InitVexalres")));
  auto window = reinterpret_cast<WindowFunction>(reinterpret_cast<void*>(find("_GetVexalresHwnd")));
  auto menu = reinterpret_cast<MenuFunction>(reinterpret_cast<void*>(find("_InitMenu")));
  // "@16" is the 32-bit __stdcall decoration for 16 bytes of arguments, the four parameters of a
  // dialog procedure.
  auto page = reinterpret_cast<DLGPROC>(reinterpret_cast<void*>(find("_FilesConfigDlgProc@16")));
  // Every absent name is gathered, so that one message lists them all.
  std::string missing;
  if (!init) missing += " _InitVexalres";
  if (!window) missing += " _GetVexalresHwnd";
  if (!menu) missing += " _InitMenu";
  if (!page) missing += " _FilesConfigDlgProc@16";
  // The pointers are still locals here, so the shared state never holds half a library.
  if (!missing.empty()) {
    FreeLibrary(module);
    lib.error = "The resource editor library " + path + " lacks the entry points" + missing;
    return false;
  }
  lib.module = module;
  lib.init = init;
  lib.window = window;
  lib.menu = menu;
  lib.filesPage = page;
  lib.error.clear();
  return true;
}

void UnloadResourceEditor() {
  // The window goes before the library, because the code that handles its messages must still be
  // in memory while it is destroyed.
  if (lib.editor && IsWindow(lib.editor)) DestroyWindow(lib.editor);
  if (lib.module) FreeLibrary(lib.module);
  // Also clears the error text, so a reason must be read before the next unload or load.
  lib = Library{};
}

bool ResourceEditorLoaded() { return lib.module != nullptr; }
const std::string& LastResourceEditorError() { return lib.error; }

HWND ResourceEditorWindow() {
  // The closing of the window is noticed here, at the next question, so the other functions ask
  // this one instead of reading the field.
  if (lib.editor && !IsWindow(lib.editor)) lib.editor = nullptr;  // destroyed: forgotten
  return lib.editor;
}

HWND OpenResourceFile(const std::string& file, HWND mdiClient, void (*showError)(const std::string&)) {
  auto error = [&](const std::string& text) {
    if (showError) showError(text);
  };
  // One editor at a time: the open window is left as it is and the new file is refused.
  if (ResourceEditorWindow()) {
    error("Resource editor is active.\nClose it first");
    return nullptr;
  }
  if (!lib.module) {
    error(lib.error.empty() ? std::string("The resource editor library is not loaded") : lib.error);
    return nullptr;
  }
  // Zero means that the file was not opened. The window may be asked for only after this call.
  if (!lib.init(file.c_str(), 1, mdiClient)) {
    error(FormatMessageText(4036, file));
    return nullptr;
  }
  HWND window = lib.window();
  if (!window || !IsWindow(window)) {
    error("The resource editor did not make its window for " + file);
    return nullptr;
  }
  // Remembered only once it is known to be a real window.
  lib.editor = window;
  // Posted, not sent: the MDI client maximises the window when the message loop gets to it, after
  // this function has returned.
  PostMessageA(mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window), 0);
  return window;
}

void ResourceEditorInitMenu(HMENU mainMenu) {
  // Without a living editor window the menu is left untouched.
  if (lib.menu && ResourceEditorWindow()) lib.menu(mainMenu);
}

DLGPROC ResourceFilesPageProc() { return lib.filesPage; }

bool IsResourceEditorCommand(int command) {
  return std::find(kForwarded.begin(), kForwarded.end(), command) != kForwarded.end();
}

bool ForwardToResourceEditor(HWND activeChild, int command, WPARAM wp, LPARAM lp, LRESULT& answer) {
  HWND editor = ResourceEditorWindow();
  // All three conditions must hold; otherwise the answer is not written and the caller handles the
  // command itself.
  if (!editor || activeChild != editor || !IsResourceEditorCommand(command)) return false;
  // The message parameters go on unchanged; the separate command number serves only for the test
  // above.
  answer = SendMessageA(editor, WM_COMMAND, wp, lp);
  return true;
}

bool ResourceEditorAgreesToClose() {
  HWND editor = ResourceEditorWindow();
  if (!editor) return true;
  // The message only asks: nonzero means consent, and the window is not closed here.
  return SendMessageA(editor, WM_QUERYENDSESSION, 0, 0) != 0;
}

}  // namespace vexal
