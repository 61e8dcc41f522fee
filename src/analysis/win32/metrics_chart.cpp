/*
 * Shows the measures of a document's functions as a line chart in its own window, next to a
 * modeless dialog that lists the same functions. ShowMetricsChart creates both and hands a
 * ChartState to the window. ChartProc changes the measure or the marked line there and invalidates
 * the window, and PaintChart draws from the state. Painting, printing and hit testing take their
 * coordinates from GeometryOf, so a click finds the line that was drawn. The dialog holds a plain
 * pointer to the same state, so it has to go before the state is freed.
 */
#include "analysis/win32/metrics_chart.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>

#include "analysis/metrics/metrics_texts.h"
#include "analysis/win32/analysis_ids.h"
#include "analysis/win32/metrics_dialog.h"
#include "analysis/win32/print_pages.h"
#include "analysis/win32/window_state.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {
namespace {

constexpr char kChartClass[] = "VexalMetricsChart";
constexpr UINT_PTR kMarkTimer = 1;
constexpr UINT kMarkMilliseconds = 800;
constexpr int kMargin = 40;
// In pixels to either side of a line, so a line answers to clicks in a band 7 pixels wide.
constexpr int kHitDistance = 3;
constexpr COLORREF kMarkColour = RGB(255, 0, 0);

struct ChartState {
  analysis::ChartModel model;
  analysis::ChartMeasure measure = analysis::ChartMeasure::Length;
  // Index into model.points, or -1 while no line is marked.
  int marked = -1;
  // Null when the dialog could not be created; the chart works without it.
  HWND companion = nullptr;
  // Borrowed from the caller of ShowMetricsChart. The window lives on after that call returns, so
  // the shell must outlive the window.
  const AnalysisShell* shell = nullptr;
};

// The drawing area and the x of each function's line in it.
struct ChartGeometry {
  RECT plot{};
  double top = 0;  // the largest value, at the top of the plot
  int LineX(std::size_t i, std::size_t count) const {
    const int width = plot.right - plot.left;
    return plot.left + static_cast<int>((i + 1) * static_cast<std::size_t>(width) / (count + 1));
  }
  // Window y grows downwards, so the height is taken off the bottom. With top 50 and a plot from
  // 20 to 320, the value 25 gives 320 - 150 = 170. When no value is above zero, the early return
  // avoids a division by zero and the lines have no height.
  int ValueY(double v) const {
    if (top <= 0) return plot.bottom;
    return plot.bottom - static_cast<int>((v / top) * (plot.bottom - plot.top));
  }
};

// An area of 500 by 300 at the origin gives a plot from (40, 20) to (480, 260). The scale follows
// the largest value of the current measure, so changing the measure rescales the chart.
ChartGeometry GeometryOf(const ChartState& s, const RECT& area) {
  ChartGeometry g;
  g.plot = {area.left + kMargin, area.top + kMargin / 2, area.right - kMargin / 2, area.bottom - kMargin};
  for (const auto& p : s.model.points) g.top = std::max(g.top, p.Value(s.measure));
  return g;
}

// Draws into whatever context and rectangle it is given, because the window and the printer both
// use it.
void PaintChart(HDC dc, const RECT& area, const ChartState& s) {
  const ChartGeometry g = GeometryOf(s, area);
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, g.plot.left, g.plot.top, nullptr);
  LineTo(dc, g.plot.left, g.plot.bottom);
  LineTo(dc, g.plot.right, g.plot.bottom);
  const std::string top = analysis::FormatMeasure(g.top);
  TextOutA(dc, area.left + 2, g.plot.top, top.c_str(), static_cast<int>(top.size()));
  TextOutA(dc, area.left + 2, g.plot.bottom - 16, "0", 1);
  const HPEN red = CreatePen(PS_SOLID, 3, kMarkColour);
  const auto count = s.model.points.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int x = g.LineX(i, count);
    // Only the marked line changes the pen; marked is -1 when there is none and then equals no
    // index. The old pen is put back after the line, so red is not selected in the context when it
    // is deleted below.
    const HGDIOBJ old = static_cast<int>(i) == s.marked ? SelectObject(dc, red) : nullptr;
    MoveToEx(dc, x, g.plot.bottom, nullptr);
    LineTo(dc, x, g.ValueY(s.model.points[i].Value(s.measure)));
    if (old) SelectObject(dc, old);
  }
  DeleteObject(red);
  const std::string_view hint = analysis::kChartHintText;
  TextOutA(dc, g.plot.left, area.bottom - kMargin / 2 - 8, hint.data(), static_cast<int>(hint.size()));
}

