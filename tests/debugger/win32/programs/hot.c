/*
 * Spends nearly all its time in inner, which outer calls 100 times in each round; the rounds come
 * from the first argument, or are 600, and the exit code is 3.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

int inner(int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s += i ^ (s >> 3);
    return s;
}

int outer(int n)
{
    int k, s = 0;
    for (k = 0; k < 100; k++)
        s += inner(n);
    return s;
}

int main(int argc, char **argv)
{
    int j, t = 0;
    int rounds = argc > 1 ? atoi(argv[1]) : 600;
    Sleep(20);
    for (j = 0; j < rounds; j++)
        t += outer(10000);
    printf("sum %d\n", t & 255);
    return 3;
}
