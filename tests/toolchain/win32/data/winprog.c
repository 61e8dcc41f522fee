/* A Windows program: its entry is found by its decorated stdcall name. */
#include <windows.h>
int WINAPI WinMain(HINSTANCE h, HINSTANCE p, LPSTR cmd, int show)
{
    return lstrlenA(cmd) + 40;
}
