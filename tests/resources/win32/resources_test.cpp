// Loads every resource of the program's resource script from this test program (which links the
// script) and checks what the program relies on: the shape of the menus and the position of
// their popups, command ids and texts, the accelerators, the image sizes and hot spot, and that
// every dialog template creates a dialog with the controls the program addresses by id.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/resource_ids.h"

namespace {

// Loads menus, accelerators, images and dialog templates from the running test module and compares
// them with tables of expected positions, ids, texts and sizes. Menus and images are read directly
// through their handles, with small helpers that turn items into strings and walk submenus.
// Dialogs need a desktop that can show windows: a global test environment tries to provide one
// before the first test, and the dialog tests ask it before they create anything. Those tests
// create a template as a modeless dialog, inspect its controls by id and destroy it again.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The flag decides whether item is a position or a command id. The buffer starts zeroed, so an
// item that does not exist gives an empty string; text beyond 127 characters would be cut.
std::string ItemText(HMENU menu, UINT item, UINT flag) {
  char text[128] = {0};
  GetMenuStringA(menu, item, text, sizeof text, flag);
  return text;
}

// Owns a loaded menu that is attached to no window and so has to be destroyed by hand. Copying is
// ruled out because two owners would destroy the same handle.
class MenuResource {
 public:
  explicit MenuResource(const char* name) : menu_(LoadMenuA(Instance(), name)) {}
  ~MenuResource() {
    // A failed load leaves a null handle, and the destructor still runs when an ASSERT ends the
    // test early.
    if (menu_) DestroyMenu(menu_);
  }
  MenuResource(const MenuResource&) = delete;
  MenuResource& operator=(const MenuResource&) = delete;
  HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

// Follows a path of positions from the top of a menu; nullptr when a step is not a popup.
HMENU SubMenu(HMENU menu, std::initializer_list<int> path) {
  // For {1, 17} this takes popup 1 of the bar, then the popup at position 17 inside it. An empty
  // path gives back the menu itself.
  for (int position : path) {
    if (!menu) return nullptr;
    menu = GetSubMenu(menu, position);
  }
  return menu;
}

TEST(MainMenu, PopupsStandInTheirFixedOrderWithTheirItemCounts) {
  MenuResource main("EditMenu");
  ASSERT_NE(main.get(), nullptr);
  struct Popup {
    int position;
    const char* title;
    int items;  // separators included
  };
  const Popup popups[] = {
      {MENU_POS_FILE, "&File", 12},         {MENU_POS_EDIT, "&Edit", 20},
      {MENU_POS_SEARCH, "&Search", 18},     {MENU_POS_PROJECT, "&Project", 13},
      {MENU_POS_RESOURCES, "&Resources", 12}, {MENU_POS_COMPILER, "&Compiler", 9},
      {MENU_POS_UTILS, "&Utils", 9},        {MENU_POS_VERSIONS, "&Versions", 21},
      {MENU_POS_WINDOW, "&Window", 3},      {MENU_POS_HELP, "&Help", 4},
  };
  // Checked before the table, since the loop alone would not notice an additional popup at the end
  // of the bar.
  ASSERT_EQ(GetMenuItemCount(main.get()), MENU_POPUP_COUNT);
  for (const Popup& p : popups) {
    SCOPED_TRACE(p.title);
    EXPECT_EQ(ItemText(main.get(), p.position, MF_BYPOSITION), p.title);
    HMENU sub = GetSubMenu(main.get(), p.position);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(GetMenuItemCount(sub), p.items);
  }
}

TEST(MainMenu, ItemsCarryTheirCommandIdsTextsAndDefaultKeys) {
  MenuResource main("EditMenu");
  ASSERT_NE(main.get(), nullptr);
  struct Item {
    // An initializer_list does not own its numbers. Here they live as long as the items array; an
    // Item copied out of it would be left pointing at nothing once the array is gone.
    std::initializer_list<int> popup;
    int position;
    UINT id;
    const char* text;
  };
  const Item items[] = {
      {{0}, 0, IDM_FILE_NEW, "&New"},
      {{0}, 2, IDM_FILE_OPEN_BINARY, "Open &binary..."},
      {{0}, 5, IDM_FILE_SAVE, "&Save\tCtrl+S"},
      {{0}, 11, IDM_FILE_PRINT, "&Print..."},  // the last item: recent files follow it
      {{1}, 0, IDM_EDIT_UNDO, "&Undo\tCtrl+Z, Alt+BkSp"},
      {{1}, 1, IDM_EDIT_REDO, "R&edo\tCtrl+Y"},
      {{1}, 14, IDM_EDIT_TABS_TO_SPACES, "Tabs->Spaces"},
      {{1, 17}, 1, IDM_DESCRIBE_FILE, "F&ile..."},
      {{2}, 3, IDM_SEARCH_REPLACE, "&Replace ..."},
      {{2, 6}, 3, IDM_FUNCTIONS_LIST, "Function\tF12"},
      {{2, 7}, 2, IDM_BOOKMARK_GOTO_NEXT, "Goto next\tShift+Ctrl+F7"},
      {{2}, 9, IDM_FUNCTIONS_LIST, "F&unctions list...\tF12"},
      {{3}, 0, IDM_PROJECT_CONFIGURATION, "&Configuration"},
      {{4}, 0, IDM_RES_OPEN, "&Open"},
      {{4, 4}, 6, IDM_RES_NEW_STRINGS, "strings"},
      {{4, 6}, 0, IDM_RES_SPACE_ACROSS, "&Across"},
      {{4}, 11, IDM_RES_OUTPUT, "&Output"},
      {{5}, 0, IDM_MAKE, "&Make\tF9"},
      {{5}, 8, IDM_SET_BREAKPOINT, "S&et breakpoint\tF2"},
      {{6, 3}, 2, IDM_GENERATE_HLP, "Generate .&HLP..."},
      {{6}, 6, IDM_EXECUTABLE_STATS, "Executable stats"},
      {{7}, 20, IDM_CMS_SHOW_RELEASE, "Show release..."},
      {{8, 2}, 1, IDM_WINDOW_DISPOSITION, "&Disposition..."},
      {{9}, 0, IDM_HELP_INDEX, "&Index"},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.text);
    HMENU popup = SubMenu(main.get(), item.popup);
    ASSERT_NE(popup, nullptr);
    // Looked up by position because one command can stand in several places: IDM_FUNCTIONS_LIST
    // appears twice in the table, and a lookup by command would find just one of them.
    EXPECT_EQ(GetMenuItemID(popup, item.position), item.id);
    EXPECT_EQ(ItemText(popup, item.position, MF_BYPOSITION), item.text);
  }
  // Looked up by command from the top, as the program sets key texts and enables items.
  EXPECT_EQ(ItemText(main.get(), IDM_SEARCH_FIND, MF_BYCOMMAND), "&Find...\tAlt+F3");
  EXPECT_EQ(ItemText(main.get(), IDM_DEBUGGER, MF_BYCOMMAND), "&Debugger\tF5");
  EXPECT_EQ(ItemText(main.get(), IDM_HELP_VERSION, MF_BYCOMMAND), "&Version");
}

TEST(MainMenu, ResourcesMenuHasNoSeparatorsSinceItsItemsAreEnabledByPosition) {
  MenuResource main("EditMenu");
  HMENU resources = SubMenu(main.get(), {MENU_POS_RESOURCES});
  ASSERT_NE(resources, nullptr);
  for (int i = 0; i < GetMenuItemCount(resources); ++i) {
    SCOPED_TRACE(i);
    MENUITEMINFOA info{};
    // The size must be set before the call, or GetMenuItemInfo rejects the structure.
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // TRUE makes i a position; FALSE would treat it as a command id.
    ASSERT_TRUE(GetMenuItemInfoA(resources, i, TRUE, &info));
    EXPECT_FALSE(info.fType & MFT_SEPARATOR);
  }
}

struct MenuEntry {
  std::string text;
  bool disabled;
};

// Every item and popup of a menu tree, separators left out (they may report themselves grayed).
std::vector<MenuEntry> AllEntries(HMENU top) {
  std::vector<MenuEntry> entries;
  // A list of menus still to visit takes the place of recursion. The last one added is visited
  // first, so the entries do not come out in menu order, and callers should not rely on it. A null
  // top has no items and gives an empty result.
  std::vector<HMENU> pending{top};
  while (!pending.empty()) {
    HMENU menu = pending.back();
    pending.pop_back();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
      // An item that cannot be read is passed over like a separator; for the main menu the total
      // count in the test below would then fall short.
      if (!GetMenuItemInfoA(menu, i, TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
      // A popup is recorded here as an entry of its own, before its contents are queued.
      entries.push_back({ItemText(menu, i, MF_BYPOSITION), (info.fState & MFS_DISABLED) != 0});
      if (info.hSubMenu) pending.push_back(info.hSubMenu);
    }
  }
  return entries;
}

TEST(MainMenu, NoItemStartsGrayed) {
  MenuResource main("EditMenu");
  std::vector<MenuEntry> entries = AllEntries(main.get());
  // The total also keeps the loop below from passing on an empty list, and it has to change
  // whenever an item or popup is added or removed.
  EXPECT_EQ(entries.size(), 158u);  // every item and popup of the tree
  for (const MenuEntry& e : entries) EXPECT_FALSE(e.disabled) << e.text;
}

// The key text after a tab is written the way the program writes key texts, so that the
// customization dialog reads it back and a rebinding replaces it with the same form.
bool IsKeyText(const std::string& key) {
  std::string rest = key;
  // Modifiers are stripped once each and in this order: Shift+Ctrl+F7 becomes Ctrl+F7, then F7.
  // Written as Ctrl+Shift+F7 it would stop at Shift+F7 and be refused.
  for (const char* modifier : {"Shift+", "Alt+", "Ctrl+"}) {
    if (rest.rfind(modifier, 0) == 0) rest = rest.substr(std::strlen(modifier));
  }
  // A single letter needs a modifier: Ctrl+S leaves S, which differs from the whole key, while a
  // bare S is equal to it and is refused.
  if (rest.size() == 1) return rest[0] >= 'A' && rest[0] <= 'Z' && rest != key;
  if (rest.size() >= 2 && rest[0] == 'F') {
    int n = std::atoi(rest.c_str() + 1);
    // Turning the number back into text catches what atoi lets through: F05 and F5x both read as
    // 5, but "5" matches neither "05" nor "5x".
    return n >= 1 && n <= 24 && std::to_string(n) == rest.substr(1);
  }
  for (const char* name : {"Return", "Ins", "Home", "PgUp", "PgDn", "Esc", "Del", "End", "Tab", "L.Arrow",
                           "R.Arrow", "UpArrow", "DnArrow", "BkSp"}) {
    if (rest == name) return true;
  }
  return false;
}

TEST(MainMenu, DefaultKeysAreWrittenAsKeyTexts) {
  MenuResource main("EditMenu");
  int keys = 0;
  for (const MenuEntry& e : AllEntries(main.get())) {
    size_t tab = e.text.find('\t');
    if (tab == std::string::npos) continue;
    ++keys;
    // A command with a second default key lists both: "Ctrl+Z, Alt+BkSp".
    std::string keyTexts = e.text.substr(tab + 1);
    // For "Ctrl+Z, Alt+BkSp" the comma is at 6, so the first piece is Ctrl+Z and the next starts
    // at 8.
    for (std::size_t start = 0;;) {
      std::size_t comma = keyTexts.find(", ", start);
      // Without a further comma the length becomes a huge number, which substr cuts at the end of
      // the text, so the last piece is checked as well.
      EXPECT_TRUE(IsKeyText(keyTexts.substr(start, comma - start))) << e.text;
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
  }
  // Counts menu entries that have key text, not single keys: Undo with its two keys adds one.
  EXPECT_EQ(keys, 26);
}

TEST(OtherMenus, DebugSessionAndWindowMenusLoad) {
  MenuResource debug("Debug");
  ASSERT_NE(debug.get(), nullptr);
  // The cast matches the unsigned result of GetMenuItemID and avoids a comparison of signed with
  // unsigned.
  EXPECT_EQ(GetMenuItemID(debug.get(), 0), static_cast<UINT>(IDM_DBG_EXECUTE));
  EXPECT_EQ(ItemText(debug.get(), IDM_DBG_STOP, MF_BYCOMMAND), "Stop &debugging");
  EXPECT_EQ(ItemText(debug.get(), IDM_DBG_INFO, MF_BYCOMMAND), "&Info...");

  MenuResource modules("Modules");
  ASSERT_NE(modules.get(), nullptr);
  ASSERT_EQ(GetMenuItemCount(modules.get()), 1);
  // The menu loads with one item of id 0, and since it is grayed the user cannot choose it.
  EXPECT_EQ(GetMenuItemID(modules.get(), 0), 0u);
  EXPECT_TRUE(GetMenuState(modules.get(), 0, MF_BYPOSITION) & MF_GRAYED);

  MenuResource info("InfoDisplay");
  ASSERT_NE(info.get(), nullptr);
  EXPECT_EQ(GetMenuItemCount(info.get()), 2);
  EXPECT_EQ(ItemText(info.get(), IDM_INFO_COPY, MF_BYCOMMAND), "&Copy");

  MenuResource structures("StructDefMenu");
  ASSERT_NE(structures.get(), nullptr);
  ASSERT_EQ(GetMenuItemCount(structures.get()), 3);
  EXPECT_EQ(ItemText(structures.get(), 2, MF_BYPOSITION), "&Options");
  // If position 1 held no popup, GetSubMenu would give null and the count would be -1, so this
  // checks the kind of item as well.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(structures.get(), 1)), 4);
  EXPECT_EQ(ItemText(structures.get(), IDM_STRUCT_RENAME, MF_BYCOMMAND), "&Rename");
}

TEST(Accelerators, UndoAndTheTwelveUserTools) {
  HACCEL table = LoadAcceleratorsA(Instance(), "EDITFILEACC");
  ASSERT_NE(table, nullptr);
  // Without a buffer the call returns the number of entries: one for undo and twelve for the
  // tools. Asserting it first keeps the indexes below within the vector.
  ASSERT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 13);
  std::vector<ACCEL> entries(13);
  CopyAcceleratorTableA(table, entries.data(), 13);
  EXPECT_EQ(entries[0].key, VK_BACK);
  EXPECT_EQ(entries[0].cmd, IDM_EDIT_UNDO);
  // The remaining flags are compared as a whole, so an additional Ctrl or Shift would fail too.
  EXPECT_EQ(entries[0].fVirt & ~0x80, FVIRTKEY | FALT);  // 0x80 marks the last entry
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // Entry 1 is Shift+F1 and entry 12 is Shift+F12. The tool command ids must therefore be
    // consecutive from IDM_USER_TOOL_FIRST, in key order.
    EXPECT_EQ(entries[1 + i].key, VK_F1 + i);
    EXPECT_EQ(entries[1 + i].cmd, IDM_USER_TOOL_FIRST + i);
    EXPECT_EQ(entries[1 + i].fVirt & ~0x80, FVIRTKEY | FSHIFT);
  }
}

// Width of the image of the icon group that the system picks for a size, read from the
// image's own header: proves the group holds an image drawn for that size.
int IconImageWidth(const char* group, int size) {
  // The group is a directory that names its images by id, so two lookups are needed: first the
  // group, then the chosen image. Either one failing gives -1, which matches no expected width.
  HRSRC dir = FindResourceA(Instance(), group, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  if (!dir) return -1;
  auto* bits = static_cast<PBYTE>(LockResource(LoadResource(Instance(), dir)));
  // The system picks the closest image, not necessarily an exact one. A group with just a 32 pixel
  // image would also answer for 16, and the width read below would then be 32 and fail the test.
  int id = LookupIconIdFromDirectoryEx(bits, TRUE, size, size, LR_DEFAULTCOLOR);
  HRSRC image = FindResourceA(Instance(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));  // RT_ICON
  if (!image) return -1;
  auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(Instance(), image)));
  // Holds for images stored as bitmaps, which begin with this header; a PNG image in the group
  // would not.
  return header->biWidth;
}

