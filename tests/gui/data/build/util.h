/*
 * Shares OFFSET and the prototype of triple with its includers.
 */
#ifndef UTIL_H
#define UTIL_H
#define OFFSET 1
int triple(int value);
#endif
