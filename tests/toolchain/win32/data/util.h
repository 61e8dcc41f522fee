/*
 * Declares scale once, however often a source includes this header.
 */
#ifndef UTIL_H
#define UTIL_H
int scale(int value, int factor);
#endif
