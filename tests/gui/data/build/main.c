/*
 * Returns the argument count, passed through triple, plus OFFSET.
 */
#include "util.h"

int main(int argc, char **argv)
{
    return triple(argc) + OFFSET;
}
