/*
 * Returns 21: the second thread stores its argument in seen, and main waits for that thread before
 * reading it.
 */
#include <windows.h>

int seen;

DWORD WINAPI worker(LPVOID arg)
{
    int k = (int)arg;
    seen = k;
    return 0;
}

int main(void)
{
    DWORD id;
    HANDLE h = CreateThread(0, 0, worker, (LPVOID)21, 0, &id);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    return seen;
}