// Compares x alone, so a click above or below a line still hits it. Where bands overlap, the
// function with the lower index wins.
int PointAt(const ChartState& s, const RECT& area, int x) {
  const ChartGeometry g = GeometryOf(s, area);
  const auto count = s.model.points.size();
  for (std::size_t i = 0; i < count; ++i)
    if (std::abs(g.LineX(i, count) - x) <= kHitDistance) return static_cast<int>(i);
  return -1;
}

// Relies on the menu ids from IDM_CHART_LENGTH to IDM_CHART_DENSITY being consecutive and in the
// order of ChartMeasure, which starts at 0.
void CheckMeasure(HWND window, const ChartState& s) {
  for (int id = IDM_CHART_LENGTH; id <= IDM_CHART_DENSITY; ++id)
    CheckMenuItem(GetMenu(window), static_cast<UINT>(id),
                  id - IDM_CHART_LENGTH == static_cast<int>(s.measure) ? MF_CHECKED : MF_UNCHECKED);
}

// Writes one tab-separated row per function with all five measures, whichever one is on display.
// The dialog itself asks before an existing file is replaced.
void SaveChart(HWND window, const ChartState& s) {
  char path[MAX_PATH] = "metrics.txt";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  if (!GetSaveFileNameA(&ofn)) return;
  std::string text = "Function\tLength\tVolume\tComments\tCyclomatic\tDensity\r\n";
  for (const auto& p : s.model.points) {
    text += p.name;
    // Must keep the order of the headings above.
    for (auto m : {analysis::ChartMeasure::Length, analysis::ChartMeasure::Volume, analysis::ChartMeasure::Comments,
                   analysis::ChartMeasure::Cyclomatic, analysis::ChartMeasure::Density})
      text += "\t" + analysis::FormatMeasure(p.Value(m));
    text += "\r\n";
  }
  if (const FileError err = s.shell->files().WriteFileAtomic(path, text))
    s.shell->prompt().ShowError(std::string("Can't write ") + path + ": " + err.message);
}

