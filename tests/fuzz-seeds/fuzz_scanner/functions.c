/* Adds two numbers. */
static int add(int a, int b)
{
  return a + b;   /* { not a brace */
}

struct point { int x, y; };
typedef struct point point_t;

// Prints the total.
void print_total(const char *fmt, ...)
{
  char buf[16] = "}\"{";
  if (fmt) { print_total(fmt); add(1, '}'); }
}

int main(void) { print_total("%d", add(1, 2)); return 0; }
