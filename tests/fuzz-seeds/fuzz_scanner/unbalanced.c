int broken(void
{
  if (x {
    /* never closed
}
#define M(a) ((a)+1
char *s = "open string
