/* Adds 2 to its argument, so extra(3) gives 5. */
int extra(int x)
{
    return x + 2;
}
