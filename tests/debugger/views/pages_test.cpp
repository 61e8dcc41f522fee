// The pane's pages, the registers page and the memory dump over the sample program.
#include <gtest/gtest.h>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/views/memory_view.h"
#include "debugger/views/pane_pages.h"
#include "debugger/views/register_view.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

// Fills the sample's globals and one stack frame with known values: shape is {3, 4}, colours runs
// from 100 to 109, and argc, argv and origin sit at their offsets from kFrame. The variable i
// lives in eax, so it is set through regs and not in memory.
class PagesTest : public ::testing::Test {
 protected:
  PagesTest() : s({}) {
    Put(Global("shape"), 3);
    Put(Global("shape") + 4, 4);
    for (std::uint32_t k = 0; k < 10; ++k) Put(Global("colours") + 4 * k, 100 + k);
    // Arguments start 8 bytes above the frame pointer, past the saved ebp and the return address.
    Put(kFrame + 8, 2);            // argc
    Put(kFrame + 12, 0);           // argv
    Put(kFrame - 8, 11);           // origin
    Put(kFrame - 4, 12);
    regs.eax = 3;
    main = s.info.FindFunction("main");
    // Locals are shown from bodyStart on, so the default position is already past the prologue.
    regs.eip = main->bodyStart;
  }
  static constexpr std::uint32_t kFrame = 0x7FF00;
  // The name must be a symbol of the sample, as the result of the lookup is used directly.
  std::uint32_t Global(const char* name) { return s.info.FindSymbol(name)->value; }
  void Put(std::uint32_t at, std::uint32_t v) {
    // Stores the word low byte first, as x86 memory holds it.
    for (int b = 0; b < 4; ++b) s.debuggee.memory[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  EvalContext Context() { return EvalContext{s.info, s.debuggee, regs, main, kFrame, 10}; }
  testing::LoadedSample s;
  Registers regs;
  dbginfo::DbgFunction* main = nullptr;
};

TEST_F(PagesTest, LocalsShowAfterThePrologueAndOnlyChangesAreRewritten) {
  EvalContext c = Context();
  // Until the prologue has run, ebp does not yet point to the frame of main, so no local can be
  // read through it.
  c.regs.eip = main->start;  // still in the prologue
  EXPECT_TRUE(LocalLines(c).empty());
  c.regs.eip = main->bodyStart;
  std::vector<std::string> lines = LocalLines(c);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "argc = 2");
  EXPECT_EQ(lines[2], "struct point origin = { x: 11 y: 12  }");  // line feeds became blanks
  // A register variable shows its register and the raw hex value before the value itself.
  EXPECT_EQ(lines[3], "i = eax:0x3 3");

  LocalsPage page;
  PageChange first = page.Update(main, lines);
  // The page starts without a function, so the first update clears it and sends all four lines.
  EXPECT_TRUE(first.clear);
  EXPECT_EQ(first.replace.size(), 4u);
  // Update compares with the lines of the call before; equal lines produce no rewriting.
  EXPECT_TRUE(page.Update(main, lines).replace.empty());
  Put(kFrame + 8, 5);
  PageChange after = page.Update(main, LocalLines(c));
  EXPECT_FALSE(after.clear);
  ASSERT_EQ(after.replace.size(), 1u);
  EXPECT_EQ(after.replace[0], std::make_pair(0, std::string("argc = 5")));
  EXPECT_EQ(after.select, 0);
  // Another function forces a clear, since its lines have nothing to do with those on the page.
  EXPECT_TRUE(page.Update(s.info.FindFunction("helper"), {"list = NULL"}).clear);
}

TEST_F(PagesTest, AutomaticValuesOfTheLinesAroundTheCurrentOne) {
  EXPECT_EQ(AutoLineNumbers(s.info, *main, 11), (std::vector<std::uint32_t>{10, 11, 13, 14}));
  EXPECT_EQ(AutoLineNumbers(s.info, *main, 10), (std::vector<std::uint32_t>{10, 11, 13}));
  EvalContext c = Context();
  // Each return value goes with an address inside the function that returned it; here the start of
  // main gives the name main().
  std::vector<ReturnValue> returns{{7, main->start}};
  std::vector<std::string> lines = AutoValueLines(c, "argc = colours[i] + nothere; point p;", returns);
  // i is 3, so colours[i] reads 100 + 3 = 103. Names that cannot be evaluated, nothere and p, are
  // left out without an error line.
  EXPECT_EQ(lines, (std::vector<std::string>{"argc = 2", "i = eax:0x3 3", "colours[i] = 103", "main() returns 7 (0x7)"}));
}

TEST(BreakResultLine, LongResultsBreakAtLineFeeds) {
  // Joined, this result has 18 characters and stays on one line, each line feed becoming a blank.
  EXPECT_EQ(BreakResultLine("s = { x: 1\ny: 2\n }"), (std::vector<std::string>{"s = { x: 1 y: 2  }"}));
  std::string longer = "point  somewhat_long_name = { x: 1\ny: 2\n }";
  // Joined it would take 42 characters, so the line feeds are kept as breaks and each following
  // line is indented by five blanks.
  EXPECT_EQ(BreakResultLine(longer),
            (std::vector<std::string>{"point  somewhat_long_name = { x: 1", "     y: 2", "      }"}));
}

TEST(RegisterView, ChangedRegistersAndFlags) {
  Registers before, now;
  before.eax = 1;
  now.eax = 0x401000;
  // 0x141 is 0x100 + 0x40 + 0x01: bits 8, 6 and 0.
  now.eflags = 0x141;  // carry, zero, trap
  auto rows = RegisterRows(now, before, true);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].name, "eax");
  EXPECT_EQ(rows[0].value, "0x401000");
  EXPECT_TRUE(rows[0].changed);
  EXPECT_FALSE(rows[1].changed);
  // The last argument chooses hex or decimal: 0x401000 is 4198400.
  EXPECT_EQ(RegisterRows(now, std::nullopt, false)[0].value, "4198400");
  // Without earlier registers to compare with, nothing counts as changed.
  EXPECT_FALSE(RegisterRows(now, std::nullopt, false)[0].changed);
  auto flags = FlagRows(now, before);
  EXPECT_EQ(flags[0].name, "Carry");
  EXPECT_TRUE(flags[0].set && flags[0].changed);
  EXPECT_FALSE(flags[1].set);
  EXPECT_TRUE(flags[2].set);
  EXPECT_EQ(flags[5].name, "Single step");
  EXPECT_TRUE(flags[5].set);
  now.eip = 0x401234;
  // The summary puts two registers on a line, split by a tab, with eight hex digits each and no
  // line feed at the end.
  EXPECT_EQ(RegisterSummary(now), "EIP=00401234\tESP=00000000\nEBP=00000000\tESI=00000000\nEDI=00000000\tEAX=00401000\n"
                                  "EBX=00000000\tECX=00000000");
}

