// The step decisions on recorded instruction streams: the sample program's main (lines 10, 11,
// 13, 14 at offsets 0x00 to 0x30), helper (20, 21, 23 at 0x40 to 0x60) and add (5, 6, 8 at
// 0x80 to 0xA0), filled with the instructions each test needs; the test plays the processor,
// moving the instruction pointer and raising the events the engine waits for.
#include <gtest/gtest.h>

#include "debugger/engine/step_engine.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

using Code = std::map<std::uint32_t, std::vector<std::uint8_t>>;

std::vector<std::uint8_t> CallRel(std::uint32_t from, std::uint32_t to) {
  std::uint32_t rel = to - (from + 5);
  return {0xE8, std::uint8_t(rel), std::uint8_t(rel >> 8), std::uint8_t(rel >> 16), std::uint8_t(rel >> 24)};
}

class StepTest : public ::testing::Test {
 protected:
  void Load(const Code& code) {
    s = std::make_unique<testing::LoadedSample>(code);
    engine = std::make_unique<StepEngine>(s->info);
    std::uint32_t text = s->Address("main");
    engine->SetGuardRanges({{text, text + 0x200}});
  }
  testing::FakeDebuggee& d() { return s->debuggee; }
  std::uint32_t Main(std::uint32_t off = 0) { return s->Address("main", off); }
  // The processor reaches the 0xCC at `address`.
  Answer HitBreakpoint(std::uint32_t address, StopInfo& stop) {
    EXPECT_EQ(d().Byte(address), 0xCC);
    d().regs.eip = address + 1;
    return engine->OnBreakpoint(d(), address, stop);
  }
  // Single steps over one-byte instructions until the engine halts (or 64 steps).
  StopInfo StepUntilHalt() {
    StopInfo stop;
    for (int i = 0; i < 64; ++i) {
      EXPECT_TRUE(d().Trap()) << "no trap flag at " << std::hex << d().regs.eip;
      d().regs.eip += 1;
      if (engine->OnSingleStep(d(), stop) == Answer::kHalt) return stop;
    }
    ADD_FAILURE() << "the step never halted";
    return stop;
  }
  std::unique_ptr<testing::LoadedSample> s;
  std::unique_ptr<StepEngine> engine;
};

TEST_F(StepTest, SameLevelRunsTheCallAndRecordsItsValue) {
  Load({{0x10, CallRel(0x10, 0x80)}});
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->SameLevel(d()).ok);
  EXPECT_FALSE(d().Trap());
  const DbgBreakpoint* planted = engine->Breakpoints().FindByAddress(Main(0x15));
  ASSERT_NE(planted, nullptr);
  EXPECT_EQ(planted->flags, BP_TEMPORARY | BP_STEP);

  d().regs.eax = 42;
  StopInfo stop;
  ASSERT_EQ(HitBreakpoint(Main(0x15), stop), Answer::kContinue);
  EXPECT_EQ(d().regs.eip, Main(0x15));
  EXPECT_EQ(d().Byte(Main(0x15)), 0x90);  // the temporary record is gone with its patch
  stop = StepUntilHalt();
  EXPECT_EQ(stop.reason, StopReason::kStep);
  EXPECT_EQ(stop.line, 13u);
  EXPECT_EQ(stop.function, "main");
  EXPECT_EQ(stop.file, "main.c");
  ASSERT_EQ(engine->ReturnValues().size(), 1u);
  EXPECT_EQ(engine->ReturnValues()[0].value, 42u);
  EXPECT_EQ(engine->ReturnValues()[0].function, s->Address("add"));
  EXPECT_FALSE(d().Trap());
}

TEST_F(StepTest, StepInStopsAtTheCalleesFirstLine) {
  Load({{0x10, CallRel(0x10, 0x80)}});
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->StepIn(d()).ok);
  StopInfo stop;
  ASSERT_EQ(HitBreakpoint(s->Address("add"), stop), Answer::kHalt);
  EXPECT_EQ(stop.line, 5u);
  EXPECT_EQ(stop.function, "add");
  EXPECT_EQ(stop.file, "util.c");
  EXPECT_EQ(engine->CurrentFunction()->name, "_add@8");
}

TEST_F(StepTest, StepInThroughACallSlotReadsTheCalleeFromTheSlot) {
  // call [0x7F000], the slot holding add's address.
  Load({{0x10, {0xFF, 0x15, 0x00, 0xF0, 0x07, 0x00}}});
  std::uint32_t add = s->Address("add");
  for (int b = 0; b < 4; ++b) d().memory[0x7F000 + b] = std::uint8_t(add >> (8 * b));
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->StepIn(d()).ok);
  EXPECT_NE(engine->Breakpoints().FindByAddress(add), nullptr);
  // Same level plants at the instruction after the six bytes instead.
  Load({{0x10, {0xFF, 0x15, 0x00, 0xF0, 0x07, 0x00}}});
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->SameLevel(d()).ok);
  EXPECT_NE(engine->Breakpoints().FindByAddress(Main(0x16)), nullptr);
}

