// What the debugger does after every step, measured: a 50-frame stack walked with the
// arguments of each frame, and 200 locals evaluated into their value texts. The program is the
// tests' sample with its helper given 200 locals and a recursion 50 deep on a made-up stack.
// Then every view refreshed at once, and 10,000 instructions disassembled for the view.
#include <chrono>
#include <cstdio>

#include "debugger/engine/evaluator.h"
#include "debugger/engine/stack_walker.h"
#include "debugger/disasm/disassembler.h"
#include "debugger/views/instruction_view.h"
#include "debugger/views/memory_view.h"
#include "debugger/views/pane_pages.h"
#include "debugger/views/register_view.h"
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

  // Every view a user can have open at once: stack, locals page, automatic values, machine
  // instructions, machine state, a 4096-byte memory dump.
  debugger::LocalsPage page;
  debugger::MemoryDump dump;
  start = std::chrono::steady_clock::now();
  lines = 0;
  for (int round = 0; round < kRounds; ++round) {
    debugger::EvalContext c{s.info, s.debuggee, r, helper, r.ebp, 10};
    lines += debugger::WalkStack(s.info, s.debuggee, r, frame + (kFrames + 1) * 0x400).size();
    lines += page.Update(helper, debugger::LocalLines(c)).replace.size();
    lines += debugger::AutoValueLines(c, "v1 = v2 + v3[v4]; list->next = v5;", {}).size();
    auto code = debugger::ListInstructions(s.info, s.debuggee, nullptr, r.eip, r.eip, {});
    lines += code ? code->lines.size() : 0;
    lines += debugger::RegisterRows(r, r, true).size();
    lines += dump.Dump(s.debuggee, frame, debugger::MemoryFormat::kBytes, false, 16, 256).size();
  }
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds;
  std::printf("refresh of every view after a step (%d frames, %d locals): %.3f ms (goal under 30 ms), %zu lines\n",
              kFrames + 1, kLocals, ms, lines / kRounds);

  // 10,000 instructions disassembled for the view: a mix of moves, arithmetic, calls and jumps.
  const std::uint8_t pattern[] = {0x55, 0x89, 0xE5, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08, 0x03, 0x45, 0xF8,
                                  0x89, 0x45, 0xFC, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x85, 0xC0, 0x74, 0x02,
                                  0xC9, 0xC3};
  constexpr std::uint32_t kCode = 0x200000, kCodeBytes = 0x10000;
  for (std::uint32_t k = 0; k < kCodeBytes; ++k) s.debuggee.memory[kCode + k] = pattern[k % sizeof pattern];
  constexpr std::size_t kInstructions = 10000;
  constexpr int kDisassemblyRounds = 5;
  std::size_t done = 0;
  start = std::chrono::steady_clock::now();
  for (int round = 0; round < kDisassemblyRounds; ++round) {
    done += debugger::ListCount(s.info, s.debuggee, nullptr, kCode, kInstructions).size();
  }
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kDisassemblyRounds;
  std::printf("listing %zu instructions for the view (reads from the made-up debuggee included): %.2f ms\n",
              done / kDisassemblyRounds, ms);
  std::vector<std::uint8_t> bytes(kCodeBytes);
  for (std::uint32_t k = 0; k < kCodeBytes; ++k) bytes[k] = pattern[k % sizeof pattern];
  done = 0;
  start = std::chrono::steady_clock::now();
  for (int round = 0; round < kDisassemblyRounds; ++round) done += debugger::DisassembleRange(bytes, kCode, kInstructions).size();
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kDisassemblyRounds;
  std::printf("disassembling %zu instructions (the opcodes library alone): %.2f ms\n", done / kDisassemblyRounds, ms);
  return 0;
}
