/*
 * Divides by zero when its one argument starts with d, since argc - 2 is then 0; without arguments
 * it writes through a null pointer.
 */
#include <stdlib.h>

int divide(int a, int b)
{
    return a / b;
}

int poke(int *p)
{
    *p = 1;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && argv[1][0] == 'd')
        return divide(7, argc - 2);
    return poke(0);
}
