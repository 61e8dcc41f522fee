// Reading and writing the shell's settings under HKEY_CURRENT_USER\Software\ocm\Vexal.
#include "shell/win32/shell_settings.h"

#include <windows.h>

#include <cstdlib>

#include "editor/text/editor.h"
#include "platform/settings_store.h"
#include "shell/core/reopen_line.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

const char kRoot[] = "Software\\ocm\\Vexal";

long ReadLong(SettingsStore& s, const char* name, long fallback) {
  auto v = s.Get(kRoot, name);
  if (!v || v->empty()) return fallback;
  return std::atol(v->c_str());
}

std::string ReadText(SettingsStore& s, const char* name, const std::string& fallback) {
  auto v = s.Get(kRoot, name);
  return v ? *v : fallback;
}

bool WriteLong(SettingsStore& s, const char* name, long value) {
  return s.Set(kRoot, name, std::to_string(value));
}

}  // namespace

ShellSettings& Settings() {
  static ShellSettings settings;
  return settings;
}

void LoadSettings() {
  AppRecord& app = App();
  SettingsStore& s = *app.settings;
  ShellSettings& st = Settings();
  st.tabSize = static_cast<int>(ReadLong(s, "Tabsize", st.tabSize));
  if (st.tabSize < 1 || st.tabSize > 32) st.tabSize = 4;
  st.frameZoomed = ReadLong(s, "FrameZoomed", 0) != 0;
  st.frameX = static_cast<int>(ReadLong(s, "FrameX", 0));
  st.frameY = static_cast<int>(ReadLong(s, "FrameY", 0));
  st.frameCX = static_cast<int>(ReadLong(s, "FrameCX", 0));
  st.frameCY = static_cast<int>(ReadLong(s, "FrameCY", 0));
  st.editorFlags = static_cast<unsigned>(ReadLong(s, "EditorFlags", 47));
  st.textColor = static_cast<unsigned>(ReadLong(s, "TextColor", 0)) & 0xFFFFFF;
  st.backgroundColor = static_cast<unsigned>(ReadLong(s, "BackgroundColor", 0xFFFFFF)) & 0xFFFFFF;
  st.fontName = ReadText(s, "FontName", "Courier").substr(0, 31);
  if (st.fontName.empty()) st.fontName = "Courier";
  st.fontHeight = static_cast<int>(ReadLong(s, "FontHeight", -13));
  if (st.fontHeight < -200 || st.fontHeight > 200) st.fontHeight = -13;
  st.fontStyle = static_cast<int>(ReadLong(s, "FontStyle", 0));
  st.fontFamily = static_cast<int>(ReadLong(s, "FontFamily", 49));
  st.currentDir = ReadText(s, "CurrentDir", app.startDirectory);
  st.currentFile = ReadText(s, "CurrentFile", "");
  if (!lstrcmpiA(st.currentFile.c_str(), "untitled")) st.currentFile.clear();
  st.openFiles.clear();
  long count = ReadLong(s, "OpenFiles", 0);
  for (long i = 1; i <= count && i <= 1000; ++i) {
    auto line = s.Get(kRoot, "OpenFile" + std::to_string(i));
    if (!line) break;
    st.openFiles.push_back(*line);
  }
  app.editorFlags = st.editorFlags;
  app.background = st.backgroundColor;
  app.foreground = st.textColor;
  TheEditor().editorFlags = st.editorFlags;
  TheEditor().tabWidth = static_cast<std::uint32_t>(st.tabSize);
}

void SaveSettings() {
  AppRecord& app = App();
  if (app.options.secondary) return;  // a secondary instance never writes settings
  SettingsStore& s = *app.settings;
  ShellSettings& st = Settings();
  Editor& ed = TheEditor();
  char dir[MAX_PATH + 1] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  bool ok = WriteLong(s, "Tabsize", st.tabSize) && WriteLong(s, "EditorFlags", static_cast<long>(app.editorFlags)) &&
            WriteLong(s, "FrameZoomed", app.frame && IsZoomed(app.frame) ? 1 : 0) &&
            WriteLong(s, "TextColor", static_cast<long>(st.textColor)) &&
            WriteLong(s, "BackgroundColor", static_cast<long>(st.backgroundColor)) && s.Set(kRoot, "CurrentDir", dir) &&
            s.Set(kRoot, "FontName", st.fontName) && WriteLong(s, "FontHeight", st.fontHeight) &&
            WriteLong(s, "FontStyle", st.fontStyle) && WriteLong(s, "FontFamily", st.fontFamily);
  std::string current;
  if (ed.view().window) current = ed.document().name();
  ok = ok && s.Set(kRoot, "CurrentFile", current);
  if (!ok) return;
  WriteLong(s, "FrameX", st.frameX);
  WriteLong(s, "FrameY", st.frameY);
  WriteLong(s, "FrameCX", st.frameCX);
  WriteLong(s, "FrameCY", st.frameCY);
  // The document windows in MDI order.
  std::vector<std::string> lines;
  if (app.mdiClient) {
    for (HWND child = GetWindow(app.mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      EditView* view = ViewOfWindow(child);
      if (!view || (view->document().flags & kDocInternal)) continue;
      WINDOWPLACEMENT wp{};
      wp.length = sizeof wp;
      GetWindowPlacement(child, &wp);
      ReopenLine l;
      l.path = view->document().name();
      l.line = static_cast<long>(view->document().LineNumberOf(view->dot.line()));
      RECT r = wp.rcNormalPosition;
      MapWindowPoints(app.mdiClient, nullptr, reinterpret_cast<POINT*>(&r), 2);
      l.left = r.left;
      l.top = r.top;
      l.right = r.right;
      l.bottom = r.bottom;
      l.minimised = IsIconic(child) != 0;
      l.maximised = IsZoomed(child) != 0;
      lines.push_back(FormatReopenLine(l));
    }
  }
  std::reverse(lines.begin(), lines.end());  // the bottom window first, the active one last
  WriteLong(s, "OpenFiles", static_cast<long>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) s.Set(kRoot, "OpenFile" + std::to_string(i + 1), lines[i]);
}

}  // namespace vexal
