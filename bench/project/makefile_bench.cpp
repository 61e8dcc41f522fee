// Runs the makefile-writer benchmark script: vexal-cli.exe writes the makefile of a generated
// 200-file project under Wine with the 200 dependency runs. The figures are the script's.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* files = argc > 1 ? argv[1] : "200";
  execl("/bin/bash", "bash", VEXAL_MAKEFILE_BENCH_SCRIPT, VEXAL_CLI_EXE, VEXAL_COMPILER_ROOT, files,
        static_cast<char*>(nullptr));
  std::perror("makefile bench: cannot run the script");
  return 1;
}
