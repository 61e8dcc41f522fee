/* Calls the DLL through its import definitions; with -Zp1 the structure has no padding. */
struct packed {
    char c;
    int i;
};

int triple(int x);

int main(void)
{
    return triple(4) + 100 * (sizeof(struct packed) == 5);
}
