/* Loads every resource of resources.rc through the system and returns 0 when all are as written,
   else a code naming the first difference. */
#include <windows.h>
#include "res_ids.h"

int main(void)
{
    /* A null name gives the handle of the running program, whose own resources are checked. */
    HINSTANCE h = GetModuleHandleA(0);
    char buf[64];
    HMENU menu, file;
    HACCEL keys;
    ACCEL table[4];
    HRSRC found;
    WORD *dialog;

    /* LoadStringA returns the length without the final zero, 5 for Hello. */
    if (LoadStringA(h, IDS_HELLO, buf, sizeof buf) != 5 || lstrcmpA(buf, "Hello")) return 10;
    if (LoadStringA(h, IDS_SECOND, buf, sizeof buf) <= 0 || lstrcmpA(buf, "Second \"block\"")) return 11;

    menu = LoadMenuA(h, "MAINMENU");
    if (!menu) return 20;
    if (GetMenuItemCount(menu) != 2) return 21;
    file = GetSubMenu(menu, 0);
    if (!file || GetMenuItemCount(file) != 4) return 22;
    if (GetMenuItemID(file, 1) != IDM_SAVE) return 23;
    if (!(GetMenuState(file, IDM_SAVE, MF_BYCOMMAND) & MF_GRAYED)) return 24;
    if (!GetMenuStringA(file, IDM_EXIT, buf, sizeof buf, MF_BYCOMMAND) || lstrcmpA(buf, "E&xit")) return 25;

    keys = LoadAcceleratorsA(h, "KEYS");
    if (!keys) return 30;
    /* The table has room for four, so a third key would show as a count other than 2. */
    if (CopyAcceleratorTableA(keys, table, 4) != 2) return 31;
    if (table[0].key != 15 || table[0].cmd != IDM_OPEN) return 32;
    if (table[1].key != VK_F5 || table[1].cmd != IDM_SAVE || !(table[1].fVirt & FSHIFT)) return 33;

    if (!LoadIconA(h, "APPICON")) return 40;
    if (!LoadCursorA(h, "POINTER")) return 41;
    if (!LoadBitmapA(h, "PICTURE")) return 42;

    found = FindResourceA(h, MAKEINTRESOURCEA(IDD_FIND), (LPCSTR)RT_DIALOG);
    if (!found) return 50;
    dialog = (WORD *)LockResource(LoadResource(h, found));
    /* The words 1 and 0xFFFF open an extended dialog template, DLGTEMPLATEEX. */
    if (!dialog || dialog[0] != 1 || dialog[1] != 0xFFFF) return 51;
    /* In that layout two words and three double words come first, so word 8 is the number of
       controls. */
    if (dialog[8] != 4) return 52;
    return 0;
}
