#include <windows.h>

static int attached;

__declspec(dllexport) int triple(int x)
{
    return 3 * x + attached;
}

/* The DLL's entry under the name the makefile writer gives it by default. */
BOOL WINAPI LibMain(HINSTANCE h, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        attached = 1;
    return TRUE;
}
