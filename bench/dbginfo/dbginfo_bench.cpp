// Generates an image with 20000 functions in 200 modules (locals, lines, statics, globals and
// types included), then prints how long reading it takes, how much memory the tables use, and
// the cost of lookups by name and by address.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>
#include <tuple>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/dbgwriter/dbgwriter.h"

namespace {

// Builds a program image with debug information in memory, reads it repeatedly and then times four
// kinds of lookup on it. The replaced global new and delete keep this counter at the number of
// bytes now allocated, and main takes differences of it to find what a DebugInfo holds. It is
// atomic because allocation may happen on any thread. Names and addresses looked up follow the
// same numbering that Generate uses, so every lookup should hit, and the exit code is 1 when one
// does not.
std::atomic<std::size_t> liveBytes{0};

}  // namespace

// Counts the bytes allocated through new, to measure the tables' memory.
void* operator new(std::size_t n) {
  // The extra space in front stores the size for delete to read. Using the size of max_align_t
  // keeps the returned pointer aligned: where that is 32, a request for 100 bytes allocates 132
  // and counts 100.
  void* p = std::malloc(n + sizeof(std::max_align_t));
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  liveBytes += n;
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - sizeof(std::max_align_t);
  // The size comes from the header written by new, so the counter drops by exactly what was added.
  liveBytes -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}
// The sized form has to be replaced too, so that both ways of deleting step back to the true start
// of the block.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace w = vexal::dbgwriter;
using Clock = std::chrono::steady_clock;
constexpr int kModules = 200, kFunctionsPerModule = 100;
constexpr std::uint32_t kFunctionSize = 0x40;

// A negative b leaves out the second number: ("mod", 3) gives "mod3" and ("_f", 3, 7) gives
// "_f3_7".
std::string Name(const char* prefix, int a, int b = -1) {
  char buf[48];
  if (b < 0) std::snprintf(buf, sizeof buf, "%s%d", prefix, a);
  else std::snprintf(buf, sizeof buf, "%s%d_%d", prefix, a, b);
  return buf;
}

