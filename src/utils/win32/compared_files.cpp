// The texts, windows and marks of a comparison; see compared_files.h.
#include "utils/win32/compared_files.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <algorithm>
#include <vector>

#include "editor/text/editor.h"
#include "editor/text/text_line.h"
#include "editor/view/view_screen.h"
#include "editor/view/line_walk.h"
#include "editor/view/win32/view_window.h"
#include "platform/file_system.h"
#include "platform/path_key.h"
#include "platform/prompt.h"
#include "utils/win32/comparison_host.h"
#include "utils/compare_ui/comparison_text.h"
#include "base/resource_ids.h"

namespace vexal::win32 {

namespace {

// Supplies the texts, editor windows, marks and window registration that a comparison or merge
// works with. LoadForComparison prefers the text of a shown document to the disk, and
// OpenSideBySide yields the two handles that ShowChange later passes to ShowSideInWindow. A mark
// is a flag bit on a document's line, so it stays there until ClearMarks takes it off.
// UseComparisonHost must run before the rest, since Host() dereferences this pointer as it is.
ComparisonHost* g_host = nullptr;

HWND g_comparisonWindow = nullptr;

// The user can close an editor window while the comparison stays open, so a kept handle may be
// dead. Null tells the callers to do nothing.
EditView* LiveView(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  return Host().ViewOfWindow(window);
}

void Repaint(HWND window, EditView& view) {
  view.redraw |= kRedrawAll;
  InvalidateRect(window, nullptr, FALSE);
}

// Clears the comparison marks of a document; true when there were some.
bool ClearMarks(Document& doc) {
  // Walks the whole document, as nothing records where the marks are; the list ends at its header
  // line, not at null. Other flag bits stay as they were.
  bool any = false;
  for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next) {
    if (l->flags & kLineComparisonMark) {
      l->flags = static_cast<std::uint8_t>(l->flags & ~kLineComparisonMark);
      any = true;
    }
  }
  return any;
}

}  // namespace

// GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; the name
// then comes back unchanged.
std::string FullPathOf(const std::string& name) {
  char buf[MAX_PATH * 2] = {0};
  DWORD n = GetFullPathNameA(name.c_str(), sizeof buf, buf, nullptr);
  return (n == 0 || n >= sizeof buf) ? name : std::string(buf, n);
}

bool SamePath(const std::string& a, const std::string& b) { return PathKey(FullPathOf(a)) == PathKey(FullPathOf(b)); }

std::optional<ComparedFile> LoadForComparison(const std::string& name) {
  ComparedFile f;
  f.path = FullPathOf(name);
  Editor& ed = Host().editor();
  // A document counts only when some view shows it in a window. One that is loaded without a
  // window, or is the scratch document, is read from disk instead.
  if (Document* doc = ed.FindDocument(f.path, false); doc && doc != &ed.scratch()) {
    bool shown = false;
    for (const auto& v : ed.views())
      if (&v->document() == doc && v->window) shown = true;
    if (shown) {
      std::vector<std::string_view> lines;
      for (TextLine* l = doc->first(); !doc->IsHeader(l); l = l->next) lines.push_back(l->View());
      f.text = compare::JoinLines(lines);
      return f;
    }
  }
  std::string bytes;
  FileSystem& fs = RealFileSystem();
  if (fs.IsDirectory(f.path)) {
    Host().prompt().ShowError(f.path + " is a directory");
    return std::nullopt;
  }
  if (FileError e = fs.ReadFile(f.path, bytes)) {
    if (e.kind == FileError::NotFound) Host().prompt().ShowError(FormatMessageText(msg::kFileNotFound, f.path));
    else Host().prompt().ShowError("Can't read " + f.path + (e.message.empty() ? std::string() : ": " + e.message));
    return std::nullopt;
  }
  f.text = compare::WithLfEnds(bytes);
  return f;
}

