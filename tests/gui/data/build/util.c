/*
 * Defines the triple that main.c calls through util.h's prototype.
 */
#include "util.h"

int triple(int value)
{
    return 3 * value + missing;
}
