/*
 * Lays out a call tree once, then shows it in a scrolling window and prints it through the same
 * drawing routine. ShowTreeWindow measures the nodes, creates the window and hands it a TreeState,
 * which TreeProc looks up from the handle for each message and drops at WM_NCDESTROY. Node
 * positions stay in layout coordinates; painting, clicks and printing apply their own offsets. The
 * state is attached only after CreateWindowExA returns, so messages sent during creation find none
 * and the handlers must test for null.
 */
#include "analysis/win32/tree_window.h"

#include <algorithm>

#include "analysis/calltree/tree_layout.h"
#include "analysis/win32/analysis_ids.h"
#include "analysis/win32/print_pages.h"
#include "analysis/win32/window_state.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {
namespace {

constexpr int kScrollLine = 15;
constexpr int kConnectorRun = 18;  // from the parent's edge to the vertical line
// Blank border in the window: painting adds it, hit testing subtracts it and the scroll range
// counts it twice. Printing does without it.
constexpr int kTreeMargin = 10;

struct TreeState {
  analysis::TreeModel model;
  analysis::TreeExtent extent;
  // Owned here. The same font measures the names and draws them, which keeps the box widths in
  // step with the text.
  HFONT font = nullptr;
  int scrollX = 0, scrollY = 0;
  int selected = analysis::kNoNode;
  // Borrowed, not copied: the shell passed to ShowTreeWindow must outlive the window.
  const AnalysisShell* shell = nullptr;
  ~TreeState() {
    if (font) DeleteObject(font);
  }
};

HFONT TreeFont() {
  return CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
}

// Draws the tree with its origin at (dx, dy).
void PaintTree(HDC dc, const TreeState& s, int dx, int dy) {
  const HGDIOBJ oldFont = SelectObject(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  const auto& nodes = s.model.tree.nodes;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& n = nodes[i];
    const int x = n.x + dx, y = n.y + dy;
    Rectangle(dc, x, y, x + n.width, y + n.height);
    const std::string& name = n.name;
    TextOutA(dc, x + 2, y + 3, name.c_str(), static_cast<int>(name.size()));
    if (static_cast<int>(i) == s.selected) {
      // Inverts one pixel inside the box so that its outline stays as drawn.
      RECT r{x + 1, y + 1, x + n.width - 1, y + n.height - 1};
      InvertRect(dc, &r);
    }
    if (n.parent == analysis::kNoNode) continue;
    const auto& p = nodes[static_cast<std::size_t>(n.parent)];
    // The connector leaves the middle of the parent's right edge. With no offset, a parent at (0,
    // 0) sized 60 by 20 and a child at y 40 of height 20 give a line from (60, 10) to (78, 10),
    // down to (78, 50), then across to the child's left edge.
    const int px = p.x + dx + p.width, py = p.y + dy + p.height / 2, cy = y + n.height / 2;
    MoveToEx(dc, px, py, nullptr);
    LineTo(dc, px + kConnectorRun, py);
    LineTo(dc, px + kConnectorRun, cy);
    LineTo(dc, x, cy);
  }
  // The font must be out of the DC before TreeState's destructor deletes it.
  SelectObject(dc, oldFont);
}

// Pulls the scroll position back into range after a resize or a scroll, then publishes it. An
// extent 800 wide gives a width of 820; with a client 640 wide, scrollX may reach 180, which is
// also the furthest the bar goes with range 0 to 819 and page 640.
void UpdateScrollBars(HWND window, TreeState& s) {
  RECT client;
  GetClientRect(window, &client);
  const int width = s.extent.width + 2 * kTreeMargin, height = s.extent.height + 2 * kTreeMargin;
  s.scrollX = std::clamp(s.scrollX, 0, std::max(0, width - static_cast<int>(client.right)));
  s.scrollY = std::clamp(s.scrollY, 0, std::max(0, height - static_cast<int>(client.bottom)));
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, width - 1, static_cast<UINT>(client.right), s.scrollX, 0};
  SetScrollInfo(window, SB_HORZ, &si, TRUE);
  si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, height - 1, static_cast<UINT>(client.bottom), s.scrollY, 0};
  SetScrollInfo(window, SB_VERT, &si, TRUE);
}

// The cases move the position without checking bounds; UpdateScrollBars clamps it before anything
// is repainted.
void Scroll(HWND window, TreeState& s, int bar, WPARAM wp) {
  RECT client;
  GetClientRect(window, &client);
  int& pos = bar == SB_HORZ ? s.scrollX : s.scrollY;
  const int page = bar == SB_HORZ ? client.right : client.bottom;
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= kScrollLine; break;
    case SB_LINEDOWN: pos += kScrollLine; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS};
      GetScrollInfo(window, bar, &si);
      // The message itself carries only 16 bits of thumb position, so the full value is asked from
      // the scroll bar.
      pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  UpdateScrollBars(window, s);
  InvalidateRect(window, nullptr, TRUE);
}

