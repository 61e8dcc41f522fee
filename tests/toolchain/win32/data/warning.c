/* Compiles with a warning: the object is written and the compiler succeeds. */
int main(void)
{
    int *p = 5;
    return p != 0;
}
