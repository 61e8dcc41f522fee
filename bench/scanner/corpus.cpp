// Generates C sources: comment blocks, includes, macros with continuation lines, structures,
// old-style and modern definitions with nested blocks, strings with escapes, conditionals.
#include "corpus.h"

#include <random>
#include <tuple>

#include "platform/file_system.h"

namespace vexal::bench {
namespace {

// Every choice comes from one seeded generator, so a seed and the same sequence of calls give the
// same text. Adding or removing a draw changes everything generated after it.
class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  std::string File(std::uint64_t bytes, int fileNo) {
    std::string s;
    s += "/*\n * generated source " + std::to_string(fileNo) + "\n * with a comment block at the top\n */\n";
    s += "#include <stdio.h>\n#include \"common.h\"\n\n";
    int n = 0;
    while (s.size() < bytes) Item(s, fileNo, n++);
    return s;
  }

 private:
  // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
  int R(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string Name(int fileNo, int n) { return "fn_" + std::to_string(fileNo) + "_" + std::to_string(n); }

  // Writes 3 to 10 statements. Blocks nest by recursion until depth 4, where an if or for is left
  // empty; this bounds the recursion, and Item starts it at 1.
  void Body(std::string& s, int depth) {
    int stmts = 3 + R(8);
    std::string ind(static_cast<std::size_t>(depth) * 4, ' ');
    for (int i = 0; i < stmts; ++i) {
      switch (R(9)) {
        case 0: s += ind + "if (count > " + std::to_string(R(100)) + ") {\n"; if (depth < 4) Body(s, depth + 1); s += ind + "}\n"; break;
        case 1: s += ind + "for (i = 0; i < n; i++) {\n"; if (depth < 4) Body(s, depth + 1); s += ind + "}\n"; break;
        // The brace inside this string has no partner, and neither have those in the character
        // constant and the comment below. A scanner that counts them as code loses the end of the
        // function.
        case 2: s += ind + "printf(\"value %d of \\\"%s\\\" {\\n\", i, name);\n"; break;
        case 3: s += ind + "c = '\\''; d = '{'; e = '\\\\';\n"; break;
        case 4: s += ind + "/* a note about the next line } */\n"; break;
        case 5: s += ind + "total += compute(a, b[i], (c + 1) * 2); // running sum\n"; break;
        case 6: s += ind + "switch (kind) {\n" + ind + "case 1:\n" + ind + "    break;\n" + ind + "default:\n" + ind + "    kind = 0;\n" + ind + "}\n"; break;
        case 7: s += "#ifdef DEBUG\n" + ind + "trace(__FILE__, __LINE__);\n#endif\n"; break;
        default: s += ind + "x = y * " + std::to_string(R(1000)) + " + z;\n"; break;
      }
    }
  }

  void Item(std::string& s, int fileNo, int n) {
    // Values 4 to 7 take the default, so about half the items are modern definitions and each
    // other shape is about one in eight.
    switch (R(8)) {
      case 0:
        s += "#define MACRO_" + std::to_string(n) + "(a, b) \\\n    do { (a) += (b); } \\\n    while (0)\n\n";
        break;
      case 1:
        s += "typedef struct rec_" + std::to_string(fileNo) + "_" + std::to_string(n) + " {\n    int id;\n    char *name;\n    struct rec_" +
             std::to_string(fileNo) + "_" + std::to_string(n) + " *next;\n} REC_" + std::to_string(fileNo) + "_" + std::to_string(n) + ";\n\n";
        break;
      case 2:
        // An old-style definition: the parameter declarations stand between the closing
        // parenthesis and the body, so a semicolon there does not make it a prototype.
        s += "static int\n" + Name(fileNo, n) + "(a, b)\n    int a;\n    char *b;\n{\n";
        Body(s, 1);
        s += "    return a;\n}\n\n";
        break;
      case 3:
        s += "int " + Name(fileNo, n) + "(int x);\n\n";
        break;
      default:
        s += "/*\n * " + Name(fileNo, n) + ": does the work.\n */\nstatic const char *" + Name(fileNo, n) +
             "(struct rec *r, int count, const char *fmt, ...)\n{\n    int i, n = 0;\n";
        Body(s, 1);
        s += "    return \"done\";\n}\n\n";
        break;
    }
  }
  std::mt19937 rng_;
};

}  // namespace

// One generator serves all files, so their contents differ. With 64 MB in files of 512 KB this
// makes at most 128 files, as each holds at least its 512 KB.
std::vector<std::string> WriteCorpus(const std::string& folder, std::uint64_t totalBytes, std::uint64_t fileBytes) {
  FileSystem& fs = RealFileSystem();
  std::ignore = fs.MakeDirectory(folder);
  std::vector<std::string> paths;
  Gen gen(12345);
  std::uint64_t written = 0;
  for (int i = 0; written < totalBytes; ++i) {
    std::string text = gen.File(fileBytes, i);
    std::string path = folder + "/gen" + std::to_string(i) + ".c";
    // A true result means the write failed. The loop then stops before the path is added, so the
    // list can be short or empty.
    if (fs.WriteFile(path, text)) break;
    written += text.size();
    paths.push_back(path);
  }
  return paths;
}

}  // namespace vexal::bench