bool OpenSideBySide(const std::string& path1, const std::string& path2, HWND& left, HWND& right) {
  ComparisonHost& host = Host();
  left = Host().OpenDocument("\"" + path1 + "\"");
  right = Host().OpenDocument("\"" + path2 + "\"");
  // The same handle twice means both paths led to one window, which cannot stand on both sides.
  if (!left || !right || left == right) return false;
  // A maximised MDI child would not keep to its half of the client area, so it is restored before
  // the moves; SW_RESTORE also brings back minimised windows.
  BOOL maximised = FALSE;
  SendMessageA(host.mdiClient(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  if (maximised) SendMessageA(host.mdiClient(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(right), 0);
  ShowWindow(left, SW_RESTORE);
  ShowWindow(right, SW_RESTORE);
  RECT r;
  GetClientRect(host.mdiClient(), &r);
  // The right window takes the remainder: a client width of 1001 gives 500 and 501, leaving no
  // uncovered column.
  const int half = r.right / 2;
  MoveWindow(left, 0, 0, half, r.bottom, TRUE);
  MoveWindow(right, half, 0, r.right - half, r.bottom, TRUE);
  return true;
}

void ClearMarksInWindow(HWND window) {
  EditView* view = LiveView(window);
  if (!view) return;
  if (ClearMarks(view->document())) Repaint(window, *view);
}

void ShowSideInWindow(HWND window, const compare::SideView& side) {
  EditView* view = LiveView(window);
  if (!view) return;
  Document& doc = view->document();
  ClearMarks(doc);
  // A side without lines gets no mark, but its window is still scrolled below. The header test
  // ends the loop early if the document now has fewer lines than the change names.
  if (side.count > 0) {
    TextLine* l = doc.LineAt(static_cast<std::uint32_t>(side.firstLine));
    for (int k = 0; k < side.count && l && !doc.IsHeader(l); ++k, l = l->next)
      l->flags = static_cast<std::uint8_t>(l->flags | kLineComparisonMark);
  }
  // The change a third of the way down the window, the dot on its first line.
  Editor& ed = Host().editor();
  // MoveDotToLine is given the editor, not a view, so this view is made current for the move and
  // the former one is put back afterwards.
  EditView* before = &ed.view();
  ed.MakeViewCurrent(*view);
  const std::uint32_t lines = doc.lineCount();
  const std::uint32_t target = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(side.scrollLine), 1,
                                                         std::max<std::uint32_t>(lines, 1));
  MoveDotToLine(ed, target, 0);
  const int above = std::max(view->rows, 3) / 3;
  const std::uint32_t top = target > static_cast<std::uint32_t>(above) ? target - above : 1;
  if (lines > 0) view->top.Set(&doc, doc.LineAt(top), 0);
  ed.MakeViewCurrent(*before);
  Repaint(window, *view);
  UpdateDocumentScrollBar(window, ed, *view);
}

void ShowChange(HWND dialog, HWND left, HWND right, const compare::DiffChange& change) {
  const compare::SideView l = compare::DescribeSide(change, compare::Side::Left);
  const compare::SideView r = compare::DescribeSide(change, compare::Side::Right);
  SetDlgItemTextA(dialog, IDC_COMPARE_LEFT_TEXT, l.caption.c_str());
  SetDlgItemTextA(dialog, IDC_COMPARE_RIGHT_TEXT, r.caption.c_str());
  ShowSideInWindow(left, l);
  ShowSideInWindow(right, r);
  Host().UpdateLineStatus();  // the current window's dot moved too
}

// Null just closes the present window. DestroyWindow runs that window's WM_DESTROY, which calls
// ForgetComparisonWindow and clears the global, so the new handle is assigned last.
void RegisterComparisonWindow(HWND window) {
  if (g_comparisonWindow && g_comparisonWindow != window && IsWindow(g_comparisonWindow))
    DestroyWindow(g_comparisonWindow);
  g_comparisonWindow = window;
}

void ForgetComparisonWindow(HWND window) {
  // A window that is no longer the registered one must not wipe out its successor.
  if (g_comparisonWindow == window) g_comparisonWindow = nullptr;
}

void PlaceComparisonWindow(HWND window) {
  ComparisonHost& host = Host();
  RECT client, own;
  GetWindowRect(host.mdiClient() ? host.mdiClient() : host.frame(), &client);
  GetWindowRect(window, &own);
  const int w = own.right - own.left, h = own.bottom - own.top;
  // With a client right edge of 1000 and a width of 300, the left edge is 676. A window larger
  // than the client starts at the client's top left corner instead.
  SetWindowPos(window, HWND_TOP, std::max<int>(client.left, client.right - w - 24),
               std::max<int>(client.top, client.bottom - h - 8), 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

ComparisonHost& Host() { return *g_host; }
void UseComparisonHost(ComparisonHost& host) { g_host = &host; }

}  // namespace vexal::win32

namespace vexal {

void CloseComparisonWindow() { win32::RegisterComparisonWindow(nullptr); }

}  // namespace vexal
