/* Reads through a null pointer: compiled with -g4 the program reports where, with its callers. */
int crash(int *p)
{
    return *p;
}

int main(void)
{
    return crash(0);
}
