// vxsend: drives a running vexal.exe from tests.
//   vxsend wait [seconds]         wait until the frame exists
//   vxsend command ID [TEXT]      write TEXT (if given) into the shared block, send WM_COMMAND ID,
//                                 print the answer
//   vxsend post ID                post WM_COMMAND ID (for commands that open dialogs)
//   vxsend title                  print the frame's title
//   vxsend children               print the titles of the document windows, one a line
//   vxsend close                  post WM_CLOSE to the frame
//   vxsend gone [seconds]         wait until the frame is gone
//   vxsend dialog TITLE BUTTON    wait for a dialog titled TITLE, print its texts and press the
//                                 button captioned BUTTON
//   vxsend click TITLE CAPTION    wait for a dialog titled TITLE and click its control captioned
//                                 CAPTION as the mouse would (a check box changes its state)
//   vxsend checks TITLE           the check boxes of a dialog titled TITLE: "1 Caption" or
//                                 "0 Caption" a line, in the dialog's order
//   vxsend window CLASS [ID]      wait for a top-level window of the class, print its title and,
//                                 with ID, post it WM_COMMAND ID (a menu command of that window)
//   vxsend output                 the output window: "shown", "detached", "tab" and "lines" lines,
//                                 then the list's lines
//   vxsend outline TEXT           add a line to the output list (as a part writing results would)
//   vxsend outmsg NUMBER [WPARAM] send a private message without text to the output window
//   vxsend outrect ID             screen rectangle of the output window's child ID (0: the pane)
//   vxsend filesbar               the open-files bar's button names, in reading order
//   vxsend caret                  the screen position and height of the frame thread's caret
//   vxsend texts CLASS            wait for a visible top-level window of the class, print its
//                                 title and its children's texts (a list box's lines included)
//   vxsend docrect                screen rectangle of the active document window's client area
//   vxsend repaint                paint the active document window afresh
//   vxsend caretsize              the caret's width and height and its window's class
//   vxsend ctlrect TITLE ID       wait for a window titled TITLE; print the screen rectangle and
//                                 the text of its visible descendant with control id ID
//   vxsend sheetpage TITLE INDEX  show page INDEX (from 0) of the property sheet titled TITLE
//   vxsend ping SECONDS           for SECONDS, send the frame WM_NULL again and again; print the
//                                 longest and the mean wait for its message loop in ms
//   vxsend timecommand ID TEXT SECONDS  empty the output list, post WM_COMMAND ID and wait until
//                                 a line of the list holds TEXT; print the ms it took
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

// The frame of the first instance, or with --second the one titled "vexal0...".
static bool g_second = false;

static void EnterDesktop() {
  static bool entered = false;
  if (entered) return;
  if (HDESK desk = OpenDesktopA("vexal", 0, FALSE, GENERIC_ALL)) entered = SetThreadDesktop(desk) != 0;
}

struct FrameSearch {
  HWND found;
};

static BOOL CALLBACK ConsiderFrame(HWND w, LPARAM lp) {
  char cls[64] = {0}, title[256] = {0};
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, "clMDIFrame") != 0) return TRUE;
  GetWindowTextA(w, title, sizeof title);
  bool second = strncmp(title, "vexal0", 6) == 0;
  if (second == g_second) {
    reinterpret_cast<FrameSearch*>(lp)->found = w;
    return FALSE;
  }
  return TRUE;
}

