// The call-length decoder on the instruction forms a step must run as one, and the exception
// texts of the debug log.
#include <gtest/gtest.h>

#include <vector>

#include "debugger/engine/call_length.h"
#include "debugger/engine/exception_text.h"

namespace vexal::debugger {
namespace {

// A `length` of -1 stands for bytes the decoder must turn down: no call-like instruction, or one
// that is cut short.
struct CallCase {
  std::vector<std::uint8_t> bytes;
  int length;
};

// `FF 14 85` is opcode, ModRM and SIB, and four displacement bytes bring it to 7. The 0x66 prefix
// shrinks the displacement of `E8` to two bytes: 1 + 1 + 2 = 4. `FF D0` and `FF E0` share their
// opcode and differ in the ModRM reg field, 2 for call and 4 for jmp.
TEST(CallLength, LengthsOfCallLikeInstructions) {
  const CallCase cases[] = {
      {{0xE8, 1, 2, 3, 4}, 5},             // call rel32
      {{0xFF, 0x15, 0, 0x20, 0x40, 0}, 6}, // call [slot]
      {{0xFF, 0xD0}, 2},                   // call eax
      {{0xFF, 0x55, 0x08}, 3},             // call [ebp+8]
      {{0xF3, 0xA4}, 2},                   // rep movsb
      {{0xA4}, -1},                        // movsb alone is no call
      {{0xCC}, 1},                         // int 3
      {{0x66, 0xE8, 1, 2}, 4},             // call rel16
      {{0x9A, 1, 2, 3, 4, 5, 6}, 7},       // far call
      {{0xCD, 0x21}, 2},                   // int 21h
      {{0xE2, 0xFE}, 2},                   // loop
      {{0xFF, 0x14, 0x85, 0, 0, 0x40, 0}, 7},  // call [eax*4+0x400000]
      {{0xFF, 0x94, 0x24, 0, 1, 0, 0}, 7}, // call [esp+0x100]
      {{0x67, 0xFF, 0x16, 0x34, 0x12}, 5}, // 16-bit addressing, disp16
      {{0xFF, 0xE0}, -1},                  // jmp eax
      {{0x89, 0xE5}, -1},                  // mov ebp, esp
      {{0xE8, 1, 2}, -1},                  // cut short
  };
  // Lengths must follow from the bytes alone: the registers keep their defaults and no memory
  // reader is passed.
  Registers r;
  for (const CallCase& c : cases) {
    CallLength got = DecodeCallLength(c.bytes, r, nullptr);
    EXPECT_EQ(got.length, c.length) << "first byte " << std::hex << int(c.bytes[0]) << " size " << c.bytes.size();
  }
}

TEST(CallLength, IndirectTargets) {
  Registers r;
  r.eax = 0x401000;
  r.ebp = 0x7000;
  // Three slots are readable and other addresses give nullopt, so a wrongly computed address loses
  // its target instead of passing by luck.
  auto read = [](std::uint32_t a) -> std::optional<std::uint32_t> {
    if (a == 0x402000) return 0x401500;  // the import slot
    if (a == 0x7008) return 0x401600;    // [ebp+8]
    if (a == 0x6FFC) return 0x401700;    // [ebp-4]
    return std::nullopt;
  };
  EXPECT_EQ(DecodeCallLength(std::vector<std::uint8_t>{0xFF, 0x15, 0x00, 0x20, 0x40, 0x00}, r, read).target, 0x401500u);
  // The register holds the target itself; a read at 0x401000 would give nothing here.
  EXPECT_EQ(DecodeCallLength(std::vector<std::uint8_t>{0xFF, 0xD0}, r, read).target, 0x401000u);
  EXPECT_EQ(DecodeCallLength(std::vector<std::uint8_t>{0xFF, 0x55, 0x08}, r, read).target, 0x401600u);
  // The displacement byte is signed: 0xFC is -4, and 0x7000 - 4 = 0x6FFC. Taken as 252 it would
  // lead to 0x70FC, which the reader refuses.
  EXPECT_EQ(DecodeCallLength(std::vector<std::uint8_t>{0xFF, 0x55, 0xFC}, r, read).target, 0x401700u);
  // An unreadable slot leaves the target unknown, the length stays.
  CallLength unreadable = DecodeCallLength(std::vector<std::uint8_t>{0xFF, 0x15, 0, 0, 0, 0}, r, read);
  EXPECT_EQ(unreadable.length, 6);
  EXPECT_FALSE(unreadable.target);
}

TEST(ExceptionText, LogLinesAndNames) {
  EXPECT_EQ(ExceptionLogLine(0xC0000094, 0x401234, true), "Exception: Divide By Zero at address 0x401234 - First Chance");
  EXPECT_EQ(ExceptionLogLine(0xC0000005, 0x10, false), "Exception: Access Violation at address 0x10 - Second Chance");
  // A code without a name is shown as a signed 32-bit decimal: 3765269347 - 4294967296 =
  // -529697949.
  EXPECT_EQ(ExceptionName(0xE06D7363), "Unknown (code -529697949)");
  EXPECT_EQ(ExceptionName(0xC000008F), "FP Inexact result");
  EXPECT_EQ(ExceptionName(0x6BA), "RPC:Server Unavailable");
  // Stepping itself runs on breakpoint and single-step exceptions, so they stay out of the log.
  EXPECT_FALSE(IsLoggedException(kExceptionBreakpoint));
  EXPECT_FALSE(IsLoggedException(kExceptionSingleStep));
  EXPECT_TRUE(IsLoggedException(kExceptionAccessViolation));
}

}  // namespace
}  // namespace vexal::debugger

