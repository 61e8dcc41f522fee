// What the debugger does after every step, measured: a 50-frame stack walked with the
// arguments of each frame, and 200 locals evaluated into their value texts. The program is the
// tests' sample with its helper given 200 locals and a recursion 50 deep on a made-up stack.
#include <chrono>
#include <cstdio>

#include "debugger/engine/evaluator.h"
#include "debugger/engine/stack_walker.h"
#include "fake_debuggee.h"

namespace {

constexpr int kFrames = 50, kLocals = 200, kRounds = 200;

void Put(vexal::testing::FakeDebuggee& d, std::uint32_t at, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) d.memory[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
}

}  // namespace

int main() {
  using namespace vexal;
  testing::LoadedSample s({});
  (void)s.info.FindEntryFunction();
  dbginfo::DbgFunction* helper = s.info.FindFunction("helper");
  for (int i = 0; i < kLocals; ++i) {
    dbginfo::DbgLocal l;
    l.name = "v" + std::to_string(i);
    l.value = -4 * (i + 1);
    l.type = i % 3 == 0 ? 0x41 : 0x74;
    helper->locals.push_back(l);
  }
  // 50 frames of helper, each 0x400 bytes below the next, then main.
  std::uint32_t frame = 0x70000;
  for (std::uint32_t a = frame - 0x1000; a < frame + (kFrames + 1) * 0x400; ++a) s.debuggee.memory[a] = 0;
  for (int i = 0; i < kFrames; ++i) {
    std::uint32_t fp = frame + static_cast<std::uint32_t>(i) * 0x400;
    Put(s.debuggee, fp, fp + 0x400);
    Put(s.debuggee, fp + 4, i + 1 < kFrames ? s.Address("helper", 0x15) : s.Address("main", 0x15));
  }
  debugger::Registers r;
  r.eip = s.Address("helper", 0x20);
  r.ebp = frame;
  r.esp = frame - 0x800;

  auto start = std::chrono::steady_clock::now();
  std::size_t lines = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto frames = debugger::WalkStack(s.info, s.debuggee, r, frame + (kFrames + 1) * 0x400);
    lines += frames.size();
    debugger::EvalContext c{s.info, s.debuggee, r, helper, r.ebp, 10};
    for (const dbginfo::DbgLocal& l : helper->locals) lines += debugger::Evaluate(c, l.name).ok;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds;
  std::printf("refresh after a step (%d frames, %d locals): %.3f ms (goal under 30 ms), %zu lines\n", kFrames + 1,
              kLocals, ms, lines / kRounds);
  return 0;
}
