// The main menu's changing parts and its help texts.
#include "shell/win32/menus.h"

#include <cctype>
#include <string>

#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "resedit/win32/resource_editor.h"
#include "shell/commands/command_keys.h"
#include "shell/commands/menu_state.h"
#include "shell/commands/recent_files.h"
#include "base/message_table.h"
#include "shell/win32/app_record.h"
#include "shell/win32/command_keys_win32.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal {

namespace {

// Position in the menu bar before MenuOffset is added.
constexpr int kResourcesMenu = 4;
// The popups taken out of the menu bar while the debug menus stand in for them. A non-null
// savedCompiler also marks that the swap is in force, so both are set and cleared together.
HMENU savedCompiler = nullptr, savedVersions = nullptr;

// Returns 1 while the active document is maximised, else 0. Every fixed menu bar position needs
// this added: the Resources menu at 4 is then found at 5. The answer changes as documents are
// maximised or restored, so it is asked for afresh and not kept between calls.
int MenuOffset() {
  // The MDI system puts the maximised document's menu in front.
  HWND active = App().mdiClient ? reinterpret_cast<HWND>(SendMessageA(App().mdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  return active && IsZoomed(active) ? 1 : 0;
}

// Does nothing without an output window. SendMessage returns only after the text has been handled,
// so passing the pointer of a temporary string works.
void Status(const std::string& text) {
  if (App().outputWindow) SendMessageA(App().outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool SearchTextExists() { return false; }  // find and replace keep the search text

}  // namespace

void OnInitMenu(HMENU menu) {
  AppRecord& app = App();
  if (menu != app.mainMenu || app.debugging) return;
  // The changing parts are brought up to date whenever the menu opens.
  CommandKeys();
  // The entries are built before the states are computed, so an item appended here already exists
  // when it is enabled or grayed by command below.
  AppendUserTools();
  RebuildRecentFiles();
  UpdateCompileEntries();
  Editor& ed = TheEditor();
  MenuContext c;
  // Without a current window the document fields of the context keep their defaults and the
  // document is not asked for.
  c.haveDocument = ed.view().window != 0;
  if (c.haveDocument) {
    Document& doc = ed.document();
    // lstrcmpiA gives 0 for equal text and ignores case, so "UNTITLED" counts too.
    c.untitled = !lstrcmpiA(doc.name().c_str(), "untitled");
    c.modified = (doc.flags & kDocModified) != 0;
    c.cSource = (doc.flags & kDocCSource) != 0;
    c.hasCmsId = (doc.flags & kDocHasCmsId) != 0;
    c.selection = ed.view().HasMark();
    c.redoable = TheUndoLog().CanRedo(ed, ed.view().window);
  }
  c.searchText = SearchTextExists();
  c.runtimeSave = app.runtimeSave;
  c.project = !app.projectName.empty() || Settings().project.has_value();
  // The Versions menu needs a project that uses the versioning system; its release commands
  // say themselves when the project has no releases.
  c.projectVersionFolder = Settings().project && (Settings().project->state.projectFlags & 1) != 0;
  c.projectReleases = c.projectVersionFolder;
  c.debugging = app.debugging;
  HWND active = reinterpret_cast<HWND>(SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, 0));
  c.resourceEditorExists = ResourceEditorWindow() != nullptr;
  c.resourceEditorActive = c.resourceEditorExists && active == ResourceEditorWindow();
  for (const MenuItemState& s : ComputeMenuState(CommandKeys(), c)) {
    EnableMenuItem(menu, static_cast<UINT>(s.command), MF_BYCOMMAND | (s.enabled ? MF_ENABLED : MF_GRAYED));
    // Command 1182 is the one item whose check mark is set here as well.
    if (s.command == 1182) CheckMenuItem(menu, 1182, MF_BYCOMMAND | (s.checked ? MF_CHECKED : MF_UNCHECKED));
  }
  // The "&Resources" menu: its first item and the rest by position.
  if (HMENU resources = GetSubMenu(menu, kResourcesMenu + MenuOffset())) {
    const int count = GetMenuItemCount(resources);
    // Items from position 1 on work only while the resource editor is the active MDI child. Item 0
    // goes the other way: it is grayed then, and otherwise keeps the state the pass by command
    // gave it.
    for (int i = 1; i < count; ++i)
      EnableMenuItem(resources, static_cast<UINT>(i), MF_BYPOSITION | (c.resourceEditorActive ? MF_ENABLED : MF_GRAYED));
    if (c.resourceEditorActive) EnableMenuItem(resources, 0, MF_BYPOSITION | MF_GRAYED);
  }
  if (c.resourceEditorActive) ResourceEditorInitMenu(menu);
}

void OnMenuSelect(WPARAM wp, LPARAM lp) {
  const UINT flags = HIWORD(wp);
  // Flags of 0xFFFF with a null menu handle are how Windows reports that the menu was closed.
  if (flags == 0xFFFF && lp == 0) {  // the menu closed: the line status comes back
    if (TheEditor().view().window) UpdateLineStatus();
    else Status("");
    return;
  }
  // For a popup the low word holds a position and not a command, so looking up help for it would
  // find the wrong text.
  if (!TheEditor().view().window || (flags & MF_POPUP) || (flags & MF_SEPARATOR)) return;
  const int command = LOWORD(wp);
  // These twelve ids belong to the user's tools, whose help is built from the program and its
  // arguments. An id with no matching tool leaves the status as it was.
  if (command >= 1300 && command <= 1311) {
    for (const UtilityEntry& t : Settings().utilities)
      if (t.id == command) {
        Status(FormatMessageText(msg::kExecuteTool, t.program, t.arguments));
        return;
      }
    return;
  }
  // Help texts are numbered 7000 above their command, so command 1182 reads message 8182. An empty
  // text leaves the status alone.
  const std::string help = GetMessageText(command + 7000);
  if (!help.empty()) Status(help + ".");
}

// Looks the letter up in upper case with Alt taken as held and Ctrl and Shift read from the
// keyboard. An unbound key gets MNC_IGNORE, which keeps the menu open.
LRESULT OnMenuChar(WPARAM wp, LPARAM) {
  const int letter = std::toupper(static_cast<unsigned char>(LOWORD(wp) & 0xFF));
  KeyState alt;
  alt.alt = true;
  alt.ctrl = GetKeyState(VK_CONTROL) < 0;
  alt.shift = GetKeyState(VK_SHIFT) < 0;
  const int command = FindKeyCommand(CommandKeys(), letter, alt);
  if (!command) return MAKELRESULT(0, MNC_IGNORE);
  // Posted, not sent, so the command runs after this answer has let the menu close.
  PostMessageA(App().frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  return MAKELRESULT(0, MNC_CLOSE);
}

// Removes the entries of the previous call and appends the current list, so it can run at each
// menu opening without piling up items.
void RebuildRecentFiles() {
  AppRecord& app = App();
  HMENU file = app.fileMenu ? app.fileMenu : GetSubMenu(app.mainMenu, 0 + MenuOffset());
  if (!file) return;
  // Old entries are the items whose text starts with a drive, a colon and a backslash.
  for (int i = GetMenuItemCount(file) - 1; i >= 0; --i) {
    // The loop runs from the last item down because a deletion shifts the positions after it.
    char text[300] = {0};
    GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (IsRecentFileMenuText(text)) DeleteMenu(file, static_cast<UINT>(i), MF_BYPOSITION);
  }
  // A trailing separator goes.
  int count = GetMenuItemCount(file);
  // This also takes away the separator an earlier call put before its entries, once those are
  // gone.
  while (count > 0 && (GetMenuState(file, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR)) {
    DeleteMenu(file, static_cast<UINT>(count - 1), MF_BYPOSITION);
    --count;
  }
  char dir[MAX_PATH + 1] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  int added = 0;
  for (const std::string& path : app.recentlyClosed) {
    if (added == kRecentMenuEntries) break;
    // An empty path uses up no command number: for an empty path followed by one file, that file
    // gets kFirstRecentCommand itself.
    if (path.empty()) continue;
    if (added == 0) AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, static_cast<UINT_PTR>(kFirstRecentCommand + added), RecentFileMenuText(path, dir).c_str());
    ++added;
  }
}

// Adds only tools that are not in the menu yet, so repeated calls make no duplicates. Entries
// already there keep their text.
void AppendUserTools() {
  HMENU utils = GetSubMenu(App().mainMenu, 6 + MenuOffset());
  if (!utils) return;
  bool first = true;
  for (const UtilityEntry& t : Settings().utilities) {
    if (t.id < 1300 || t.id > 1311) continue;
    // GetMenuState answers 0xFFFFFFFF when the menu has no item with that command.
    if (GetMenuState(utils, t.id, MF_BYCOMMAND) != 0xFFFFFFFF) continue;
    if (first) AppendMenuA(utils, MF_SEPARATOR, 0, nullptr);
    first = false;
    AppendMenuA(utils, MF_STRING, t.id, t.nickname.c_str());
  }
}

// Keeps item 1290 in step with the current document: added or renamed for a C source, removed with
// its separator for anything else. It stays out while debugging, when another popup takes the
// compiler menu's place.
void UpdateCompileEntries() {
  AppRecord& app = App();
  HMENU compiler = app.compilerMenu ? app.compilerMenu : GetSubMenu(app.mainMenu, 5 + MenuOffset());
  if (!compiler || app.debugging) return;
  Editor& ed = TheEditor();
  const bool cDocument = ed.view().window && (ed.document().flags & kDocCSource);
  const bool present = GetMenuState(compiler, 1290, MF_BYCOMMAND) != 0xFFFFFFFF;
  if (cDocument) {
    std::string name = ed.document().name();
    const std::size_t slash = name.find_last_of("\\/");
    // Only the last part of the path is shown, in lower case: "C:\SRC\MAIN.C" becomes "main.c".
    if (slash != std::string::npos) name = name.substr(slash + 1);
    CharLowerA(name.data());
    std::string text = FormatMessageText(4567, name);
    if (!present) {
      AppendMenuA(compiler, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(compiler, MF_STRING, 1290, text.c_str());
    } else {
      ModifyMenuA(compiler, 1290, MF_BYCOMMAND | MF_STRING, 1290, text.c_str());
    }
    // Both branches have just written the plain text, so the key text is set after either.
    SetMenuKeyText(compiler, 1290);
  } else if (present) {
    DeleteMenu(compiler, 1290, MF_BYCOMMAND);
    const int count = GetMenuItemCount(compiler);
    // The separator was appended right before the entry, so with the entry gone it is the last
    // item.
    if (count > 0 && (GetMenuState(compiler, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(compiler, static_cast<UINT>(count - 1), MF_BYPOSITION);
  }
}

// Puts the debug popups in the places of the compiler and versions menus. A second call changes
// nothing while the first is in force.
void InsertDebugMenus() {
  AppRecord& app = App();
  if (savedCompiler) return;
  const int offset = MenuOffset();
  HMENU debug = LoadMenuA(app.instance, "Debug");
  HMENU modules = LoadMenuA(app.instance, "Modules");
  if (!debug || !modules) return;
  char title[64] = {0};
  GetMenuStringA(app.mainMenu, static_cast<UINT>(7 + offset), title, sizeof title, MF_BYPOSITION);
  // The handles are fetched before RemoveMenu, which detaches a popup without destroying it;
  // DeleteMenu would destroy the menus that must come back later. Each removal is followed by an
  // insertion at the same place, so position 7 still holds after the change at 5.
  savedCompiler = GetSubMenu(app.mainMenu, 5 + offset);
  savedVersions = GetSubMenu(app.mainMenu, 7 + offset);
  RemoveMenu(app.mainMenu, static_cast<UINT>(5 + offset), MF_BYPOSITION);
  InsertMenuA(app.mainMenu, static_cast<UINT>(5 + offset), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(debug), "&Debug");
  RemoveMenu(app.mainMenu, static_cast<UINT>(7 + offset), MF_BYPOSITION);
  InsertMenuA(app.mainMenu, static_cast<UINT>(7 + offset), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(modules), "Modules");
  DrawMenuBar(app.frame);
}

// Undoes InsertDebugMenus. The offset is computed again because a document may have been maximised
// or restored in between.
void RemoveDebugMenus() {
  AppRecord& app = App();
  if (!savedCompiler) return;
  const int offset = MenuOffset();
  HMENU debug = GetSubMenu(app.mainMenu, 5 + offset);
  HMENU modules = GetSubMenu(app.mainMenu, 7 + offset);
  RemoveMenu(app.mainMenu, static_cast<UINT>(5 + offset), MF_BYPOSITION);
  InsertMenuA(app.mainMenu, static_cast<UINT>(5 + offset), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(savedCompiler), "&Compiler");
  RemoveMenu(app.mainMenu, static_cast<UINT>(7 + offset), MF_BYPOSITION);
  InsertMenuA(app.mainMenu, static_cast<UINT>(7 + offset), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(savedVersions), "&Versions");
  // Once detached, the debug popups belong to no menu, so nothing else would free them. The next
  // insertion loads new ones.
  if (debug) DestroyMenu(debug);
  if (modules) DestroyMenu(modules);
  savedCompiler = savedVersions = nullptr;
  DrawMenuBar(app.frame);
}

HMENU DebugModulesMenu() {
  if (!savedCompiler) return nullptr;
  return GetSubMenu(App().mainMenu, 7 + MenuOffset());
}

}  // namespace vexal