TEST(Images, IconsHoldBothSizes) {
  for (const char* name : {"DOCICON", "EDICON"}) {
    SCOPED_TRACE(name);
    // LoadIcon returns a shared icon, which must not be destroyed here.
    HICON icon = LoadIconA(Instance(), name);
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(IconImageWidth(name, 32), 32);
    EXPECT_EQ(IconImageWidth(name, 16), 16);
  }
}

TEST(Images, HandCursorPointsWithItsFingertip) {
  HCURSOR cursor = LoadCursorA(Instance(), "HandCursor");
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  // False means that this is a cursor, for which the hot spot checked next is part of the
  // resource.
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 5u);
  EXPECT_EQ(info.yHotspot, 0u);
  // GetIconInfo creates new bitmaps that the caller has to delete; the colour one is null for a
  // monochrome cursor.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST(Images, MarginBitmapsAreSmallAndShowTheirMark) {
  struct Case {
    const char* name;
    int x, y;          // a pixel inside the mark
    // Tests ranges rather than one exact value, so a slightly different shade still passes. A
    // lambda fits this pointer as long as it captures nothing.
    bool (*colour)(COLORREF);
  };
  const Case cases[] = {
      {"DbgCur", 8, 8, [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 150 && GetBValue(c) < 80; }},
      {"bkpt", 9, 9, [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 80 && GetBValue(c) < 80; }},
  };
  HDC screen = GetDC(nullptr);
  // Pixels are read by selecting the bitmap into a memory context. It is made to match the screen,
  // since a plain new one starts out monochrome.
  HDC dc = CreateCompatibleDC(screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = LoadBitmapA(Instance(), c.name);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_TRUE(c.colour(GetPixel(dc, c.x, c.y))) << std::hex << GetPixel(dc, c.x, c.y);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));  // the editor's background around it
    // A bitmap cannot be deleted while it is selected into a context, so the former one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// Dialogs need a desktop that can show windows, which Wine has only with an X display. The
