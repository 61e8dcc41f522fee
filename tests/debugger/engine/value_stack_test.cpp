// Value texts and the stack walk over the sample program's memory.
#include <gtest/gtest.h>

#include <cstring>

#include "debugger/engine/stack_walker.h"
#include "debugger/engine/value_text.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

// Whole values that are not negative keep a ".0", while -100.0 prints as "-100". The negative
// -1234567.0 is rounded to six significant digits, but 123456789.0 keeps all nine.
TEST(ValueText, RealForm) {
  const std::pair<double, const char*> cases[] = {
      {-100.0, "-100"}, {3.5, "3.5"}, {0.0, "0.0"}, {100.0, "100.0"}, {0.1, "0.1"},
      {1e20, "1e+20"}, {-2.5, "-2.5"}, {1e-20, "1e-20"}, {123456789.0, "123456789.0"},
      {-1234567.0, "-1.23457e+06"}, {-0.5, "-0.5"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(RealText(v), text) << v;
}

TEST(ValueText, IntegersAndStrings) {
  EXPECT_EQ(IntegerText(-5, true, 10), "-5");
  EXPECT_EQ(IntegerText(255, false, 16), "0xff");
  testing::FakeDebuggee d;
  const char text[] = "a\tb\"c\x01";
  for (std::size_t i = 0; i < sizeof text; ++i) d.memory[0x100 + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(text[i]);
  int read = 0;
  EXPECT_EQ(StringText(d, 0x100, &read), "\"a\\tb\\\"c\\01\"");
  // The count includes the terminator: six characters and the zero byte make 7.
  EXPECT_EQ(read, 7);
  // An unreadable byte ends the text.
  d.memory.erase(0x103);
  EXPECT_EQ(StringText(d, 0x100, &read), "\"a\\tb\"");
}

TEST(ValueText, PrimitivesAndUnreadableMemory) {
  testing::FakeDebuggee d;
  // An empty type table is enough, as the type numbers used below need no entry in it.
  dbginfo::DbgTypes none;
  auto put = [&](std::uint32_t at, const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d.memory[at + static_cast<std::uint32_t>(i)] = static_cast<const std::uint8_t*>(p)[i];
  };
  double minus = -100.0;
  put(0x200, &minus, 8);
  std::int32_t n = -7;
  put(0x210, &n, 4);
  std::uint32_t to = 0x300;
  put(0x220, &to, 4);
  // The written-out zero and the literal's own terminator make four bytes, so the same place can
  // also be read as an int: 68 69 00 00 in hex is 0x6968, or 26984.
  put(0x300, "hi\0", 4);
  EXPECT_EQ(PrimitiveText(d, none, 0x200, 0x41, 10), "-100");
  EXPECT_EQ(PrimitiveText(d, none, 0x210, 0x74, 10), "-7");
  // Base 16 shows the 32-bit pattern without a sign: 0x100000000 - 7 = 0xfffffff9.
  EXPECT_EQ(PrimitiveText(d, none, 0x210, 0x74, 16), "0xfffffff9");
  EXPECT_EQ(PrimitiveText(d, none, 0x220, 0x470, 10), "0x300 \"hi\"");
  EXPECT_EQ(PrimitiveText(d, none, 0x220, 0x474, 10), "int * 0x220 = 26984");
  EXPECT_EQ(PrimitiveText(d, none, 0x900, 0x470, 10), "<Uninitialized pointer>");
  EXPECT_EQ(PrimitiveText(d, none, 0x900, 0x403, 10), "void * <uninitialized pointer");
  EXPECT_EQ(PrimitiveText(d, none, 0x900, 0x74, 10), "<bad address 0x900>");
  // An unreadable real yields no text at all, unlike the integer above, which yields a message.
  EXPECT_FALSE(PrimitiveText(d, none, 0x900, 0x41, 10));
}

class StackTest : public ::testing::Test {
 protected:
  StackTest() : s({}) {}
  void Put(std::uint32_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) s.debuggee.memory[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  testing::LoadedSample s;
};

TEST_F(StackTest, FramesWithLinesAndArguments) {
  ASSERT_NE(s.info.FindEntryFunction(), 0u);
  Registers r;
  r.eip = s.Address("add", 0x10);
  r.esp = 0x7FDF0;
  r.ebp = 0x7FE00;
  Put(0x7FE00, 0x7FE40);
  Put(0x7FE04, s.Address("helper", 0x15));
  Put(0x7FE08, 2);
  Put(0x7FE0C, 3);
  Put(0x7FE40, 0x7FE80);
  Put(0x7FE44, s.Address("main", 0x15));
  Put(0x7FE48, 0);  // helper's list
  Put(0x7FE80, 0x7FF00);
  // This address belongs to no function; a walk going on past main would show it as a fourth
  // frame.
  Put(0x7FE84, 0x20000000);
  std::vector<StackFrame> frames = WalkStack(s.info, s.debuggee, r, 0x80000);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].text, "add: util.c: 6");
  EXPECT_EQ(frames[0].arguments, (std::vector<std::string>{"           int a 2", "           int b 3"}));
  EXPECT_EQ(frames[1].text, "helper: main.c: 21");
  EXPECT_EQ(frames[1].arguments, (std::vector<std::string>{"    struct node * list 0x0"}));
  EXPECT_EQ(frames[2].text, "main: main.c: 11");  // the entry function ends the walk
}

TEST_F(StackTest, ACyclicChainAndCodeWithoutDebugInformationEndTheWalk) {
  Registers r;
  r.eip = s.Address("add", 0x10);
  r.esp = 0x7FDF0;
  r.ebp = 0x7FE00;
  Put(0x7FE00, 0x7FE40);
  Put(0x7FE04, s.Address("helper", 0x15));
  Put(0x7FE40, 0x7FE00);  // back to the first frame
  Put(0x7FE44, s.Address("helper", 0x15));
  // With 0 in place of the stack's end, the chain itself has to stop the walk. The frames are add,
  // then the two returns into helper from 0x7FE04 and 0x7FE44; the pointer back to 0x7FE00 is not
  // followed a second time.
  std::vector<StackFrame> cyclic = WalkStack(s.info, s.debuggee, r, 0);
  EXPECT_EQ(cyclic.size(), 3u);
  Put(0x7FE04, 0x20000000);
  // The unknown return address still gets a frame of its own, and the walk ends there.
  std::vector<StackFrame> unknown = WalkStack(s.info, s.debuggee, r, 0x80000);
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[1].text, "unknown 0x20000000");
  // A frame pointer outside the stack is not followed.
  r.ebp = 0x90000;
  // 0x90000 lies above the stack's end at 0x80000, which leaves the one frame taken from eip.
  EXPECT_EQ(WalkStack(s.info, s.debuggee, r, 0x80000).size(), 1u);
}

}  // namespace
}  // namespace vexal::debugger
