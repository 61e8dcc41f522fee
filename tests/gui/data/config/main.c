/* Returns GREETING: 1 unless the project defines it. */
#ifndef GREETING
#define GREETING 1
#endif

int main(void)
{
    return GREETING;
}
