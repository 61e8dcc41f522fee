// set EXPR = VALUE on the sample program: memory, a register variable, refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/debug_command.h"
#include "debugger/engine/evaluator.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

// Checks assignment to the debuggee's variables through Assign, and the parsing of the command
// text. The fixture loads the sample program, clears the variables' bytes in the fake memory and
// puts 3 into eax, the register of the variable i. Set evaluates in main's frame at 0x7FF00, and
// Word reads results straight from memory, so those checks do not depend on the evaluator under
// test. In the test of written values, later cases use what earlier ones wrote, so their order
// matters.
class AssignTest : public ::testing::Test {
 protected:
  AssignTest() : s({}) {
    for (std::uint32_t k = 0; k < 40; ++k) s.debuggee.memory[Global("colours") + k] = 0;
    for (std::uint32_t k = 0; k < 8; ++k) s.debuggee.memory[Global("shape") + k] = 0;
    for (std::uint32_t k = 0; k < 8; ++k) s.debuggee.memory[Global("value") + k] = 0;
    for (std::uint32_t k = 0; k < 8; ++k) s.debuggee.memory[0x7FF00 - 8 + k] = 0;
    s.debuggee.regs.eax = 3;
  }
  std::uint32_t Global(const char* name) { return s.info.FindSymbol(name)->value; }
  EvalResult Set(const char* target, const char* value) {
    // With ebp at 0x7FF00, origin at [ebp-8] lies in the 8 bytes cleared from 0x7FEF8.
    EvalContext c{s.info, s.debuggee, s.debuggee.regs, s.info.FindFunction("main"), 0x7FF00, 10};
    return Assign(c, target, value);
  }
  std::int32_t Word(std::uint32_t at) {
    std::uint32_t v = 0;
    // The debuggee is little-endian: starting at the highest byte builds the value, and the cast
    // brings back the sign.
    for (int b = 3; b >= 0; --b) v = v << 8 | s.debuggee.memory[at + static_cast<std::uint32_t>(b)];
    return static_cast<std::int32_t>(v);
  }
  testing::LoadedSample s;
};

TEST_F(AssignTest, ValuesAreWrittenWhereTheExpressionLives) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"shape.x", "42", "shape.x = 42"},
      {"shape.y", "-7", "shape.y = -7"},
      {"colours[2]", "0x10", "colours[2] = 16"},
      {"origin.x", "'A'", "origin.x = 65"},
      {"origin.y", "'\\n'", "origin.y = 10"},
      {"colours[i]", "shape.x", "colours[i] = 42"},  // another access path's value
  };
  for (const auto& [target, value, line] : cases) {
    EvalResult r = Set(target, value);
    ASSERT_TRUE(r.ok) << target << " = " << value << ": " << r.error;
    EXPECT_EQ(r.line, line);
  }
  // colours starts at data offset 0x18 and value at 0x20, so colours[2] is the first half of
  // value. These checks must come before value.d is written, which overwrites colours[2] and
  // colours[3].
  EXPECT_EQ(Word(Global("shape")), 42);
  EXPECT_EQ(Word(Global("colours") + 8), 16);
  EXPECT_EQ(Word(Global("colours") + 12), 42);  // i is 3
  // A double (the sample's union shares its bytes with colours[2] and colours[3]).
  for (const auto& [value, line] : {std::pair{"3.5", "value.d = 3.5"}, std::pair{"-100", "value.d = -100"}}) {
    EvalResult r = Set("value.d", value);
    ASSERT_TRUE(r.ok) << value << ": " << r.error;
    EXPECT_EQ(r.line, line);
  }
  double d = 0;
  std::uint8_t bytes[8];
  for (std::uint32_t k = 0; k < 8; ++k) bytes[k] = s.debuggee.memory[Global("value") + k];
  std::memcpy(&d, bytes, 8);
  // -100 was written last and has an exact binary form, so the two can be compared for equality.
  EXPECT_EQ(d, -100.0);
}

TEST_F(AssignTest, ARegisterVariableSetsItsRegister) {
  EvalResult r = Set("i", "9");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(s.debuggee.regs.eax, 9u);
  EXPECT_EQ(r.line, "i = eax:0x9 9");
}

TEST_F(AssignTest, WhatIsRefused) {
  // 4294967296 is 2 to the power 32, one more than 32 bits can hold.
  const std::tuple<const char*, const char*, const char*> refused[] = {
      {"shape", "1", "shape is an aggregate: assign to one of its members"},
      {"shape.x", "4294967296", "Value 4294967296 does not fit in shape.x"},
      {"shape.x", "1.5", "Value 1.5 is not a whole number"},
      {"shape.x", "12abc", "Incorrect expression\n12abc is not a value"},
      {"shape.x", "nothere", "No symbol \"nothere\" in the current context"},
      {"nothere", "1", "No symbol \"nothere\" in the current context"},
      {"main", "1", "main cannot be assigned to"},
      {"shape.x", "'ab'", "Incorrect expression\n'ab' is not a value"},
  };
  for (const auto& [target, value, error] : refused) {
    EvalResult r = Set(target, value);
    EXPECT_FALSE(r.ok) << target << " = " << value;
    EXPECT_EQ(r.error, error) << target << " = " << value;
  }
  EXPECT_EQ(Word(Global("shape")), 0);  // nothing was written
}

TEST(SetCommand, ParsesTargetAndValue) {
  DebugCommand c = ParseDebugCommand("set  p->x[2] =  -5 ");
  EXPECT_EQ(c.verb, DebugVerb::kSet);
  EXPECT_EQ(c.text, "p->x[2]");
  EXPECT_EQ(c.value, "-5");
  // A missing target, equals sign or value gives the same error.
  for (const char* bad : {"set", "set x", "set = 3", "set x ="}) EXPECT_EQ(ParseDebugCommand(bad).error, "set needs EXPR = VALUE") << bad;
  DebugCommand d = ParseDebugCommand("disassemble 0x401000");
  EXPECT_EQ(d.verb, DebugVerb::kDisassemble);
  EXPECT_TRUE(d.hasAddress);
  EXPECT_EQ(d.address, 0x401000u);
  // Without an address hasAddress stays false; a word that is not an address gives an error
  // instead.
  EXPECT_FALSE(ParseDebugCommand("disassemble").hasAddress);
  EXPECT_EQ(ParseDebugCommand("disassemble here").error, "disassemble needs an address");
}

}  // namespace
}  // namespace vexal::debugger
