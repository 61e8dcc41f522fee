// The command line of ocm.exe, the C compiler driver:
//   ocm [-c] [-I<dir>] [-D<name>[=<value>]] [-O] [-x] [-g2|-g3|-g4] [-S] [-A] [-Zp<n>] [-z] [-p6]
//       [-M -Fo<file>] source.c ...
// -c compiles each source to <base>.obj in the current folder; -M writes the list of headers each
// source includes to the -Fo file, one per line, instead of compiling.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace vexal::toolchain {

struct OcmOptions {
  bool compileOnly = false;
  bool dependencies = false;           // -M
  std::string dependencyFile;          // -Fo
  std::vector<std::string> includes;   // -I
  std::vector<std::pair<std::string, std::string>> defines;  // -D name, value ("" for none)
  int debugLevel = 0;                  // 0, 2, 3 or 4
  int packing = 0;                     // -Zp: 0 natural, else 1, 2, 4, 8, 16
  bool optimize = false;               // -O (the compiler has one code generator; accepted)
  bool allWarnings = false;            // -A
  bool browseInfo = false;             // -x: a browse file <base>.xrf beside the object
  bool assemblyListing = false;        // -S (accepted; no listing is written)
  bool intermediate = false;           // -z (accepted)
  bool pentiumPro = false;             // -p6 (accepted)
  std::vector<std::string> sources;
};

struct OcmParse {
  OcmOptions options;
  std::string error;  // empty on success
};

OcmParse ParseOcmArguments(const std::vector<std::string>& args);

// "dir\\name.c" -> "name.obj": the last extension replaced, in lower case.
std::string ObjectNameFor(const std::string& source);

}  // namespace vexal::toolchain