// tests run on a desktop of their own, named after the process, so that a desktop opened
// earlier without a display by another program of the same Wine session is not reused.
// Without a usable desktop the dialog tests are skipped, unless VEXAL_REQUIRE_DESKTOP is set
// (the run of this program under its own X server sets it).
class OwnDesktop : public ::testing::Environment {
 public:
  // Runs before the first test, which matters because SetThreadDesktop fails once the thread has
  // windows. An early return leaves usable_ false.
  void SetUp() override {
    char name[64];
    std::snprintf(name, sizeof name, "VexalResources%lu", GetCurrentProcessId());
    desktop_ = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop_ || !SetThreadDesktop(desktop_)) return;
    // Making a desktop can succeed where windows still cannot be created, so a small window is
    // tried and its success alone decides.
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Instance(), nullptr);
    usable_ = probe != nullptr;
    if (probe) DestroyWindow(probe);
  }
  static bool Usable() { return usable_; }

 private:
  HDESK desktop_ = nullptr;
  // Static, so that tests can ask without reaching the environment object; it stays false until
  // the probe window has been made.
  static inline bool usable_ = false;
};

// Registered while globals are initialised, before the tests are run. GoogleTest takes ownership
// of the object, so nothing here may delete it.
const auto* const kOwnDesktop = ::testing::AddGlobalTestEnvironment(new OwnDesktop);

