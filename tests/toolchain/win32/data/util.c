/*
 * Multiplies two ints, holding the product in a local before returning it.
 */
#include "util.h"

int scale(int value, int factor)
{
    int product = value * factor;
    return product;
}
