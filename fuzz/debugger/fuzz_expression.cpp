// Feeds arbitrary texts to the evaluator as the user would type them (print, watches): any
// fault, hang or read outside the memory map is a finding. The debuggee is the sample program
// of the tests, loaded at its base, with a stack whose words point back into it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/dbginfo/sample_image.h"
#include "debugger/engine/evaluator.h"
#include "debugger/views/expression_extract.h"

namespace {

using namespace vexal;

class MapTarget : public debugger::DebugTarget {
 public:
  bool Read(std::uint32_t a, std::span<std::uint8_t> out) override {
    for (std::size_t i = 0; i < out.size(); ++i) {
      auto it = memory.find(a + static_cast<std::uint32_t>(i));
      if (it == memory.end()) return false;
      out[i] = it->second;
    }
    return true;
  }
  bool WriteCodeByte(std::uint32_t, std::uint8_t) override { return false; }
  bool GetRegisters(debugger::Registers& r) override { r = regs; return true; }
  bool SetRegisters(const debugger::Registers& r) override { regs = r; return true; }
  bool GuardCode(const std::vector<debugger::AddressRange>&, bool) override { return false; }
  void Report(const std::string&) override {}
  std::map<std::uint32_t, std::uint8_t> memory;
  debugger::Registers regs;
};

struct World {
  World() {
    std::vector<std::uint8_t> file = sample.Build();
    (void)info.ReadProgram(file, "sample.exe", 0x400000);
    testing::LoadedImage image(file, 0x400000, 0x10000000);
    for (std::uint32_t a = 0x400000; a < 0x406000; ++a) {
      std::uint8_t b[1];
      if (image.Read(a, b)) target.memory[a] = b[0];
    }
    // A stack whose words are addresses of the data, so pointers lead somewhere.
    for (std::uint32_t a = 0x7F000; a < 0x80000; a += 4) {
      std::uint32_t v = 0x403000 + (a & 0xFF);
      for (int b = 0; b < 4; ++b) target.memory[a + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    target.regs.eax = 3;
    target.regs.ebp = target.regs.esp = 0x7FF00;
  }
  testing::SampleProgram sample;
  dbginfo::DebugInfo info;
  MapTarget target;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int radix : {10, 16}) {
    debugger::EvalContext c{world->info, world->target, world->target.regs, world->info.FindFunction("main"),
                            0x7FF00, radix};
    (void)debugger::Evaluate(c, text);
    (void)debugger::Assign(c, text, text);  // writes are refused by the map: only the parsing runs
  }
  for (const std::string& e : debugger::ExtractExpressions(text, 20)) (void)e;
  return 0;
}
