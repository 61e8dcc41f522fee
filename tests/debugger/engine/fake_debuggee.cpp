/*
 * Answers reads and code-byte writes from a byte map, and sets up the sample program as a
 * debuggee. The constructor puts the test's code into the sample, builds the file, reads its debug
 * information and copies the loaded image's readable bytes into the map. Import thunks are
 * resolved after that copy, because the lookup reads through the map.
 */
#include "fake_debuggee.h"

#include <stdexcept>

namespace vexal::testing {

// Fails at the first address missing from the map; bytes before it are already in `out`.
bool FakeDebuggee::Read(std::uint32_t address, std::span<std::uint8_t> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto it = memory.find(address + static_cast<std::uint32_t>(i));
    if (it == memory.end()) return false;
    out[i] = it->second;
  }
  return true;
}

// Changes existing bytes and never adds an address.
bool FakeDebuggee::WriteCodeByte(std::uint32_t address, std::uint8_t byte) {
  auto it = memory.find(address);
  if (it == memory.end()) return false;
  it->second = byte;
  return true;
}

LoadedSample::LoadedSample(const std::map<std::uint32_t, std::vector<std::uint8_t>>& code) {
  for (const auto& [offset, bytes] : code)
    for (std::size_t i = 0; i < bytes.size(); ++i) sample.layout.code.at(offset + i) = bytes[i];
  std::vector<std::uint8_t> file = sample.Build();
  if (!info.ReadProgram(file, "C:\\src\\sample.exe", base).ok) throw std::runtime_error("sample unreadable");
  LoadedImage image(file, base, kDllFunctions);
  for (std::uint32_t a = base; a < base + 0x6000; ++a) {
    std::uint8_t b[1];
    if (image.Read(a, b)) debuggee.memory[a] = b[0];
  }
  info.ResolveImportThunks([this](std::uint32_t a, std::span<std::uint8_t> out) { return debuggee.Read(a, out); });
  // The stack: 4 KB below 0x80000.
  for (std::uint32_t a = 0x7F000; a < 0x80000; ++a) debuggee.memory[a] = 0;
  debuggee.regs.esp = debuggee.regs.ebp = 0x7FF00;
}

std::uint32_t LoadedSample::Address(const char* function, std::uint32_t offset) {
  dbginfo::DbgFunction* f = info.FindFunction(function);
  if (!f) throw std::runtime_error(std::string("no function ") + function);
  return f->start + offset;
}

}  // namespace vexal::testing