std::vector<std::uint8_t> Generate() {
  w::CodeViewInfo cv;
  std::uint16_t point = cv.types.AddStructure("point", 8, {{"x", w::kInt, 0}, {"y", w::kInt, 4}});
  // The pointer type refers to the structure by its index, so the structure has to be added first.
  std::uint16_t pointer = cv.types.AddPointer(point);
  std::vector<w::CoffSymbol> coff;
  // The offset runs on through all modules without gaps: with 100 functions of 64 bytes each,
  // module 1 starts at 6400.
  std::uint32_t offset = 0;
  for (int m = 0; m < kModules; ++m) {
    w::Module mod;
    mod.name = Name("mod", m) + ".obj";
    mod.sourceFile = Name("C:\\src\\mod", m) + ".c";
    mod.codeOffset = offset;
    mod.codeSize = kFunctionsPerModule * kFunctionSize;
    for (int f = 0; f < kFunctionsPerModule; ++f) {
      std::string name = Name("_f", m, f);
      mod.procedures.push_back({name, true, 1, offset, kFunctionSize, 3, kFunctionSize - 2, 0,
                                {{"a", w::kInt, 8}, {"p", pointer, 12}, {"local", point, -8}}});
      // The five lines start 12 bytes apart, at 0 to 48 within the 64-byte function. Their numbers
      // are 10 * f + 1 to 10 * f + 5, so the highest, 995, fits in 16 bits.
      for (std::uint16_t l = 0; l < 5; ++l)
        mod.lines.push_back({offset + l * 0xC, static_cast<std::uint16_t>(10 * f + l + 1)});
      // Every function also gets a COFF symbol with the same name and offset.
      coff.push_back({name, offset, 1, w::kCoffFunctionType, w::kCoffExternal, 0});
      offset += kFunctionSize;
    }
    mod.statics.push_back({Name("s", m), 2, static_cast<std::uint32_t>(4 * m), w::kInt});
    cv.modules.push_back(std::move(mod));
  }
  for (int g = 0; g < 2000; ++g) cv.globals.push_back({Name("g", g), 2, static_cast<std::uint32_t>(4 * g), w::kInt});
  w::ImageLayout layout;
  // By now the offset is the total code size, 20000 * 64 = 1280000 bytes.
  layout.code.assign(offset, 0xC3);
  // The last of the 2000 globals ends at byte 8000, within these 8192.
  layout.data.assign(0x2000, 0);
  return w::BuildImage(layout, coff, cv).result.bytes;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
  std::vector<std::uint8_t> image = Generate();
  std::printf("image: %zu bytes, %d modules, %d functions\n", image.size(), kModules,
              kModules * kFunctionsPerModule);
  std::vector<double> times;
  std::size_t memory = 0;
  for (int run = 0; run < 7; ++run) {
    std::size_t before = liveBytes;
    auto t0 = Clock::now();
    // A new object for each run makes every load start from empty tables; the previous one is
    // destroyed at the end of its round.
    vexal::dbginfo::DebugInfo info;
    auto r = info.ReadProgram(image, "big.exe");
    auto t1 = Clock::now();
    if (!r.ok || info.ModuleCount() != kModules) {
      std::printf("read failed: %s\n", r.message.c_str());
      return 1;
    }
    times.push_back(Ms(t1 - t0));
    // This is read while info is still alive, so the tables are counted. The value of the last run
    // is the one printed.
    memory = liveBytes - before;
  }
  std::sort(times.begin(), times.end());
  // Of seven sorted times, index 3 is the median.
  std::printf("load: median %.2f ms, best %.2f ms (target under 50 ms)\n", times[times.size() / 2], times[0]);
  std::printf("memory used by the tables: %.2f MB\n", memory / 1048576.0);

  vexal::dbginfo::DebugInfo info;
  std::ignore = info.ReadProgram(image, "big.exe");
  std::mt19937 random(1);
  constexpr int kLookups = 200000;
  std::vector<std::string> names;
  std::vector<std::uint32_t> addresses;
  for (int i = 0; i < kLookups; ++i) {
    int m = random() % kModules, f = random() % kFunctionsPerModule;
    names.push_back(Name("_f", m, f));
    // This relies on the image's code starting at 0x401000. For m = 2 and f = 5 the function
    // begins at 205 * 64 = 0x3340 further on, and the last term picks any byte inside it.
    addresses.push_back(0x401000 + (m * kFunctionsPerModule + f) * kFunctionSize + random() % kFunctionSize);
  }
  // Counting the hits checks the lookups and also uses their results, so the compiler cannot drop
  // the loops.
  std::size_t found = 0;
  auto t0 = Clock::now();
  for (const std::string& n : names) found += info.FindSymbol(n) != nullptr;
  auto t1 = Clock::now();
  // FindFunction is given the name without its leading underscore, "f3_7" for the symbol "_f3_7".
  for (const std::string& n : names) found += info.FindFunction(std::string_view(n).substr(1)) != nullptr;
  auto t2 = Clock::now();
  for (std::uint32_t a : addresses) {
    // FunctionOfAddress needs the module, so the two lookups are timed as one step.
    std::uint32_t m = info.ModuleOfAddress(a);
    found += info.FunctionOfAddress(m, a) != nullptr;
  }
  auto t3 = Clock::now();
  for (std::uint32_t a : addresses) found += info.LineOfAddress(a) != 0;
  auto t4 = Clock::now();
  // Milliseconds times 1e6 are nanoseconds: 20 ms for 200000 lookups prints as 100 ns each.
  std::printf("symbol by name:            %.1f ns\n", Ms(t1 - t0) * 1e6 / kLookups);
  std::printf("function by name:          %.1f ns\n", Ms(t2 - t1) * 1e6 / kLookups);
  std::printf("module+function of address: %.1f ns\n", Ms(t3 - t2) * 1e6 / kLookups);
  std::printf("line of address:           %.1f ns\n", Ms(t4 - t3) * 1e6 / kLookups);
  std::printf("(%zu of %d found)\n", found, 4 * kLookups);
  // The names and addresses are still allocated before and after EndRun, so the difference is only
  // what info gives back.
  std::size_t held = liveBytes;
  info.EndRun();
  std::printf("memory released when the run ends: %.2f MB\n", (held - liveBytes) / 1048576.0);
  // Four loops of 200000 lookups must give 800000 hits.
  return found == 4u * kLookups ? 0 : 1;
}
