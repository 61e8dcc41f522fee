// Reads and saves a generated C file of about 100 MB and 3 million lines through the document
// model and prints the rates next to those of `wc -l` and `cp` on the same file, plus the
// memory the line list holds per line beyond the text itself.
//   bench_text [folder]   (default: the system's temporary folder)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace {

using Seconds = std::chrono::duration<double>;

double Now() { return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// About 100 MB of C-looking lines of varied length, some with trailing blanks.
std::string MakeSource() {
  std::string s;
  s.reserve(105u << 20);
  unsigned seed = 1;
  int n = 0;
  while (s.size() < (100u << 20)) {
    seed = seed * 1103515245u + 12345u;
    switch ((seed >> 16) % 6) {
      case 0: s += "int function_" + std::to_string(n) + "(int argument, char *buffer)\n{\n"; break;
      case 1: s += "\tfor (index = 0; index < count; index++) total += values[index];\n"; break;
      case 2: s += "\t/* a comment that explains what the next line does */   \n"; break;
      case 3: s += "\tif (value == " + std::to_string(n) + ") return result;\n}\n"; break;
      case 4: s += "\n"; break;
      default: s += "static char buffer_" + std::to_string(n) + "[256];  /* scratch space */\n"; break;
    }
    ++n;
  }
  return s;
}

double TimeCommand(const std::string& command) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double t0 = Now();
    if (std::system(command.c_str()) != 0) return -1;
    best = std::min(best, Now() - t0);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vexal;
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  const std::string path = dir + "/vexal_bench_text.c";
  const std::string copy = dir + "/vexal_bench_text_copy.c";
  FileSystem& fs = RealFileSystem();
  const std::string source = MakeSource();
  if (FileError e = fs.WriteFile(path, source)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), e.message.c_str());
    return 2;
  }
  const double mb = source.size() / 1048576.0;

  const double wc = TimeCommand("wc -l < '" + path + "' > /dev/null");
  const double cp = TimeCommand("cp '" + path + "' '" + copy + "'");
  const double cpSync = TimeCommand("cp '" + path + "' '" + copy + "' && sync '" + copy + "'");

  ScriptedPrompt prompt;
  Editor editor(fs, prompt, RealClock());
  // Opening the file: read into a new document each time (the old one is freed untimed).
  double read = 1e9;
  Document* doc = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (doc) {
      editor.DeleteView(editor.view());
      editor.FreeDocument(*doc);
    }
    doc = editor.FindDocument(path, true);
    editor.MakeViewCurrent(editor.NewView(*doc));
    const double t0 = Now();
    editor.ReadFile(*doc, path);
    read = std::min(read, Now() - t0);
  }
  std::uint64_t text = 0;
  for (TextLine* l = doc->first(); !doc->IsHeader(l); l = l->next) text += l->length;
  const double perLine = static_cast<double>(doc->store().BytesHeld() - text) / doc->lineCount();

  double save = 1e9;
  for (int i = 0; i < 3; ++i) {
    doc->flags |= kDocModified;
    const double t0 = Now();
    if (!editor.SaveDocument(*doc)) {
      std::fprintf(stderr, "save failed\n");
      return 2;
    }
    save = std::min(save, Now() - t0);
  }

  // The flushing write alone, for comparison with cp followed by sync.
  double write = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double t0 = Now();
    std::ignore = fs.WriteFileAtomic(copy, source);
    write = std::min(write, Now() - t0);
  }

  std::printf("file: %.1f MB, %u lines\n", mb, doc->lineCount());
  std::printf("read:  %7.3f s  %8.1f MB/s   wc -l: %7.3f s  %8.1f MB/s   ratio %.2f (target <= 3)\n", read,
              mb / read, wc, mb / wc, read / wc);
  std::printf("save:  %7.3f s  %8.1f MB/s   cp:    %7.3f s  %8.1f MB/s   ratio %.2f (target <= 3)\n", save,
              mb / save, cp, mb / cp, save / cp);
  std::printf("       save flushes to disk: cp followed by sync %.3f s (ratio %.2f); "
              "FileSystem::WriteFileAtomic alone %.3f s\n",
              cpSync, save / cpSync, write);
  std::printf("memory per line beyond the text: %.1f bytes (target <= 48)\n", perLine);
  std::ignore = fs.Remove(path);
  std::ignore = fs.Remove(copy);
  return 0;
}
