// The breakpoint table: one patch per address shared by its records, the replaced byte always
// coming back, and the program's own breakpoint instructions left alone.
#include <gtest/gtest.h>

#include "debugger/engine/breakpoint_table.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

class BreakpointTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::uint32_t a = 0x1000; a < 0x1010; ++a) code.memory[a] = 0x55;
    code.memory[0x1008] = 0xCC;  // the program's own int 3
  }
  testing::FakeDebuggee code;
  BreakpointTable table;
};

TEST_F(BreakpointTableTest, RecordsAtOneAddressShareOnePatch) {
  int user = table.Insert(code, {0, 3, 0x1004, 1, BP_USER});
  int runTo = table.Insert(code, {0, 3, 0x1004, 1, BP_TEMPORARY});
  ASSERT_NE(user, 0);
  ASSERT_NE(runTo, 0);
  EXPECT_EQ(code.Byte(0x1004), 0xCC);
  EXPECT_EQ(table.SavedByte(0x1004), 0x55);
  // Either order of removal: the code keeps its breakpoint while a record is left, then gets
  // its own byte back, never the 0xCC a second reading would have seen.
  EXPECT_TRUE(table.Remove(code, user));
  EXPECT_EQ(code.Byte(0x1004), 0xCC);
  EXPECT_TRUE(table.Remove(code, runTo));
  EXPECT_EQ(code.Byte(0x1004), 0x55);
  EXPECT_FALSE(table.IsPatched(0x1004));

  int a = table.Insert(code, {0, 3, 0x1004, 1, BP_TEMPORARY});
  int b = table.Insert(code, {0, 3, 0x1004, 1, BP_USER});
  EXPECT_TRUE(table.Remove(code, b));
  EXPECT_TRUE(table.Remove(code, a));
  EXPECT_EQ(code.Byte(0x1004), 0x55);
}

TEST_F(BreakpointTableTest, OwnBreakpointInstructionStays) {
  int n = table.Insert(code, {0, 0, 0x1008, 0, BP_USER});
  ASSERT_NE(n, 0);
  EXPECT_TRUE(table.Remove(code, n));
  EXPECT_EQ(code.Byte(0x1008), 0xCC);
}

TEST_F(BreakpointTableTest, DisarmRearmUnpatchAndClear) {
  ASSERT_NE(table.Insert(code, {0, 1, 0x1001, 1, BP_USER}), 0);
  ASSERT_NE(table.Insert(code, {0, 2, 0x1003, 1, BP_USER}), 0);
  std::uint8_t bytes[4];
  ASSERT_TRUE(code.Read(0x1000, bytes));
  table.Unpatch(0x1000, bytes);
  EXPECT_EQ(bytes[1], 0x55);
  EXPECT_EQ(bytes[3], 0x55);
  EXPECT_TRUE(table.Disarm(code, 0x1001));
  EXPECT_EQ(code.Byte(0x1001), 0x55);
  EXPECT_TRUE(table.Rearm(code, 0x1001));
  EXPECT_EQ(code.Byte(0x1001), 0xCC);
  table.Clear(&code);
  EXPECT_EQ(code.Byte(0x1001), 0x55);
  EXPECT_EQ(code.Byte(0x1003), 0x55);
  EXPECT_TRUE(table.Records().empty());
}

TEST_F(BreakpointTableTest, UnreadableCodeFailsTheInsertion) {
  EXPECT_EQ(table.Insert(code, {0, 1, 0x9000, 1, BP_USER}), 0);
  EXPECT_TRUE(table.Records().empty());
}

}  // namespace
}  // namespace vexal::debugger
