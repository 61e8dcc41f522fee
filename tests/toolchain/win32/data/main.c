/*
 * Sums scale(i, counter) for three values, 0 + 2 + 4, plus argc.
 */
#include "util.h"

static int counter = 2;

int main(int argc, char **argv)
{
    int total = 0;
    int i;
    for (i = 0; i < 3; i++)
        total += scale(i, counter);
    return total + argc;
}