static HWND Frame() {
  EnterDesktop();
  FrameSearch s{nullptr};
  EnumWindows(ConsiderFrame, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

static HWND WaitFrame(int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (HWND f = Frame()) return f;
    Sleep(100);
  }
  return nullptr;
}

static BOOL CALLBACK PrintChild(HWND w, LPARAM) {
  char cls[64] = {0};
  GetClassNameA(w, cls, sizeof cls);
  if (!strcmp(cls, "clMDIDocument")) {
    char title[1024] = {0};
    GetWindowTextA(w, title, sizeof title);
    std::printf("%s\n", title);
  }
  return TRUE;
}

struct ButtonSearch {
  const char* caption;
  HWND found;
};

// The visible list box with control id `lp` under a top-level window.
static BOOL CALLBACK FindControl(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<std::pair<int, HWND>*>(lp);
  char cls[64] = {0};
  GetClassNameA(w, cls, sizeof cls);
  if (GetDlgCtrlID(w) == search->first && !lstrcmpiA(cls, "ListBox") && IsWindowVisible(w)) {
    search->second = w;
    return FALSE;
  }
  return TRUE;
}
// Any visible control with control id `lp` (a property sheet's page shows its own).
static BOOL CALLBACK FindVisibleControl(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<std::pair<int, HWND>*>(lp);
  if (GetDlgCtrlID(w) == search->first && IsWindowVisible(w)) {
    search->second = w;
    return FALSE;
  }
  return TRUE;
}
static BOOL CALLBACK FindControlUnder(HWND top, LPARAM lp) {
  EnumChildWindows(top, FindControl, lp);
  return reinterpret_cast<std::pair<int, HWND>*>(lp)->second ? FALSE : TRUE;
}

static BOOL CALLBACK PrintText(HWND w, LPARAM) {
  char text[4096] = {0};
  // WM_GETTEXT, not GetWindowText: an edit control of another process answers its current text.
  DWORD_PTR got = 0;
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &got);
  if (text[0]) std::printf("%s\n", text);
  // A list box's lines, which its window text does not hold.
  char cls[64] = {0};
  GetClassNameA(w, cls, sizeof cls);
  if (!lstrcmpiA(cls, "ListBox")) {
    const int count = static_cast<int>(SendMessageA(w, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && i < 500; ++i) {
      // Asked in UTF-16: across processes the ANSI form of LB_GETTEXT is not converted.
      wchar_t wide[1024] = {0};
      if (SendMessageW(w, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof wide / sizeof wide[0])) {
        SendMessageW(w, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
        char item[2048] = {0};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, item, sizeof item, nullptr, nullptr);
        std::printf("%s\n", item);
      }
    }
  }
  return TRUE;
}

static BOOL CALLBACK FindButton(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<ButtonSearch*>(lp);
  char text[128] = {0};
  GetWindowTextA(w, text, sizeof text);
  if (!strcmp(text, s->caption)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

static HWND OutputPane(HWND frame) { return FindWindowExA(frame, nullptr, "VexalOutput", nullptr); }

static HWND OutputList(HWND pane) {
  DWORD_PTR holder = 0;
  if (!SendMessageTimeoutA(pane, 8036, 0, 0, SMTO_NORMAL, 5000, &holder) || !holder) return nullptr;
  return GetDlgItem(reinterpret_cast<HWND>(holder), 4801);
}

struct BarButton {
  RECT r;
  std::string text;
};

static BOOL CALLBACK CollectBarButton(HWND w, LPARAM lp) {
  char text[256] = {0}, cls[32] = {0};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, text, sizeof text);
  if (lstrcmpiA(cls, "Button") || !strcmp(text, "*") || !IsWindowVisible(w)) return TRUE;
  BarButton b;
  GetWindowRect(w, &b.r);
  b.text = text;
  reinterpret_cast<std::vector<BarButton>*>(lp)->push_back(b);
  return TRUE;
}

static int PrintOutput(HWND frame) {
  HWND pane = OutputPane(frame);
  if (!pane) return 1;
  HWND list = OutputList(pane);
  if (!list) return 1;
  HWND holder = GetParent(list);
  DWORD_PTR tab = 0;
  SendMessageTimeoutA(pane, 8033, 0, 0, SMTO_NORMAL, 5000, &tab);
  RECT r;
  GetWindowRect(pane, &r);
  std::printf("shown %d\n", IsWindowVisible(list) && holder == pane ? 1 : 0);
  std::printf("detached %d\n", holder != pane ? 1 : 0);
  if (holder != pane) {
    char title[128] = {0};
    GetWindowTextA(holder, title, sizeof title);
    std::printf("floating %s\n", title);
  }
  std::printf("tab %lu\n", static_cast<unsigned long>(tab));
  std::printf("height %ld\n", r.bottom - r.top);
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  std::printf("lines %ld\n", static_cast<long>(count));
  for (LRESULT i = 0; i < count; ++i) {
    // Read as wide text: Wine hands another process's ANSI list text over in that form.
    wchar_t wide[2048] = {0};
    char text[4096] = {0};
    if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 2047) SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    std::printf("%s\n", text);
  }
  return 0;
}

static BOOL CALLBACK PrintCheck(HWND w, LPARAM) {
  char cls[32] = {0}, text[256] = {0};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpiA(cls, "Button")) return TRUE;
  const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_AUTOCHECKBOX && type != BS_CHECKBOX) return TRUE;
  DWORD_PTR got = 0;
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &got);
  DWORD_PTR state = 0;
  SendMessageTimeoutA(w, BM_GETCHECK, 0, 0, SMTO_NORMAL, 2000, &state);
  std::printf("%d %s\n", state == BST_CHECKED ? 1 : 0, text);
  return TRUE;
}

