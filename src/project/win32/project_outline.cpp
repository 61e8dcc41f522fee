// The outline window of class "TreeViewClass" and its tree control.
#include "project/win32/project_outline.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/text/document.h"
#include "editor/text/editor.h"
#include "project/makefile/source_names.h"
#include "project/model/open_project.h"
#include "project/model/outline_groups.h"
#include "project/win32/file_dialogs.h"
#include "project/win32/project_session.h"
#include "base/resource_ids.h"
#include "shell/win32/app_record.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"

namespace vexal::project::win32 {
namespace {

// Shows the open project as a tree in a popup window: the project at the root, its files below
// and, under files with an open document, the functions that the scanner lists. The tree is a
// snapshot made once by Fill during WM_CREATE; ShowProjectOutline replaces the window rather than
// refreshing it. Fill also stores each file's full path in g_paths, and the double-click and menu
// code finds the path again through the number kept in the tree item. g_outline holds the current
// window until WM_DESTROY clears it.
constexpr const char* kOutlineClass = "TreeViewClass";
constexpr int kTreeId = 100;
constexpr UINT kMenuOpen = 1, kMenuFiles = 2, kMenuExport = 3, kMenuProperties = 4;

HWND g_outline = nullptr;
std::vector<std::string> g_paths;  // lParam of a file item is its index + 1

// Ignores case, since Fill passes upper-cased paths. The pointer stays owned by the editor and is
// null when no document has that name.
Document* OpenDocumentNamed(const std::string& path) {
  for (const auto& d : TheEditor().documents())
    if (EqualNoCase(d->name(), path)) return d.get();
  return nullptr;
}

HTREEITEM AddItem(HWND tree, HTREEITEM parent, const std::string& text, LPARAM data) {
  TVINSERTSTRUCTA in{};
  in.hParent = parent;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT | TVIF_PARAM;
  // The cast is sound because the control only reads the text on insertion and keeps its own copy,
  // so a temporary string will do.
  in.item.pszText = const_cast<char*>(text.c_str());
  in.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)));
}

void Fill(HWND tree) {
  // Items and g_paths are emptied together, because a number kept from an earlier fill would lead
  // to the wrong path.
  TreeView_DeleteAllItems(tree);
  g_paths.clear();
  ProjectRecord& p = TheProject();
  HTREEITEM root = AddItem(tree, TVI_ROOT, p.name(), 0);
  std::string folder = p.stored.state.sourcesDir.empty() ? CurrentDirectoryPath() : p.stored.state.sourcesDir;
  for (const auto& f : p.stored.data.files) {
    std::string path = UpperAscii(ProjectFilePath(folder, f.name));
    g_paths.push_back(path);
    // The path is already pushed, so size() is the index plus one: the first file gets 1 and
    // stands at g_paths[0]. Zero stays free for items that are not files.
    HTREEITEM file = AddItem(tree, root, LowerAscii(f.name), static_cast<LPARAM>(g_paths.size()));
    Document* doc = OpenDocumentNamed(path);
    // A file without an open document stays in the tree as a leaf.
    if (!doc) continue;
    Scanner().Scan(*doc);
    std::vector<std::string> names;
    for (const auto& fn : Scanner().Functions(*doc)) names.push_back(fn.name);
    for (const auto& group : GroupFunctions(names)) {
      // Functions of a group without a label hang directly under the file; a labelled group gets a
      // node of its own.
      HTREEITEM parent = group.label.empty() ? file : AddItem(tree, file, group.label, 0);
      for (const auto& name : group.names) AddItem(tree, parent, name, 0);
    }
  }
  TreeView_Expand(tree, root, TVE_EXPAND);
}

LPARAM ItemData(HWND tree, HTREEITEM item) {
  TVITEMA it{};
  it.mask = TVIF_PARAM;
  it.hItem = item;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return it.lParam;
}

void OpenFileItem(HWND window, LPARAM data) {
  // Rejects the zero of root, group and function items as well as numbers past the list. With
  // three files, 1 to 3 pass and 3 reads g_paths[2].
  if (data <= 0 || static_cast<std::size_t>(data) > g_paths.size()) return;
  std::string path = g_paths[static_cast<std::size_t>(data) - 1];
  // Function items are made only in Fill, so opening a file would leave this tree out of date; the
  // window goes first.
  DestroyWindow(window);
  OpenDocument("\"" + path + "\"");
}

void ShowProperties(LPARAM data) {
  if (data <= 0 || static_cast<std::size_t>(data) > g_paths.size()) return;
  ShowFileProperties(g_paths[static_cast<std::size_t>(data) - 1]);
}

