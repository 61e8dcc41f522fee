/*
 * Calls square with 6 and returns the result, which is 36 with the function in square.c.
 */
#include <windows.h>

int square(int x);

int main(void)
{
    int v = square(6);
    Sleep(0);
    return v;
}
