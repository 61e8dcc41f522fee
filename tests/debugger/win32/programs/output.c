/*
 * Sends a short debug string and then one of 3000 characters, and returns 4.
 */
#include <windows.h>

char text[3001];

int main(void)
{
    int i;
    for (i = 0; i < 3000; i++)
        text[i] = 'a' + i % 26;
    text[3000] = 0;
    OutputDebugStringA("short message\n");
    OutputDebugStringA(text);
    return 4;
}
