// Feeds arbitrary bytes to the debug information reader as a program and as a DLL, then asks
// the lookups the debugger uses; any fault, leak or read outside the input is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "debugger/dbginfo/debug_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexal::dbginfo;
  std::span<const std::uint8_t> bytes(data, size);
  DebugInfo info;
  std::ignore = info.ReadProgram(bytes, "fuzz.exe");
  info.ReadDll(bytes, 0x20000000, "fuzz.dll");
  info.ResolveImportThunks([&](std::uint32_t address, std::span<std::uint8_t> out) {
    // The file itself stands in for the debuggee's memory, from the preferred base.
    std::uint32_t at = address - 0x400000;
    if (at >= size || out.size() > size - at) return false;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = data[at + i];
    return true;
  });
  info.FindEntryFunction();
  for (int n = 1; n <= info.ModuleCount(); ++n) {
    const DbgModule* m = info.Module(n);
    info.NearestLineWithCode(n, 10);
    for (std::uint32_t a : {m->codeStart, m->codeStart + 5, m->codeEnd}) {
      info.LineOfAddress(a);
      if (DbgFunction* f = info.FunctionOfAddress(n, a)) {
        info.BuildLineSlice(*f);
        for (const DbgLocal& l : f->locals) info.TypesOf(n).Describe(l.type);
      }
    }
  }
  const DbgTypes& t = info.ProgramTypes();
  for (std::uint32_t i = 0x1000; i < 0x1000 + t.Count() && i < 0x1400; ++i) {
    t.SizeOf(i);
    t.Describe(i);
    t.FindMember(i, "x");
  }
  t.NamedAggregate("point");
  info.PseudoFunction(0x401010);
  info.FunctionNameAtOrAfter(0x401000);
  info.FindSymbol("total");
  info.FindFunction("main");
  info.CoffSymbolAddress("_main");
  return 0;
}