#include "debugger/engine/debug_command.h"

namespace vexal::debugger {
namespace {

TEST(DebugCommand, ScriptLines) {
  struct Case {
    const char* text;
    DebugVerb verb;
    const char* file;
    std::uint32_t line;
    // The breakpoint number for `delete`, the count for `x`, otherwise 0.
    int number;
    bool error;
  };
  // A blank line or a remark gives kNone without an error, a malformed command kNone with one. The
  // drive letter's colon must not end the file name, and the trailing blank and carriage return
  // are dropped. 0x1000000000 needs 37 bits, too many for the 32-bit address.
  const Case cases[] = {
      {"break main.c:12", DebugVerb::kBreak, "main.c", 12, 0, false},
      {"  until C:\\dir with blanks\\a.c:3 \r", DebugVerb::kUntil, "C:\\dir with blanks\\a.c", 3, 0, false},
      {"jump a.c:0", DebugVerb::kNone, "", 0, 0, true},
      {"break main.c", DebugVerb::kNone, "", 0, 0, true},
      {"delete 2", DebugVerb::kDelete, "", 0, 2, false},
      {"delete x", DebugVerb::kNone, "", 0, 0, true},
      {"next", DebugVerb::kNext, "", 0, 0, false},
      {"run now", DebugVerb::kNone, "", 0, 0, true},
      {"# a remark", DebugVerb::kNone, "", 0, 0, false},
      {"", DebugVerb::kNone, "", 0, 0, false},
      {"frobnicate", DebugVerb::kNone, "", 0, 0, true},
      {"x 0x401000 16", DebugVerb::kExamine, "", 0, 16, false},
      {"x 0x1000000000 16", DebugVerb::kNone, "", 0, 0, true},
      {"x 4096", DebugVerb::kNone, "", 0, 0, true},
      {"print", DebugVerb::kNone, "", 0, 0, true},
      {"backtrace", DebugVerb::kBacktrace, "", 0, 0, false},
  };
  EXPECT_EQ(ParseDebugCommand("print p->x[2]").text, "p->x[2]");
  EXPECT_EQ(ParseDebugCommand("x 0x401000 16").address, 0x401000u);
  for (const Case& c : cases) {
    DebugCommand got = ParseDebugCommand(c.text);
    EXPECT_EQ(got.verb, c.verb) << c.text;
    EXPECT_EQ(got.file, c.file) << c.text;
    EXPECT_EQ(got.line, c.line) << c.text;
    EXPECT_EQ(got.number, c.number) << c.text;
    EXPECT_EQ(!got.error.empty(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace vexal::debugger