static HWND WaitDialog(const char* title) {
  for (int i = 0; i < 200; ++i) {
    EnterDesktop();
    if (HWND d = FindWindowA("#32770", title)) return d;
    Sleep(100);
  }
  std::fprintf(stderr, "vxsend: no dialog '%s'\n", title);
  return nullptr;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vxsend wait|command|post|title|children|close|gone|dialog|window|message ...\n");
    return 2;
  }
  // The program runs in the Wine virtual desktop "vexal"; its windows are found only from there.
  if (!strcmp(argv[1], "--second")) {
    g_second = true;
    ++argv;
    --argc;
    if (argc < 2) return 2;
  }
  std::string verb = argv[1];
  if (verb == "wait") return WaitFrame(argc > 2 ? std::atoi(argv[2]) : 30) ? 0 : 1;
  if (verb == "gone") {
    int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    for (int i = 0; i < seconds * 10; ++i) {
      if (!Frame()) return 0;
      Sleep(100);
    }
    return 1;
  }
  if (verb == "list" && argc >= 3) {  // the screen rectangle of a visible list box by control id
    for (int i = 0; i < 100; ++i) {
      EnterDesktop();
      std::pair<int, HWND> search{std::atoi(argv[2]), nullptr};
      EnumWindows(FindControlUnder, reinterpret_cast<LPARAM>(&search));
      if (search.second) {
        RECT r{};
        GetWindowRect(search.second, &r);
        std::printf("%ld %ld %ld %ld %d\n", r.left, r.top, r.right, r.bottom,
                    static_cast<int>(SendMessageA(search.second, LB_GETCOUNT, 0, 0)));
        return 0;
      }
      Sleep(100);
    }
    return 1;
  }
  if (verb == "rect" && argc >= 3) {  // the screen rectangle of a top-level window by title
    for (int i = 0; i < 100; ++i) {
      EnterDesktop();
      if (HWND w = FindWindowA(nullptr, argv[2])) {
        RECT r{};
        GetWindowRect(w, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
      }
      Sleep(100);
    }
    return 1;
  }
  if (verb == "checks" && argc >= 3) {
    HWND d = WaitDialog(argv[2]);
    if (!d) return 1;
    EnumChildWindows(d, PrintCheck, 0);
    return 0;
  }
  if (verb == "click" && argc >= 4) {
    HWND d = WaitDialog(argv[2]);
    if (!d) return 1;
    ButtonSearch s{argv[3], nullptr};
    EnumChildWindows(d, FindButton, reinterpret_cast<LPARAM>(&s));
    if (!s.found) {
      std::fprintf(stderr, "vxsend: no control '%s'\n", argv[3]);
      return 1;
    }
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(s.found, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
    return 0;
  }
  if (verb == "dialog" && argc >= 4) {
    for (int i = 0; i < 200; ++i) {
      EnterDesktop();
      HWND d = FindWindowA("#32770", argv[2]);
      if (d) {
        EnumChildWindows(d, PrintText, 0);  // the dialog's texts, for the test to check
        ButtonSearch s{argv[3], nullptr};
        EnumChildWindows(d, FindButton, reinterpret_cast<LPARAM>(&s));
        if (!s.found) {
          std::fprintf(stderr, "vxsend: no button '%s'\n", argv[3]);
          return 1;
        }
        PostMessageA(d, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(s.found), BN_CLICKED), reinterpret_cast<LPARAM>(s.found));
        return 0;
      }
      Sleep(100);
    }
    std::fprintf(stderr, "vxsend: no dialog '%s'\n", argv[2]);
    return 1;
  }
  if (verb == "texts" && argc >= 3) {
    for (int i = 0; i < 100; ++i) {
      EnterDesktop();
      HWND w = FindWindowA(argv[2], nullptr);
      if (w && IsWindowVisible(w)) {
        char title[512] = {0};
        GetWindowTextA(w, title, sizeof title);
        std::printf("%s\n", title);
        EnumChildWindows(w, PrintText, 0);
        return 0;
      }
      Sleep(100);
    }
    std::fprintf(stderr, "vxsend: no visible window of class '%s'\n", argv[2]);
    return 1;
  }
  if ((verb == "ctlrect" || verb == "sheetpage") && argc >= 4) {
    for (int i = 0; i < 100; ++i) {
      EnterDesktop();
      HWND top = FindWindowA(nullptr, argv[2]);
      if (top && verb == "sheetpage") {
        SendMessageA(top, PSM_SETCURSEL, static_cast<WPARAM>(std::atoi(argv[3])), 0);
        return 0;
      }
      std::pair<int, HWND> search{std::atoi(argv[3]), nullptr};
      if (top) EnumChildWindows(top, FindVisibleControl, reinterpret_cast<LPARAM>(&search));
      if (search.second) {
        RECT r{};
        GetWindowRect(search.second, &r);
        char text[1024] = {0};
        DWORD_PTR got = 0;
        SendMessageTimeoutA(search.second, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &got);
        std::printf("%ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom, text);
        return 0;
      }
      Sleep(100);
    }
    return 1;
  }
  if (verb == "window" && argc >= 3) {
    for (int i = 0; i < 100; ++i) {
      EnterDesktop();
      if (HWND w = FindWindowA(argv[2], nullptr)) {
        char title[512] = {0};
        GetWindowTextA(w, title, sizeof title);
        std::printf("%s\n", title);
        if (argc >= 4) PostMessageA(w, WM_COMMAND, std::atoi(argv[3]), 0);
        return 0;
      }
      Sleep(100);
    }
    std::fprintf(stderr, "vxsend: no window of class '%s'\n", argv[2]);
    return 1;
  }
  HWND frame = WaitFrame(10);
  if (!frame) {
    std::fprintf(stderr, "vxsend: no frame\n");
    return 1;
  }
  if (verb == "caret") {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &gi) || !gi.hwndCaret) return 1;
    POINT p{gi.rcCaret.left, gi.rcCaret.top};
    ClientToScreen(gi.hwndCaret, &p);
    std::printf("%ld %ld %ld\n", p.x, p.y, gi.rcCaret.bottom - gi.rcCaret.top);
    return 0;
  }
  if (verb == "ping" && argc >= 3) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const double seconds = std::atof(argv[2]);
    double longest = 0, total = 0;
    long count = 0;
    for (;;) {
      LARGE_INTEGER before, after;
      QueryPerformanceCounter(&before);
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
      QueryPerformanceCounter(&after);
      const double ms = 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) / static_cast<double>(frequency.QuadPart);
      longest = std::max(longest, ms);
      total += ms;
      ++count;
      QueryPerformanceCounter(&now);
      if (static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart) >= seconds) break;
      Sleep(2);
    }
    std::printf("%.1f %.2f %ld\n", longest, count ? total / static_cast<double>(count) : 0.0, count);
    return 0;
  }
  if (verb == "timecommand" && argc >= 5) {
    HWND pane = OutputPane(frame);
    HWND list = pane ? OutputList(pane) : nullptr;
    if (!list) return 1;
    SendMessageA(pane, 8026, 0, 0);  // the list starts empty
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(std::atoi(argv[2])), 0);
    argv[2] = argv[3];
    const double limit = std::atof(argv[4]);
    for (;;) {
      const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        wchar_t wide[2048] = {0};
        char text[4096] = {0};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 2047) SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        if (strstr(text, argv[2])) {
          QueryPerformanceCounter(&now);
          std::printf("%.0f\n", 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
          return 0;
        }
      }
      QueryPerformanceCounter(&now);
      if (static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart) > limit) return 1;
      Sleep(5);
    }
  }
  if (verb == "title") {
    char title[512] = {0};
    GetWindowTextA(frame, title, sizeof title);
    std::printf("%s\n", title);
    return 0;
  }
  if (verb == "children") {
    EnumChildWindows(frame, PrintChild, 0);
    return 0;
  }
  if (verb == "close") return PostMessageA(frame, WM_CLOSE, 0, 0) ? 0 : 1;
  if (verb == "output") return PrintOutput(frame);
  if (verb == "outline" && argc >= 3) {
    HWND pane = OutputPane(frame);
    HWND list = pane ? OutputList(pane) : nullptr;
    if (!list) return 1;
    const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(argv[2]));
    SendMessageA(pane, 8043, 2, 0);
    return index >= 0 ? 0 : 1;
  }
  if (verb == "outmsg" && argc >= 3) {
    HWND pane = OutputPane(frame);
    if (!pane) return 1;
    DWORD_PTR answer = 0;
    const WPARAM wp = argc >= 4 ? static_cast<WPARAM>(std::atoi(argv[3])) : 0;
    if (!SendMessageTimeoutA(pane, static_cast<UINT>(std::atoi(argv[2])), wp, 0, SMTO_NORMAL, 20000, &answer)) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(answer));
    return 0;
  }
  if (verb == "outrect" && argc >= 3) {
    HWND pane = OutputPane(frame);
    if (!pane) return 1;
    const int id = std::atoi(argv[2]);
    HWND w = id ? GetDlgItem(pane, id) : pane;
    if (!w) return 1;
    RECT r;
    GetWindowRect(w, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  if (verb == "caretsize") {  // the program's caret: its width and height, and the window that has it
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info) || !info.hwndCaret) return 1;
    char cls[64] = {0};
    GetClassNameA(info.hwndCaret, cls, sizeof cls);
    std::printf("%ld %ld %s\n", info.rcCaret.right - info.rcCaret.left, info.rcCaret.bottom - info.rcCaret.top, cls);
    return 0;
  }
  if (verb == "docrect" || verb == "repaint") {  // the active document window
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    HWND doc = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    if (!doc) return 1;
    if (verb == "repaint") return InvalidateRect(doc, nullptr, FALSE) && UpdateWindow(doc) ? 0 : 1;
    RECT r;
    GetClientRect(doc, &r);
    POINT origin{0, 0};
    ClientToScreen(doc, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, origin.x + r.right, origin.y + r.bottom);
    return 0;
  }
  if (verb == "filesbar") {
    HWND bar = FindWindowA("FilesToolbar", nullptr);
    if (!bar || !IsWindowVisible(bar)) return 1;
    std::vector<BarButton> buttons;
    EnumChildWindows(bar, CollectBarButton, reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end(), [](const BarButton& a, const BarButton& b) {
      return a.r.top != b.r.top ? a.r.top < b.r.top : a.r.left < b.r.left;
    });
    for (const BarButton& b : buttons) std::printf("%s\n", b.text.c_str());
    return 0;
  }
  if (verb == "message" && argc >= 3) {  // a private message to the frame; prints the answer
    DWORD_PTR answer = 0;
    WPARAM wp = argc >= 4 ? static_cast<WPARAM>(std::atoi(argv[3])) : 0;
    if (!SendMessageTimeoutA(frame, static_cast<UINT>(std::atoi(argv[2])), wp, 0, SMTO_NORMAL, 20000, &answer)) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(answer));
    return 0;
  }
  if ((verb == "command" || verb == "post") && argc >= 3) {
    int id = std::atoi(argv[2]);
    if (argc >= 4) {
      HANDLE m = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "vexal");
      if (!m) {
        std::fprintf(stderr, "vxsend: no shared block\n");
        return 1;
      }
      char* view = static_cast<char*>(MapViewOfFile(m, FILE_MAP_ALL_ACCESS, 0, 0, 1024));
      std::string text = argv[3];
      if (!strcmp(argv[3], "--unterminated")) {
        memset(view, 'x', 1024);
      } else {
        lstrcpynA(view, text.c_str(), 1024);
      }
      UnmapViewOfFile(view);
      CloseHandle(m);
    }
    if (verb == "post") return PostMessageA(frame, WM_COMMAND, id, 0) ? 0 : 1;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(frame, WM_COMMAND, id, 0, SMTO_NORMAL, 20000, &answer)) {
      std::fprintf(stderr, "vxsend: no answer\n");
      return 1;
    }
    std::printf("%lu\n", static_cast<unsigned long>(answer));
    return 0;
  }
  std::fprintf(stderr, "vxsend: unknown verb %s\n", verb.c_str());
  return 2;
}
