// The build results window and going to a diagnostic.
#include "project/win32/build_results_window.h"

#include <windows.h>

#include "editor/text/document.h"
#include "editor/text/edit_view.h"
#include "editor/text/editor.h"
#include "editor/text/text_line.h"
#include "project/build/diagnostics.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"

namespace vexal::project::win32 {
namespace {

// Lists the lines of a build and leads from a row back to the source line it names. The rows are
// kept as wrapped, because a row index from the list must match them; a diagnostic spread over
// several rows is joined again before it is parsed. ShowBuildResults sets the rows and the folder,
// which later clicks rely on.
std::vector<std::string> g_lines;  // as listed, after wrapping
std::string g_folder;

// Selects the whole line (the mark at its start, the dot at its end) and recentres on it.
void SelectLine(int number) {
  Editor& ed = TheEditor();
  ed.GoToLineColumn(static_cast<std::uint32_t>(number), 0);
  EditView& view = ed.view();
  Document& doc = view.document();
  if (TextLine* line = view.dot.line()) {
    view.mark.Set(&doc, line, 0);
    view.dot.Set(&doc, line, line->length);
    std::uint32_t n = doc.LineNumberOf(line);
    std::uint32_t top = n > static_cast<std::uint32_t>(view.rows / 2) ? n - view.rows / 2 : 1;
    view.top.Set(&doc, doc.LineAt(top), 0);
  }
  InvalidateCurrentView();
  UpdateLineStatus();
}

// The lines cut to the list's width (less a vertical scroll bar).
std::vector<std::string> Wrapped(const std::vector<std::string>& lines) {
  HWND list = output::ListWindow();
  if (!list) return lines;
  RECT r{};
  GetClientRect(list, &r);
  int width = r.right - r.left - GetSystemMetrics(SM_CXVSCROLL);
  if (width <= 0) return lines;
  HDC dc = GetDC(list);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
  // Measured in the list's own font, or the pieces would not match its width; the old font is
  // selected again before the DC is released.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  auto fits = [dc, width](std::string_view s) {
    SIZE size{};
    GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
    return size.cx <= width;
  };
  std::vector<std::string> shown;
  for (const auto& line : lines)
    for (auto& piece : WrapListLine(line, fits)) shown.push_back(std::move(piece));
  if (old) SelectObject(dc, old);
  ReleaseDC(list, dc);
  return shown;
}

void OnDoubleClick(HWND holder) {
  try {
    auto chosen = output::SelectedLine(holder);
    if (!chosen) return;
    // The index counts rows of the clicked list, so its rows are taken over first.
    g_lines = output::ListLines(holder);
    GoToDiagnosticOf(chosen->index);
  } catch (...) {
  }
}

// The rows are already wrapped and are listed as they are.
void Refill() {
  output::BeginResultList(output::kTabBuild, OnDoubleClick);
  output::AppendLines(g_lines);
}

}  // namespace

void ShowBuildResults(const std::vector<std::string>& lines, const std::string& folder) {
  static bool registered = false;
  // The comma expression registers Refill once, on the first results.
  if (!registered) registered = (output::RegisterTabActivation(output::kTabBuild, Refill), true);
  g_folder = folder;
  output::BeginResultList(output::kTabBuild, OnDoubleClick);
  g_lines = Wrapped(lines);
  output::AppendLines(g_lines);
  // The first error goes to the status line.
  for (const auto& l : lines)
    if (auto d = ParseDiagnostic(l, folder)) {
      output::ShowStatus(d->text);
      return;
    }
  if (!lines.empty()) output::ShowStatus(lines.back());
}

bool GoToDiagnosticOf(int index) {
  if (index < 0) return false;
  std::size_t first = 0;
  // `first` receives the row where the diagnostic begins, so a click on a continuation selects its
  // start.
  std::string text = JoinContinuations(g_lines, static_cast<std::size_t>(index), &first);
  if (HWND list = output::ListWindow()) SendMessageA(list, LB_SETCURSEL, first, 0);
  auto d = ParseDiagnostic(text, g_folder);
  if (!d) return false;
  // Quoted because the path may contain blanks.
  HWND w = OpenDocument("\"" + d->file + "\"");
  if (!w) return false;
  if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
  MakeViewCurrent(w);
  SelectLine(d->line);
  output::ShowStatus(d->text);
  return true;
}

const std::vector<std::string>& ResultLines() { return g_lines; }

}  // namespace vexal::project::win32
