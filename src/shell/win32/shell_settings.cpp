// Connects the settings store to the frame: the context it needs (the registry, a folder
// question for the first run, the command line), and the state of the windows it saves.
#include "shell/win32/shell_settings.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "editor/text/editor.h"
#include "editor/view/view_style.h"
#include "platform/file_system.h"
#include "platform/win32/registry_settings_store.h"
#include "shell/settings/all_settings.h"
#include "shell/win32/app_record.h"
#include "shell/win32/project_breakpoints.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

std::optional<std::string> ChooseDirectory(const std::string& title, const std::string&) {
  BROWSEINFOA bi{};
  bi.hwndOwner = App().frame;
  bi.lpszTitle = title.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&bi);
  if (!list) return std::nullopt;
  char path[MAX_PATH + 1] = {0};
  bool ok = SHGetPathFromIDListA(list, path) != FALSE;
  CoTaskMemFree(list);
  if (!ok) return std::nullopt;
  return std::string(path);
}

SettingsContext MakeContext() {
  AppRecord& app = App();
  auto* registry = static_cast<RegistrySettingsStore*>(app.settings.get());
  SettingsContext context{*app.settings, RealFileSystem()};
  context.chooseDirectory = ChooseDirectory;
  context.commandLine = GetCommandLineA();
  context.currentDirectory = app.startDirectory;
  context.saveSettings = app.runtimeSave && !app.options.secondary;
  context.lastErrorCode = [registry] { return registry->LastError(); };
  return context;
}

OpenFileEntry WindowEntry(HWND child, EditView& view) {
  AppRecord& app = App();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(child, &wp);
  RECT r = wp.rcNormalPosition;
  MapWindowPoints(app.mdiClient, nullptr, reinterpret_cast<POINT*>(&r), 2);
  OpenFileEntry e;
  e.path = view.document().name();
  e.line = static_cast<std::int32_t>(view.document().LineNumberOf(view.dot.line()));
  e.rect = ScreenRect{r.left, r.top, r.right, r.bottom};
  if (IsIconic(child)) e.rect.left = -e.rect.left;
  if (IsZoomed(child)) e.rect.right = -e.rect.right;
  return e;
}

}  // namespace

SettingsContext CurrentSettingsContext() { return MakeContext(); }

AppSettings& Settings() {
  static AppSettings settings;
  return settings;
}

void LoadSettings() {
  AppRecord& app = App();
  AppSettings& st = Settings();
  SettingsContext context = MakeContext();
  // Settings load before the run-time save switch is set; a run that will save (no files or
  // switches on its command line, not a second instance) may already rewrite what it consumes.
  context.saveSettings = app.options.saveSettings && app.commandLine.empty() && !app.options.secondary;
  OfferBuiltInLanguages(st);
  LoadAllSettings(context, st);
  AttachScanner(TheEditor(), st);
  app.editorFlags = static_cast<unsigned>(st.editor.editorFlags);
  app.background = static_cast<COLORREF>(st.editor.backgroundColor) & 0xFFFFFF;
  app.foreground = static_cast<COLORREF>(st.editor.textColor) & 0xFFFFFF;
  app.compilerRoot = st.paths.compilerRoot;
  Editor& ed = TheEditor();
  ed.editorFlags = static_cast<std::uint32_t>(st.editor.editorFlags);
  ed.tabWidth = SaneTabWidth(st.editor.tabSize);
}

void SaveSettings() {
  AppRecord& app = App();
  if (app.options.secondary || !app.runtimeSave) return;
  AppSettings& st = Settings();
  Editor& ed = TheEditor();
  // The document windows that are not internal, bottom first so the active one reopens last.
  st.openWindows.clear();
  if (app.mdiClient) {
    for (HWND child = GetWindow(app.mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      EditView* view = ViewOfWindow(child);
      if (!view || (view->document().flags & kDocInternal)) continue;
      st.openWindows.push_back(WindowEntry(child, *view));
    }
  }
  std::reverse(st.openWindows.begin(), st.openWindows.end());
  st.paths.currentFile = ed.view().window ? ed.document().name() : std::string();
  char dir[MAX_PATH + 1] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  st.paths.currentDir = dir;
  st.frame.zoomed = app.frame && IsZoomed(app.frame);
  StoreLanguages(st);
  if (st.project) st.project->state.breakpoints = ProjectBreakpointsNow();
  SettingsContext context = MakeContext();
  SaveAllSettings(context, st);
}

}  // namespace vexal
