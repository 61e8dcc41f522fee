/* Counts up a global two billion times, which still fits an int, and returns 5. */
int counter;

int main(void)
{
    int i;
    for (i = 0; i < 2000000000; i++)
        counter++;
    return 5;
}