TEST(RegisterView, FloatingPointAndMmxRegisters) {
  FloatRegisters f{};
  // [0] = 1.5: mantissa 0xC000000000000000, exponent 0x3FFF. [1] = -100. [2] = 0.
  const std::uint8_t one_and_half[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
  // The top word 0xC005 has the sign bit set and exponent 0x4005, which is 6 above the bias
  // 0x3FFF. The mantissa 0xC8 over 0x80 is 1.5625, and 1.5625 * 64 = 100.
  const std::uint8_t minus_hundred[10] = {0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0xC0};
  std::copy(one_and_half, one_and_half + 10, f.begin());
  // Registers lie 10 bytes apart, so [1] starts at byte 10.
  std::copy(minus_hundred, minus_hundred + 10, f.begin() + 10);
  EXPECT_EQ(ExtendedToDouble(std::span(f.data(), 10)), 1.5);
  EXPECT_EQ(ExtendedToDouble(std::span(f.data() + 10, 10)), -100.0);
  auto rows = FpuRows(f, std::nullopt);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].name, "[0]");
  EXPECT_EQ(rows[0].value, "1.5");
  EXPECT_EQ(rows[1].value, "-100");
  // Zero is written with a decimal part, while the whole number -100 is not.
  EXPECT_EQ(rows[2].value, "0.0");
  FloatRegisters g = f;
  // Byte 25 falls in bytes 20 to 29, which belong to [2].
  g[25] = 1;  // [2] changes
  auto changed = FpuRows(g, f);
  EXPECT_FALSE(changed[0].changed);
  EXPECT_TRUE(changed[2].changed);
  auto mmx = MmxRows(f, std::nullopt);
  EXPECT_EQ(mmx[0].name, "mm0");
  // An MMX register is the low 8 bytes of the 10-byte slot, so mm0 shows the mantissa of 1.5
  // without its exponent.
  EXPECT_EQ(mmx[0].value, "0xc000000000000000");
  // Infinity has all exponent bits set and just the top mantissa bit.
  const std::uint8_t infinity[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
  std::copy(infinity, infinity + 10, f.begin() + 30);
  EXPECT_EQ(FpuRows(f, std::nullopt)[3].value, "inf");
}

