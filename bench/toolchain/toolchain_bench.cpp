// Runs the compiler-family benchmark script: a generated 200-file project built by make under
// Wine from scratch and after one file changed. The figures are the script's.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* files = argc > 1 ? argv[1] : "200";
  execl("/bin/bash", "bash", VEXAL_FAMILY_BENCH_SCRIPT, VEXAL_COMPILER_ROOT, files, static_cast<char*>(nullptr));
  std::perror("toolchain bench: cannot run the script");
  return 1;
}