// A macro because FAIL and GTEST_SKIP return from the function they stand in: inside a helper they
// would end the helper and let the test go on. With the variable set, FAIL returns first and the
// skip is not reached.
#define REQUIRE_DESKTOP()                                                      \
  do {                                                                         \
    if (!OwnDesktop::Usable()) {                                               \
      if (std::getenv("VEXAL_REQUIRE_DESKTOP")) FAIL() << "no usable desktop"; \
      GTEST_SKIP() << "no desktop that can show windows (no X display)";       \
    }                                                                          \
  } while (0)

// TRUE for WM_INITDIALOG lets the system set the first focus; FALSE for the other messages leaves
// them to the default dialog handling.
INT_PTR CALLBACK TrivialProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string WindowText(HWND window) {
  char text[128] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Gives the name as the class was registered, whose case can differ from the tables, so callers
// compare without regard to case.
std::string ClassOf(HWND window) {
  char name[64] = {0};
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct Control {
  int id;
  const char* windowClass;
  const char* text;  // nullptr: not checked
};

// An empty control list, as for the sizable window, checks just that the dialog is created and has
// the right caption.
struct DialogCase {
  int id;
  const char* caption;
  std::vector<Control> controls;
};

TEST(Dialogs, EveryTemplateCreatesItsDialogWithTheControlsTheProgramUses) {
  REQUIRE_DESKTOP();
  const DialogCase dialogs[] = {
      {IDD_MODIFIED_FILES, "Modified files",
       {{IDC_MODIFIED_LIST, "ListBox", nullptr},
        {IDC_MODIFIED_SAVE_ALL, "Button", "&Save all"},
        {IDC_MODIFIED_FORGET, "Button", "&Forget"},
        {IDCANCEL, "Button", "&Cancel"}}},
      {IDD_LOAD_ERROR, "Load error",
       {{IDC_LOAD_ERROR_TEXT, "Static", "Impossible to reload the following files"},
        {IDC_LOAD_ERROR_LIST, "ListBox", nullptr},
        {IDOK, "Button", "&Continue"}}},
      {IDD_EXECUTE, "Execute a program",
       {{IDC_EXECUTE_PROGRAM, "Edit", nullptr},
        {IDC_EXECUTE_ARGUMENTS, "Edit", nullptr},
        {IDC_EXECUTE_DIRECTORY, "Edit", nullptr},
        {IDC_EXECUTE_JUST_RUN, "Button", nullptr},
        {IDC_EXECUTE_CAPTURE, "Button", nullptr},
        {IDC_EXECUTE_RETURN_CODE, "Button", nullptr},
        {IDOK, "Button", "Ok"},
        {IDCANCEL, "Button", "Cancel"}}},
      {IDD_CUSTOMIZE_KEYS, "Customize the keyboard",
       {{IDC_KEYS_KEY, "Edit", nullptr},
        {IDC_KEYS_COMMAND, "Edit", nullptr},
        {IDC_KEYS_CHANGE, "Button", "&Change"},
        {IDC_KEYS_NAMES, "ComboBox", nullptr},
        {IDOK, "Button", "&Validate"},
        {IDCANCEL, "Button", "&Cancel"}}},
      {IDD_GOTO_LINE, "Goto a line number",
       {{IDC_GOTO_LINE_NUMBER, "Edit", nullptr}, {IDOK, "Button", "Ok"}, {IDCANCEL, "Button", "Cancel"}}},
      {IDD_DISPOSITION, "Disposition",
       {{IDC_DISPOSITION_LIST, "ListBox", nullptr},
        {IDC_DISPOSITION_HORZ, "Button", "Horz."},
        {IDC_DISPOSITION_VERT, "Button", "Vert."},
        {IDCANCEL, "Button", "Cancel"}}},
      {IDD_SIZABLE_WINDOW, "", {}},
      {IDD_ABOUT, "About Vexal",
       {{IDC_ABOUT_ICON, "Static", nullptr},
        {IDC_ABOUT_VERSION, "Static", nullptr},
        {IDC_ABOUT_TEXT, "Static", nullptr},
        {IDOK, "Button", "OK"}}},
  };
  for (const DialogCase& d : dialogs) {
    SCOPED_TRACE(d.caption);
    // A modeless dialog returns at once, so no message loop is needed. Creation normally fails as
    // a whole when the template uses an unknown control class, which the next assertion would
    // report.
    HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(d.id), nullptr, TrivialProc, 0);
    ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
    EXPECT_EQ(WindowText(dialog), d.caption);
    for (const Control& c : d.controls) {
      SCOPED_TRACE(c.id);
      HWND control = GetDlgItem(dialog, c.id);
      ASSERT_NE(control, nullptr);
      EXPECT_STRCASEEQ(ClassOf(control).c_str(), c.windowClass);
      if (c.text) {
        EXPECT_EQ(WindowText(control), c.text);
      }
    }
    DestroyWindow(dialog);
  }
}

TEST(Dialogs, EnterPressesTheButtonThatFitsTheDialog) {
  REQUIRE_DESKTOP();
  struct Case {
    int dialog;
    int defaultButton;
  };
  // Enter in the key field applies the key; in the other dialogs it takes the main answer.
  const Case cases[] = {{IDD_MODIFIED_FILES, IDC_MODIFIED_SAVE_ALL},
                        {IDD_LOAD_ERROR, IDOK},
                        {IDD_EXECUTE, IDOK},
                        {IDD_CUSTOMIZE_KEYS, IDC_KEYS_CHANGE},
                        {IDD_GOTO_LINE, IDOK},
                        {IDD_DISPOSITION, IDC_DISPOSITION_HORZ},
                        {IDD_ABOUT, IDOK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(c.dialog), nullptr, TrivialProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The answer carries the button id in its low word and a marker in its high word, so comparing
    // it whole would fail even for the right button.
    EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), c.defaultButton);
    DestroyWindow(dialog);
  }
}