TEST_F(PagesTest, MemoryAddressesAndDump) {
  EvalContext c = Context();
  // Blanks around the number are ignored.
  EXPECT_EQ(ParseMemoryAddress(c, " 0x7ff00 ").address, 0x7FF00u);
  EXPECT_EQ(ParseMemoryAddress(c, "shape").address, Global("shape"));
  EXPECT_EQ(ParseMemoryAddress(c, "origin").address, kFrame - 8);
  // Text that is no valid number is looked up as a symbol, which is why the message speaks of one.
  MemoryAddress bad = ParseMemoryAddress(c, "0xZZ");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, "Symbol '0xZZ' not found");
  EXPECT_FALSE(ParseMemoryAddress(c, "i").ok);  // a register has no address

  EXPECT_EQ(MemoryItemsPerLine(MemoryFormat::kBytes, 1), 5);
  // The count per line is held within limits: a width of 1 still gives 5 bytes, and 500 gives no
  // more than 25.
  EXPECT_EQ(MemoryItemsPerLine(MemoryFormat::kBytes, 500), 25);
  EXPECT_EQ(MemoryItemsPerLine(MemoryFormat::kLongs, 42), 4);

  // Just 8 bytes exist from 0x5000 on, so a second line of the dump has nothing to read.
  for (std::uint32_t k = 0; k < 8; ++k) s.debuggee.memory[0x5000 + k] = static_cast<std::uint8_t>('A' + k);
  MemoryDump dump;
  auto bytes = dump.Dump(s.debuggee, 0x5000, MemoryFormat::kBytes, false, 8, 2);
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_EQ(bytes[0].text, "   5000 41 42 43 44 45 46 47 48 ABCDEFGH");
  EXPECT_EQ(bytes[1].text, "   5008 ?? ?? ?? ?? ?? ?? ?? ?? ????????");  // unreadable, never garbage
  // The first dump has no earlier bytes to compare with, so no line is marked.
  EXPECT_FALSE(bytes[0].changed);
  s.debuggee.memory[0x5001] = 1;
  auto again = dump.Dump(s.debuggee, 0x5000, MemoryFormat::kBytes, false, 8, 2);
  EXPECT_TRUE(again[0].changed);
  // The address takes 7 characters and a blank, so the bytes start at column 8.
  EXPECT_EQ(again[0].text.substr(8, 6), "41 01 ");
  EXPECT_FALSE(again[1].changed);
  auto longs = dump.Dump(s.debuggee, 0x5004, MemoryFormat::kLongs, false, 1, 1);
  // The bytes 45 46 47 48 are read low byte first, giving 48474645.
  EXPECT_EQ(longs[0].text, "   5004 48474645 ");
  auto shorts = dump.Dump(s.debuggee, 0x5004, MemoryFormat::kShorts, true, 2, 1);
  // The flag asks for decimal: 0x4645 is 17989 and 0x4847 is 18503.
  EXPECT_EQ(shorts[0].text, "   5004 17989 18503 ");
  auto huge = dump.Dump(s.debuggee, 0x5000, MemoryFormat::kLongs, false, 100, 100);
  // A line of 100 longs is 400 bytes, and 4096 / 400 leaves 10 whole lines of the 100 asked for.
  EXPECT_EQ(huge.size(), 10u);  // 4096 bytes at most
}

}  // namespace
}  // namespace vexal::debugger

#include "debugger/views/value_rows.h"

namespace vexal::debugger {
namespace {

TEST_F(PagesTest, ValuesLaidOutAsRows) {
  EvalContext c = Context();
  ValueTable shape = ExpandValue(c, "shape");
  ASSERT_TRUE(shape.ok);
  EXPECT_EQ(shape.caption, "structure point shape");
  ASSERT_EQ(shape.rows.size(), 2u);
  EXPECT_EQ(shape.rows[0].name, "x");
  EXPECT_EQ(shape.rows[0].value, "3");
  EXPECT_EQ(shape.rows[1].value, "4");
  ValueTable colours = ExpandValue(c, "colours");
  ASSERT_EQ(colours.rows.size(), 10u);
  EXPECT_EQ(colours.rows[9].name, "[9]");
  EXPECT_EQ(colours.rows[9].value, "109");
  ValueTable i = ExpandValue(c, "i");
  ASSERT_EQ(i.rows.size(), 1u);
  // A value held in a register is named after the register, one in memory after its address, as
  // argc shows below.
  EXPECT_EQ(i.rows[0].name, "eax");
  EXPECT_EQ(i.rows[0].value, "0x3 3");
  ValueTable argc = ExpandValue(c, "argc");
  ASSERT_EQ(argc.rows.size(), 1u);
  char address[16];
  std::snprintf(address, sizeof address, "0x%x", kFrame + 8);
  EXPECT_EQ(argc.rows[0].name, address);
  EXPECT_EQ(argc.rows[0].value, "2");
  EXPECT_FALSE(ExpandValue(c, "nothere").ok);

  // A list node behind a pointer, member by member; a null pointer as NULL.
  dbginfo::DbgFunction* helper = s.info.FindFunction("helper");
  // The same frame is now read as one of helper, so the word at offset 8 is list and no longer
  // argc.
  EvalContext h{s.info, s.debuggee, regs, helper, kFrame, 10};
  Put(kFrame + 8, 0x7F800);  // list
  Put(0x7F800, 0);           // list->next
  Put(0x7F804, 77);          // list->value
  ValueTable list = ExpandValue(h, "list");
  ASSERT_TRUE(list.ok) << list.error;
  // The pointer is followed: the rows are the members of the node at 0x7F800, not the pointer's
  // own value.
  EXPECT_EQ(list.caption, "structure node list");
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].name, "next");
  EXPECT_EQ(list.rows[1].value, "77");
  Put(kFrame + 8, 0);
  ValueTable none = ExpandValue(h, "list");
  // A null pointer cannot be followed, so a single row takes the place of the members.
  ASSERT_EQ(none.rows.size(), 1u);
  EXPECT_EQ(none.rows[0].value, "NULL");
}

}  // namespace
}  // namespace vexal::debugger
