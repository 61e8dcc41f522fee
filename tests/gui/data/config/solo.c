/* A complete program that does nothing but exit with 5. */
int main(void)
{
    return 5;
}
