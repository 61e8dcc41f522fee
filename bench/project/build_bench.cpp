// Runs the build benchmark script: vexal.exe under Wine on a generated 50-file project, the
// time from Make to the result line for one changed file (beside make started directly) and
// the longest wait of the message loop while make runs. The figures are the script's.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* files = argc > 1 ? argv[1] : "50";
  execl("/bin/bash", "bash", VEXAL_BUILD_BENCH_SCRIPT, VEXAL_WIN32_TREE, VEXAL_SOURCE_TREE, files,
        static_cast<char*>(nullptr));
  std::perror("build bench: cannot run the script");
  return 1;
}
