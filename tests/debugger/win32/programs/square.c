/*
 * A DLL that exports square; LibMain does nothing but return TRUE.
 */
#include <windows.h>

__declspec(dllexport) int square(int x)
{
    int r = x * x;
    return r;
}

BOOL WINAPI LibMain(HINSTANCE h, DWORD reason, LPVOID reserved)
{
    return TRUE;
}
