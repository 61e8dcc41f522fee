/*
 * Returns 9: the loop adds 0 + 1 + 2 = 3 and the recursion, three calls deep, adds 3 + 2 + 1 = 6.
 */
#include <stdio.h>

int depth(int n)
{
    int r;
    if (n <= 1)
        return 1;
    r = depth(n - 1);
    return r + n;
}

int main(int argc, char **argv)
{
    int total = 0;
    int i;
    for (i = 0; i < 3; i++)
        total += i;
    total += depth(3);
    printf("total %d\n", total);
    fflush(stdout);
    return total;
}