TEST(Dialogs, KeyboardDialogOpensWithTheTenPopupsOfTheMainMenu) {
  REQUIRE_DESKTOP();
  HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_CUSTOMIZE_KEYS), nullptr, TrivialProc, 0);
  ASSERT_NE(dialog, nullptr);
  // TrivialProc sets no menu, so a bar found here comes from the dialog template.
  HMENU bar = GetMenu(dialog);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), MENU_POPUP_COUNT);
  EXPECT_EQ(ItemText(bar, IDM_EDIT_UNDO, MF_BYCOMMAND), "&Undo\tCtrl+Z, Alt+BkSp");
  // The bar stays on one row, so the buttons at the bottom are inside the client area.
  RECT client, button;
  GetClientRect(dialog, &client);
  GetWindowRect(GetDlgItem(dialog, IDCANCEL), &button);
  // The button is measured in screen coordinates and the client area in its own, so the rectangle
  // is converted as two points before the bottoms are compared. A second menu row would take
  // height from the client area and could leave the button below its edge.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
  EXPECT_LE(button.bottom, client.bottom);
  DestroyWindow(dialog);
}

TEST(Dialogs, DispositionListLetsTheUserPickTwoWindows) {
  REQUIRE_DESKTOP();
  HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_DISPOSITION), nullptr, TrivialProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, IDC_DISPOSITION_LIST);
  for (const char* name : {"a.c", "b.c", "c.c"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // LB_SETSEL works on multiple-selection lists only. With a single-selection list the calls fail,
  // and the count below would be an error value instead of 2.
  SendMessageA(list, LB_SETSEL, TRUE, 0);
  SendMessageA(list, LB_SETSEL, TRUE, 2);
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
  DestroyWindow(dialog);
}

TEST(Dialogs, SizableWindowHasASizingBorder) {
  REQUIRE_DESKTOP();
  HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_SIZABLE_WINDOW), nullptr, TrivialProc, 0);
  ASSERT_NE(dialog, nullptr);
  LONG style = GetWindowLongA(dialog, GWL_STYLE);
  // The thick frame is what lets the user drag the border to resize the window.
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);
  DestroyWindow(dialog);
}

TEST(Dialogs, ModifiedFilesListKeepsTheOrderOfTheNames) {
  REQUIRE_DESKTOP();
  HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_MODIFIED_FILES), nullptr, TrivialProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, IDC_MODIFIED_LIST);
  // Added against alphabetical order on purpose: LB_ADDSTRING sorts when the list has the sort
  // style, and alpha.c would then come first.
  for (const char* name : {"zeta.c", "alpha.c"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  char first[32] = {0};
  // LB_GETTEXT takes no buffer size, so the buffer has to be large enough for the longest name
  // added above.
  SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "zeta.c");
  DestroyWindow(dialog);
}

}  // namespace
