// The machine-instruction view over the GNU opcodes library, on the sample program's code.
#include <gtest/gtest.h>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/disasm/disassembler.h"
#include "debugger/views/instruction_view.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

// main: push %ebp; mov %esp,%ebp; mov 0x8(%ebp),%eax; mov -0x8(%ebp),%eax; call helper; ret
const std::vector<std::uint8_t> kMain{0x55, 0x89, 0xE5, 0x8B, 0x45, 0x08, 0x8B, 0x45, 0xF8,
                                      0xE8, 0x32, 0x00, 0x00, 0x00, 0xC3};

TEST(Disassembler, OneInstructionAtATime) {
  // Three pieces: a 3-byte mov at offset 0, a 2-byte jump at offset 3 and a lone 0x0F at offset 5.
  const std::uint8_t code[] = {0x8B, 0x45, 0xF8, 0xEB, 0xFE, 0x0F};
  Instruction mov = Disassemble(code, 0, 0x401000);
  EXPECT_EQ(mov.text, "mov    -0x8(%ebp),%eax");
  EXPECT_EQ(mov.length, 3);
  // The displacement byte 0xF8 is signed, hence -8 and not 248.
  EXPECT_EQ(mov.ebpOffset, -8);
  Instruction jump = Disassemble(code, 3, 0x401000);
  // The jump ends at 0x401005 and its displacement 0xFE is -2, so it goes to its own start,
  // 0x401003.
  EXPECT_EQ(jump.text, "jmp    0x401003");  // absolute target
  EXPECT_FALSE(jump.ebpOffset);
  Instruction cut = Disassemble(code, 5, 0x401000);  // 0x0F needs a second byte that is not there
  EXPECT_EQ(cut.length, 1);
  // An offset at the end of the code gives length 0, which a caller stepping by length has to
  // treat as the end.
  EXPECT_EQ(Disassemble(code, 6, 0x401000).length, 0);
  // A bare (%ebp) means displacement 0, which differs from the empty result the jump gave.
  EXPECT_EQ(EbpDisplacement("mov    (%ebp),%eax"), 0);
  EXPECT_EQ(EbpDisplacement("lea    0x10(%ebp,%eax,4),%eax"), 16);
}

TEST(InstructionView, TheCurrentFunctionWithLocalsCallsAndBreakpoints) {
  testing::LoadedSample s({{0x00, kMain}});
  std::uint32_t main = s.Address("main");
  BreakpointTable breakpoints;
  DbgBreakpoint b;
  b.address = main;
  b.flags = BP_USER;
  // Insert writes the breakpoint opcode over the first byte of main in the debuggee's memory; the
  // listing must still show the byte it replaced.
  ASSERT_NE(breakpoints.Insert(s.debuggee, b), 0);
  ASSERT_EQ(s.debuggee.memory[main], kBreakpointOpcode);
  InstructionOptions o;
  // main + 3 is the third instruction, after the 1-byte push and the 2-byte mov, so row 2 must be
  // the selected one.
  auto listing = ListInstructions(s.info, s.debuggee, &breakpoints, main + 3, main + 3, o);
  ASSERT_TRUE(listing);
  char caption[64];
  std::snprintf(caption, sizeof caption, "Break at %x (main) C:\\src\\main.c", main + 3);
  EXPECT_EQ(listing->caption, caption);
  ASSERT_GE(listing->lines.size(), 6u);
  // The first 9 characters of a row hold the address, so they are cut off before comparing.
  auto at = [&](int k) { return listing->lines[static_cast<std::size_t>(k)].text.substr(9); };
  EXPECT_EQ(at(0), "push   %ebp");  // the program's own byte, not int3
  // Above the frame pointer lie the arguments and below it the locals: offset 8 is argc, offset -8
  // is origin.
  EXPECT_EQ(at(2), "mov    0x8(%ebp),%eax (argc)");
  EXPECT_EQ(at(3), "mov    -0x8(%ebp),%eax (origin)");
  char call[64];
  std::snprintf(call, sizeof call, "call   0x%x (helper)", s.Address("helper"));
  // The call ends at offset 0x0E of the code and its displacement is 0x32, which adds up to 0x40,
  // the start of helper.
  EXPECT_EQ(at(4), call);
  EXPECT_EQ(listing->selected, 2);
  char head[16];
  std::snprintf(head, sizeof head, "%-9x", main);
  EXPECT_EQ(listing->lines[0].text.substr(0, 9), head);

  o.codeBytes = true;
  o.sourceLines = true;
  o.sourceText = [](std::uint32_t, std::uint32_t line) { return "line " + std::to_string(line); };
  auto annotated = ListInstructions(s.info, s.debuggee, &breakpoints, main, main, o);
  ASSERT_TRUE(annotated);
  // A source line takes a row of its own without an address, so the push moves down to row 1.
  EXPECT_EQ(annotated->lines[0].text, "[  10] line 10");
  EXPECT_FALSE(annotated->lines[0].hasAddress);
  // The push is one byte long, so exactly two hex digits follow the start of the code bytes
  // column.
  EXPECT_EQ(annotated->lines[1].text.size(), kCodeBytesColumn + 2);
  EXPECT_EQ(annotated->lines[1].text.substr(kCodeBytesColumn), "55");
}

TEST(InstructionView, OutsideKnownCodeAndUnreadable) {
  testing::LoadedSample s({{0x00, kMain}});
  // 0x90 is a one-byte nop, so a range of kLooseRange bytes gives as many rows.
  for (std::uint32_t a = 0x20000; a < 0x20000 + kLooseRange; ++a) s.debuggee.memory[a] = 0x90;
  auto loose = ListInstructions(s.info, s.debuggee, nullptr, 0x20000, 0x20000, {});
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->lines.size(), kLooseRange);
  EXPECT_EQ(loose->caption, "Break at 20000 (unknown)");
  // Nothing was put at 0x30000, so the read fails and there is no listing at all, not an empty one
  // with a caption.
  EXPECT_FALSE(ListInstructions(s.info, s.debuggee, nullptr, 0x30000, 0x30000, {}));
  EXPECT_EQ(ListCount(s.info, s.debuggee, nullptr, 0x20000, 10).size(), 10u);
  EXPECT_TRUE(ListCount(s.info, s.debuggee, nullptr, 0x30000, 10).empty());
}

}  // namespace
}  // namespace vexal::debugger