void ContextMenu(HWND window, HWND tree, POINT screen) {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  // The hit test wants client coordinates while TrackPopupMenu wants screen ones, so only the copy
  // in hit is converted.
  ScreenToClient(tree, &hit.pt);
  HTREEITEM item = TreeView_HitTest(tree, &hit);
  if (!item) return;
  // A right click does not by itself move the selection, so the item that the menu acts on is
  // selected here.
  TreeView_SelectItem(tree, item);
  HMENU menu = CreatePopupMenu();
  LPARAM data = ItemData(tree, item);
  // Fill inserts everything else below the project item, so only that one has no parent.
  bool root = TreeView_GetParent(tree, item) == nullptr;
  if (root) {
    AppendMenuA(menu, MF_STRING, kMenuFiles, "Insert/delete files");
    AppendMenuA(menu, MF_STRING, kMenuExport, "Export");
  } else if (data > 0) {
    bool open = OpenDocumentNamed(g_paths[static_cast<std::size_t>(data) - 1]) != nullptr;
    AppendMenuA(menu, MF_STRING, kMenuOpen, open ? "Activate" : "Open");
    AppendMenuA(menu, MF_STRING, kMenuProperties, "Properties");
  }
  // TPM_RETURNCMD hands the choice back as the result instead of sending WM_COMMAND. A dismissed
  // menu gives 0, which ends in the default case.
  UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window, nullptr);
  DestroyMenu(menu);
  switch (chosen) {
    case kMenuOpen: OpenFileItem(window, data); break;
    case kMenuProperties: ShowProperties(data); break;
    case kMenuFiles:
      DestroyWindow(window);
      // Posted, not sent, so the frame handles the command after this window's handler has
      // returned.
      PostMessageA(App().frame, WM_COMMAND, IDM_PROJECT_FILES, 0);
      break;
    case kMenuExport:
      PostMessageA(App().frame, WM_COMMAND, IDM_PROJECT_EXPORT, 0);
      break;
    default: break;
  }
}

LRESULT OutlineProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  HWND tree = GetDlgItem(window, kTreeId);
  switch (message) {
    case WM_CREATE: {
      // Uses its own handle, as the lookup at the top finds no tree before this call. The zero
      // size is corrected by WM_SIZE.
      HWND t = CreateWindowExA(0, WC_TREEVIEWA, "Projets",
                               WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                               0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)),
                               App().instance, nullptr);
      Fill(t);
      return 0;
    }
    case WM_SIZE:
      MoveWindow(tree, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    case WM_CONTEXTMENU:
      // The casts keep the sign for monitors left of or above the primary one: a low word of 65436
      // means -100.
      ContextMenu(window, tree, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (header->idFrom == kTreeId && header->code == NM_DBLCLK) {
        HTREEITEM item = TreeView_GetSelection(tree);
        if (item) OpenFileItem(window, ItemData(tree, item));
        return 0;
      }
      if (header->idFrom == kTreeId && header->code == NM_RCLICK) {
        POINT pt;
        GetCursorPos(&pt);
        ContextMenu(window, tree, pt);
        // A nonzero result stops the default handling of the click, which would send
        // WM_CONTEXTMENU and bring up a second menu.
        return 1;
      }
      break;
    }
    case WM_DESTROY:
      g_outline = nullptr;
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wp, lp);
}

// Keeps C++ exceptions from leaving a callback that the system calls; the message then gets
// default handling.
LRESULT CALLBACK OutlineProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  try {
    return OutlineProcedure(window, message, wp, lp);
  } catch (...) {
    return DefWindowProcA(window, message, wp, lp);
  }
}

bool RegisterOutlineClass() {
  // A class name can be registered only once per module. After a failure the flag stays false, so
  // the next call tries again.
  static bool registered = false;
  if (registered) return true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = OutlineProc;
  wc.hInstance = App().instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kOutlineClass;
  registered = RegisterClassA(&wc) != 0;
  return registered;
}

}  // namespace

void ShowProjectOutline() {
  if (!RequireProject()) return;
  // WM_DESTROY runs inside this call, so g_outline is null again before the new window is made.
  if (g_outline) DestroyWindow(g_outline);
  if (!RegisterOutlineClass()) return;
  AppRecord& app = App();
  RECT client{};
  GetClientRect(app.frame, &client);
  POINT origin{0, 0};
  ClientToScreen(app.frame, &origin);
  int width = (client.right - client.left) / 3;
  // Allows three rows beyond the files, then keeps the height between a third of the client area
  // and all of it. With 20-pixel rows, a 23-pixel caption and a 600-pixel client area, ten files
  // give 13 * 20 + 23 = 283, while two files give 123, raised to 200.
  int rows = static_cast<int>(TheProject().stored.data.files.size()) + 3;
  int height = std::min<int>(rows * GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION),
                             client.bottom - client.top);
  height = std::max<int>(height, (client.bottom - client.top) / 3);
  std::string title = "Project: " + TheProject().name();
  g_outline = CreateWindowExA(WS_EX_TOOLWINDOW, kOutlineClass, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, origin.x, origin.y,
                              width, height, app.frame, nullptr, app.instance, nullptr);
}

}  // namespace vexal::project::win32
