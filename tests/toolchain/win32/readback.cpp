// Reads a program's debug information with the debugger's reader and prints what the family
// test compares with the program's source: modules, each function with its lines and locals,
// and the entry function.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "debugger/dbginfo/debug_info.h"

// Returns 2 without a program name, 1 when the reader fails and 0 otherwise. Each output line
// starts with a word for its kind, and a failure is printed to the standard output like the rest.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: readback PROGRAM [GLOBAL...]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vexal::dbginfo::DebugInfo info;
  vexal::dbginfo::ReadOutcome r = info.ReadProgram(bytes, argv[1]);
  if (!r.ok) {
    std::printf("failed %s\n", r.message.c_str());
    return 1;
  }
  for (const std::string& m : info.Messages()) std::printf("message %s\n", m.c_str());
  std::printf("codeview %d\n", info.HasCodeView() ? 1 : 0);
  // Modules are numbered from 1, so the last number equals the count.
  for (int m = 1; m <= info.ModuleCount(); ++m) {
    vexal::dbginfo::DbgModule* mod = info.Module(m);
    if (!mod) continue;
    std::printf("module %s\n", mod->sourceFile.c_str());
    for (vexal::dbginfo::DbgFunction& f : mod->functions) {
      std::printf("function %s", f.name.c_str());
      // BuildLineSlice sets the slice in f, a first index and a count into the module's
      // lineNumber, so it must run before the loop. Without a slice, the line ends after the name.
      if (info.BuildLineSlice(f))
        for (std::size_t i = 0; i < f.lineSlice.count; ++i)
          std::printf(" %u", mod->lineNumber[f.lineSlice.first + i]);
      std::printf("\n");
      for (const auto& l : f.locals) {
        std::printf("local %s %s %d\n", f.name.c_str(), l.name.c_str(), l.value);
        std::printf("type %s %s %s\n", f.name.c_str(), l.name.c_str(), info.TypesOf(m).Describe(l.type).c_str());
      }
    }
  }
  for (int i = 2; i < argc; ++i) {  // globals asked for by name
    // A name that isn't found prints a dash, so each name asked for still gives one line.
    const vexal::dbginfo::DbgSymbol* g = info.FindSymbol(argv[i]);
    std::printf("global %s %s\n", argv[i], g ? info.ProgramTypes().Describe(g->type).c_str() : "-");
  }
  // Zero means no entry function; any other value is the number of its module.
  std::uint32_t entry = info.FindEntryFunction();
  vexal::dbginfo::DbgModule* em = entry ? info.Module(entry) : nullptr;
  std::printf("entry %s %u\n", em ? em->sourceFile.c_str() : "-", info.LineOfAddress(info.EntryAddress()));
  return 0;
}