INT_PTR CALLBACK CompanionProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* s = reinterpret_cast<ChartState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      s = reinterpret_cast<ChartState*>(lp);
      std::string title(analysis::kChartFunctionsFormat);
      // The format has to contain "%d": without it find returns npos and replace throws.
      title.replace(title.find("%d"), 2, std::to_string(s->model.points.size()));
      SetWindowTextA(dialog, title.c_str());
      // The combo box index is used below as an index into names and metrics, so the box must keep
      // the order in which names are added.
      for (const auto& name : s->model.functions.names)
        SendDlgItemMessageA(dialog, IDC_CHART_FUNCTION_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      SendDlgItemMessageA(dialog, IDC_CHART_FUNCTION_LIST, CB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_CHART_SELECT && s) {
        const auto index = SendDlgItemMessageA(dialog, IDC_CHART_FUNCTION_LIST, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) return TRUE;
        // Works on a copy, so stepping through functions in the analysis dialog leaves the chart's
        // model alone.
        analysis::MetricsDialogModel model = s->model.functions;
        model.current = static_cast<int>(index);
        if (!model.metrics[static_cast<std::size_t>(index)])
          s->shell->prompt().ShowError(analysis::EmptyFunctionMessage(model.names[static_cast<std::size_t>(index)]));
        else
          ShowMetricsDialog(dialog, model, *s->shell);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

LRESULT CALLBACK ChartProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // Messages already arrive while CreateWindowExA runs, before the state is attached, so the
  // handlers test s.
  ChartState* s = StateOf<ChartState>(window);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Done even without a state: BeginPaint validates the window, and without it WM_PAINT would
      // keep coming.
      HDC dc = BeginPaint(window, &ps);
      RECT area;
      GetClientRect(window, &area);
      if (s) PaintChart(dc, area, *s);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      RECT area;
      GetClientRect(window, &area);
      const int i = s ? PointAt(*s, area, static_cast<short>(LOWORD(lp))) : -1;
      if (i < 0) return 0;
      s->marked = i;
      s->shell->status(analysis::ChartPointText(s->model.points[static_cast<std::size_t>(i)], s->measure));
      InvalidateRect(window, nullptr, TRUE);
      // Setting a timer with the same id restarts it, so a second click within 800 ms gives the
      // new mark its full time.
      SetTimer(window, kMarkTimer, kMarkMilliseconds, nullptr);
      return 0;
    }
    case WM_TIMER:
      // Windows timers repeat until killed; this one is to fire once per click.
      KillTimer(window, kMarkTimer);
      if (s) s->marked = -1;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_COMMAND:
      if (!s) break;
      switch (LOWORD(wp)) {
        case IDM_CHART_SAVE_AS:
          SaveChart(window, *s);
          return 0;
        case IDM_CHART_PRINT: {
          char title[256] = {0};
          GetWindowTextA(window, title, sizeof title);
          PrintPages(window, s->shell->prompt(), title, [](const RECT&) { return 1; },
                     [s](HDC dc, const RECT& page, int) { PaintChart(dc, page, *s); });
          return 0;
        }
        case IDM_CHART_CLOSE:
          DestroyWindow(window);
          return 0;
        default:
          if (LOWORD(wp) >= IDM_CHART_LENGTH && LOWORD(wp) <= IDM_CHART_DENSITY) {
            // The inverse of CheckMeasure's mapping: IDM_CHART_LENGTH + 2 selects the measure with
            // value 2.
            s->measure = static_cast<analysis::ChartMeasure>(LOWORD(wp) - IDM_CHART_LENGTH);
            CheckMeasure(window, *s);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
          }
      }
      break;
    case WM_DESTROY:
      // The companion's DWLP_USER points into this state, so it is destroyed here, before
      // WM_NCDESTROY drops the state.
      if (s && s->companion) DestroyWindow(s->companion);
      return 0;
    case WM_NCDESTROY:
      DropState<ChartState>(window);
      break;
  }
  return DefWindowProcA(window, message, wp, lp);
}

void RegisterChartClass(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = GuardedWindowProc<ChartProc>;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kChartClass;
  // Stays false after a failure, so the next chart tries to register again.
  registered = RegisterClassA(&wc) != 0;
}

}  // namespace

void ShowMetricsChart(const AnalysisShell& shell, analysis::ChartModel model) {
  RegisterChartClass(shell.instance);
  auto state = std::make_unique<ChartState>();
  state->model = std::move(model);
  state->shell = &shell;
  const HMENU menu = LoadMenuA(shell.instance, MAKEINTRESOURCEA(IDM_CHART_MENU));
  const HWND window = CreateWindowExA(0, kChartClass, state->model.title.c_str(), WS_OVERLAPPEDWINDOW,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 560, 360, shell.frame(), menu, shell.instance, nullptr);
  if (!window) {
    // A window takes over its menu only once it has been created, so on failure the menu is freed
    // here. The unique_ptr frees the state.
    if (menu) DestroyMenu(menu);
    return;
  }
  // Taken before the move empties the unique_ptr; the rest of the function needs it.
  ChartState* s = state.get();
  AttachState(window, std::move(state));
  CheckMeasure(window, *s);
  s->companion = CreateDialogParamA(shell.instance, MAKEINTRESOURCEA(IDD_CHART_FUNCTIONS), window,
                                    GuardedDialogProc<CompanionProc>, reinterpret_cast<LPARAM>(s));
  ShowWindow(window, SW_SHOW);
  if (s->companion) {
    RECT r;
    GetWindowRect(window, &r);
    // Puts the companion at the chart's top right corner. SWP_NOSIZE makes the zero width and
    // height count for nothing.
    SetWindowPos(s->companion, nullptr, r.right, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(s->companion, SW_SHOW);
  }
}

}  // namespace vexal::win32
