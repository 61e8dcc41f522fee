/*
 * Does its heavy work on a second thread, which calls busy as many times as its argument says,
 * here 300, while main just waits and then returns 4.
 */
#include <windows.h>

int busy(int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s += i ^ (s >> 5);
    return s;
}

DWORD WINAPI worker(LPVOID arg)
{
    int k, s = 0;
    for (k = 0; k < (int)arg; k++)
        s += busy(1000000);
    return s & 1;
}

int main(void)
{
    DWORD id;
    HANDLE h = CreateThread(0, 0, worker, (LPVOID)300, 0, &id);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    return 4;
}