TEST_F(StepTest, StepInIntoADllWithoutDebugInformationRunsItGuarded) {
  Load({});
  std::uint32_t stub = s->Stub("_GetTickCount@0");
  Load({{0x10, CallRel(s->Address("main", 0x10), stub)}});
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->StepIn(d()).ok);
  EXPECT_TRUE(d().Trap());  // one step into the stub
  d().regs.eip = stub;
  StopInfo stop;
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kContinue);
  EXPECT_EQ(d().regs.eip, testing::LoadedSample::kDllFunctions + 0x10);  // the slot's function
  EXPECT_FALSE(d().Trap());
  ASSERT_EQ(d().guarded.size(), 1u);
  EXPECT_TRUE(engine->GuardOn());
  // A fault elsewhere is the program's own; the return into the code is the guard's.
  EXPECT_FALSE(engine->OnGuardFault(d(), 0x20));
  d().regs.eip = Main(0x15);
  EXPECT_TRUE(engine->OnGuardFault(d(), Main(0x15)));
  EXPECT_TRUE(d().guarded.empty());
  d().regs.eip -= 1;  // StepUntilHalt moves one instruction first
  stop = StepUntilHalt();
  EXPECT_EQ(stop.line, 13u);
}

TEST_F(StepTest, SameLevelOverARecursiveCallIgnoresTheDeeperFrames) {
  std::uint32_t helper = 0x40;
  Load({{0x50, CallRel(0x50, helper)}});
  std::uint32_t h = s->Address("helper");
  d().regs.eip = h + 0x10;
  d().regs.esp = 0x7FF00;
  ASSERT_TRUE(engine->SameLevel(d()).ok);
  StopInfo stop;
  d().regs.esp = 0x7FEE0;  // the recursive call returning to the same place
  ASSERT_EQ(HitBreakpoint(h + 0x15, stop), Answer::kContinue);
  EXPECT_TRUE(d().Trap());
  EXPECT_EQ(d().Byte(h + 0x15), 0x90);
  d().regs.eip = h + 0x16;
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kContinue);
  EXPECT_EQ(d().Byte(h + 0x15), 0xCC);  // back for the outer frame
  EXPECT_FALSE(d().Trap());
  d().regs.esp = 0x7FF00;
  ASSERT_EQ(HitBreakpoint(h + 0x15, stop), Answer::kContinue);
  stop = StepUntilHalt();
  EXPECT_EQ(stop.line, 23u);
  EXPECT_EQ(stop.function, "helper");
}

TEST_F(StepTest, UserBreakpointHaltsAndIsReArmedAfterItsInstruction) {
  Load({});
  CommandResult set = engine->Toggle(d(), "C:\\SRC\\MAIN.C", 12);
  ASSERT_TRUE(set.ok) << set.message;
  EXPECT_EQ(set.line, 11u);  // no code at 12: the nearest line, the first of a tie
  StopInfo stop;
  ASSERT_EQ(HitBreakpoint(Main(0x10), stop), Answer::kHalt);
  EXPECT_EQ(stop.reason, StopReason::kBreakpoint);
  EXPECT_EQ(stop.breakpoint, set.breakpoint);
  EXPECT_EQ(stop.line, 11u);
  EXPECT_EQ(d().regs.eip, Main(0x10));
  EXPECT_EQ(d().Byte(Main(0x10)), 0x90);
  engine->PrepareContinue(d());
  EXPECT_TRUE(d().Trap());
  d().regs.eip = Main(0x11);
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kContinue);
  EXPECT_EQ(d().Byte(Main(0x10)), 0xCC);
  EXPECT_FALSE(d().Trap());
  CommandResult removed = engine->Toggle(d(), "main.c", 11);
  EXPECT_TRUE(removed.removed);
  EXPECT_EQ(d().Byte(Main(0x10)), 0x90);
  EXPECT_EQ(engine->Toggle(d(), "other.c", 3).message, "other.c is not a module for this executable");
}

TEST_F(StepTest, StepEndingOnABreakpointLineDoesNotHitItAgain) {
  Load({});
  ASSERT_TRUE(engine->Toggle(d(), "main.c", 13).ok);
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->SameLevel(d()).ok);
  StopInfo stop = StepUntilHalt();
  EXPECT_EQ(stop.line, 13u);
  EXPECT_EQ(d().Byte(Main(0x20)), 0x90);  // lifted for the instruction under the pointer
  engine->PrepareContinue(d());
  d().regs.eip = Main(0x21);
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kContinue);
  EXPECT_EQ(d().Byte(Main(0x20)), 0xCC);
}