// Cuts the tree into a grid of pages, numbered across and then down. For a page of 2000 by 3000
// and an extent of 4500 by 3500, the usable height is 2960, giving 3 columns and 2 rows. Page 5 is
// then column 1, row 1, and draws the tree at (-2000, -2920).
void PrintTree(HWND window, TreeState& s) {
  const std::string title = "Function tree of " + s.model.rootName;
  constexpr int kHeaderHeight = 40;
  // At least 1, because rows divides by it.
  auto usableHeight = [](const RECT& page) { return std::max(1, static_cast<int>(page.bottom) - kHeaderHeight); };
  auto columns = [&](const RECT& page) -> int {
    const int width = std::max(1, static_cast<int>(page.right));
    return std::max(1, (s.extent.width + width - 1) / width);
  };
  auto rows = [&](const RECT& page) -> int {
    const int usable = usableHeight(page);
    return std::max(1, (s.extent.height + usable - 1) / usable);
  };
  PrintPages(window, s.shell->prompt(), title, [&](const RECT& page) -> int { return columns(page) * rows(page); },
             [&](HDC dc, const RECT& page, int number) {
               const int cols = columns(page), usable = usableHeight(page);
               const int col = (number - 1) % cols, row = (number - 1) / cols;
               const std::string header = "Page " + std::to_string(number) + " ";
               SetTextAlign(dc, TA_RIGHT);
               TextOutA(dc, page.right, 0, header.c_str(), static_cast<int>(header.size()));
               SetTextAlign(dc, TA_LEFT);
               // Keeps the part of the tree that belongs to the row above out of the header strip.
               IntersectClipRect(dc, 0, kHeaderHeight, page.right, page.bottom);
               PaintTree(dc, s, -col * page.right, kHeaderHeight - row * usable);
               // IntersectClipRect can only shrink the clip region, so it is lifted here before
               // anything else is drawn on this DC.
               SelectClipRgn(dc, nullptr);
             });
}

LRESULT CALLBACK TreeProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  TreeState* s = StateOf<TreeState>(window);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      // BeginPaint and EndPaint run even without a state; otherwise the window would stay invalid
      // and WM_PAINT would keep coming.
      if (s) PaintTree(dc, *s, kTreeMargin - s->scrollX, kTreeMargin - s->scrollY);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_SIZE:
      if (s) UpdateScrollBars(window, *s);
      return 0;
    case WM_HSCROLL:
      if (s) Scroll(window, *s, SB_HORZ, wp);
      return 0;
    case WM_VSCROLL:
      if (s) Scroll(window, *s, SB_VERT, wp);
      return 0;
    case WM_LBUTTONDOWN: {
      if (!s) return 0;
      // Undoes the offset used in WM_PAINT: a click at 50 with scrollX 100 is layout x 140.
      const int x = static_cast<short>(LOWORD(lp)) + s->scrollX - kTreeMargin;
      const int y = static_cast<short>(HIWORD(lp)) + s->scrollY - kTreeMargin;
      const int node = analysis::NodeAt(s->model.tree, x, y);
      if (node == analysis::kNoNode) return 0;
      s->selected = node;
      InvalidateRect(window, nullptr, TRUE);
      // Repaints at once, so the selection shows before the usage callback runs inside this
      // message.
      UpdateWindow(window);
      if (s->shell->symbolUsage) s->shell->symbolUsage(s->model.tree.nodes[static_cast<std::size_t>(node)].name);
      return 0;
    }
    case WM_COMMAND:
      if (!s) break;
      if (LOWORD(wp) == IDM_TREE_PRINT) {
        PrintTree(window, *s);
        return 0;
      }
      if (LOWORD(wp) == IDM_TREE_CLOSE) {
        // WM_NCDESTROY arrives during this call and frees the state, so s must not be used
        // afterwards.
        DestroyWindow(window);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      DropState<TreeState>(window);
      break;
  }
  return DefWindowProcA(window, message, wp, lp);
}

void RegisterTreeClass(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = GuardedWindowProc<TreeProc>;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kFunctionTreeClass;
  // A failed registration leaves the flag false, and the next call tries again.
  registered = RegisterClassA(&wc) != 0;
}

}  // namespace

void ShowTreeWindow(const AnalysisShell& shell, analysis::TreeModel model) {
  RegisterTreeClass(shell.instance);
  auto state = std::make_unique<TreeState>();
  state->model = std::move(model);
  state->shell = &shell;
  state->font = TreeFont();
  {
    const HDC dc = GetDC(nullptr);
    // Text is measured with whatever font the DC holds, so the tree's font goes in before the
    // layout.
    const HGDIOBJ old = SelectObject(dc, state->font);
    state->extent = analysis::LayOutTree(state->model.tree, analysis::TreeOrientation::Right, [dc](std::string_view t) {
      SIZE size{};
      GetTextExtentPoint32A(dc, t.data(), static_cast<int>(t.size()), &size);
      return static_cast<std::int32_t>(size.cx);
    });
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  const std::string title = "Function tree of " + state->model.rootName;
  const HMENU menu = LoadMenuA(shell.instance, "TreeMenu");
  const HWND window = CreateWindowExA(0, kFunctionTreeClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, shell.frame(), menu, shell.instance, nullptr);
  if (!window) {
    // A window takes ownership of its menu only if it is created; on failure the menu must be
    // destroyed here.
    if (menu) DestroyMenu(menu);
    return;
  }
  // Taken before the move, which leaves the unique_ptr empty.
  TreeState* s = state.get();
  AttachState(window, std::move(state));
  // The WM_SIZE sent during creation found no state, so the bars get their first range here.
  UpdateScrollBars(window, *s);
  ShowWindow(window, SW_SHOW);
}

}  // namespace vexal::win32
