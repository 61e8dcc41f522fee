// The resource editor library (vresdll.dll). It is loaded by full path from the program's own
// folder, never searched for, and used only through its four entry points found by their
// exact names. Its editor runs as one MDI child window of the frame at a time.
#pragma once
#include <windows.h>

#include <string>

namespace vexal {

// Loads the library from `path`; false (with the reason in LastResourceEditorError) when it is
// missing or lacks an entry point. The program goes on without it.
bool LoadResourceEditor(const std::string& path);
// vresdll.dll beside the program's executable.
std::string ResourceEditorPath();
void UnloadResourceEditor();
bool ResourceEditorLoaded();
const std::string& LastResourceEditorError();

// Opens a resource file in the editor's window inside `mdiClient`. Shows what went wrong
// ("Resource editor is active.\nClose it first", "File %s not found!", a missing library or a
// window that was not made) through `showError` and returns null then.
HWND OpenResourceFile(const std::string& file, HWND mdiClient, void (*showError)(const std::string&));
// The editor's window while it exists.
HWND ResourceEditorWindow();
void ResourceEditorInitMenu(HMENU mainMenu);
// The dialog procedure of the "Resource files" page; null without the library.
DLGPROC ResourceFilesPageProc();

// The commands the editor's window takes while it is the active document window.
bool IsResourceEditorCommand(int command);
// Sends such a command to the editor's window; true with its answer when it went there.
bool ForwardToResourceEditor(HWND activeChild, int command, WPARAM wp, LPARAM lp, LRESULT& answer);
// Before a project closes or the program ends: false when the editor says no.
bool ResourceEditorAgreesToClose();

}  // namespace vexal