TEST_F(StepTest, RunToCursorOnAUserBreakpointSharesItsPatch) {
  Load({});
  CommandResult user = engine->Toggle(d(), "main.c", 14);
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->RunToLine(d(), "main.c", 14).ok);
  StopInfo stop;
  ASSERT_EQ(HitBreakpoint(Main(0x30), stop), Answer::kHalt);
  EXPECT_EQ(stop.reason, StopReason::kBreakpoint);
  EXPECT_EQ(engine->Breakpoints().NumbersAt(Main(0x30)).size(), 1u);
  ASSERT_TRUE(engine->Delete(d(), user.breakpoint).ok);
  EXPECT_EQ(d().Byte(Main(0x30)), 0x90);
  // Run to cursor alone halts as such.
  ASSERT_TRUE(engine->RunToLine(d(), "main.c", 13).ok);
  ASSERT_EQ(HitBreakpoint(Main(0x20), stop), Answer::kHalt);
  EXPECT_EQ(stop.reason, StopReason::kRunTo);
  EXPECT_EQ(d().Byte(Main(0x20)), 0x90);
}

TEST_F(StepTest, StepOutHaltsInTheCallerAtTheLineOfTheReturnAddress) {
  Load({{0x10, CallRel(0x10, 0x80)}, {0xA0, {0xC3}}});
  std::uint32_t add = s->Address("add");
  d().regs.eip = add + 0x10;
  d().regs.esp = 0x7FE00;
  ASSERT_TRUE(engine->MoveTo(add + 0x10));
  StopInfo stop;
  ASSERT_TRUE(engine->StepOut(d()).ok);
  ASSERT_EQ(HitBreakpoint(add + 0x20, stop), Answer::kContinue);
  EXPECT_TRUE(d().Trap());
  d().regs.eip = Main(0x15);  // ret
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kHalt);
  EXPECT_EQ(stop.function, "main");
  EXPECT_EQ(stop.line, 11u);
}

TEST_F(StepTest, SetNextStatementStaysInsideTheFunction) {
  Load({});
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->SameLevel(d()).ok);
  StepUntilHalt();
  EXPECT_EQ(engine->SetNextStatement(d(), "main.c", 14).message, "Impossible to jump outside the current function");
  EXPECT_EQ(engine->SetNextStatement(d(), "main.c", 9).message, "Impossible to jump outside the current function");
  CommandResult jump = engine->SetNextStatement(d(), "main.c", 12);
  ASSERT_TRUE(jump.ok);
  EXPECT_EQ(jump.line, 13u);
  EXPECT_EQ(d().regs.eip, Main(0x20));
}

TEST_F(StepTest, StepIntoCodeWithoutLinesOutsideTheProgramSwitchesTheGuardOn) {
  Load({{0x10, {0xFF, 0xE0}}});  // jmp eax: no call
  d().regs.eip = Main(0x10);
  d().regs.eax = 0x20000000;
  ASSERT_TRUE(engine->StepIn(d()).ok);
  d().regs.eip = 0x20000000;
  StopInfo stop;
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kContinue);
  EXPECT_TRUE(engine->GuardOn());
  EXPECT_FALSE(d().Trap());
}

}  // namespace
}  // namespace vexal::debugger

namespace vexal::debugger {
namespace {

TEST_F(StepTest, AHaltEndsTheTemporaryBreakpointsOfTheCommandBefore) {
  Load({});
  ASSERT_TRUE(engine->Toggle(d(), "main.c", 13).ok);
  std::uint32_t add = s->Address("add");
  d().regs.eip = add + 0x10;
  ASSERT_TRUE(engine->MoveTo(add + 0x10));
  ASSERT_TRUE(engine->StepOut(d()).ok);
  ASSERT_TRUE(engine->Breakpoints().IsPatched(add + 0x20));
  StopInfo stop;
  // The user's breakpoint is reached first (a call made on the way out, say).
  ASSERT_EQ(HitBreakpoint(Main(0x20), stop), Answer::kHalt);
  EXPECT_FALSE(engine->Breakpoints().IsPatched(add + 0x20));
  EXPECT_EQ(d().Byte(add + 0x20), 0x90);
  EXPECT_EQ(engine->Breakpoints().Records().size(), 1u);
}

}  // namespace
}  // namespace vexal::debugger

namespace vexal::debugger {
namespace {

TEST_F(StepTest, StepInstructionHaltsAfterOneInstructionOverABreakpoint) {
  Load({});
  DbgBreakpoint b;
  b.address = Main(0x10);
  b.flags = BP_USER;
  ASSERT_NE(engine->Breakpoints().Insert(d(), b), 0);
  d().regs.eip = Main(0x10);
  ASSERT_TRUE(engine->MoveTo(Main(0x10)));
  ASSERT_TRUE(engine->StepInstruction(d()).ok);
  EXPECT_TRUE(d().Trap());
  EXPECT_EQ(d().Byte(Main(0x10)), 0x90);  // the program's own instruction runs
  d().regs.eip += 1;
  StopInfo stop;
  ASSERT_EQ(engine->OnSingleStep(d(), stop), Answer::kHalt);
  EXPECT_EQ(stop.reason, StopReason::kStep);
  EXPECT_EQ(stop.function, "main");
  EXPECT_EQ(stop.line, 11u);
  EXPECT_EQ(d().Byte(Main(0x10)), 0xCC);  // and the breakpoint is back
  EXPECT_FALSE(d().Trap());
}

}  // namespace
}  // namespace vexal::debugger
