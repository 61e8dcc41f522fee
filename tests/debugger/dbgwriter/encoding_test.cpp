// The writer's encodings that the reader's round trips do not pin down byte for byte: numeric
// leaves in their shortest form, decorated names, COFF names and the string table.
#include <gtest/gtest.h>

#include "debugger/dbgwriter/byte_sink.h"
#include "debugger/dbgwriter/dbgwriter.h"

namespace vexal::dbgwriter {
namespace {

TEST(Encoding, NumericLeavesTakeTheShortestForm) {
  struct Case {
    std::int64_t value;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0x7FFF, {0xFF, 0x7F}},
      {0x8000, {0x02, 0x80, 0x00, 0x80}},
      {0xFFFF, {0x02, 0x80, 0xFF, 0xFF}},
      {0x10000, {0x04, 0x80, 0x00, 0x00, 0x01, 0x00}},
      {-1, {0x00, 0x80, 0xFF}},
      {-200, {0x01, 0x80, 0x38, 0xFF}},
      {-70000, {0x03, 0x80, 0x90, 0xEE, 0xFE, 0xFF}},
      {0x100000000ll, {0x09, 0x80, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ByteSink s;
    s.Numeric(c.value);
    EXPECT_EQ(s.Data(), c.bytes) << c.value;
  }
}

TEST(Encoding, ProcedureNamesAreDecoratedByCallingConvention) {
  EXPECT_EQ(DecorateProcedureName("main", CallingConvention::Cdecl), "_main");
  EXPECT_EQ(DecorateProcedureName("WinMain", CallingConvention::Stdcall, 16), "_WinMain@16");
  EXPECT_EQ(DecorateProcedureName("f", CallingConvention::Stdcall), "_f@0");
}

TEST(Encoding, CoffNamesUpToEightCharactersStayInline) {
  auto bytes = EncodeCoffSymbols({{"_short", 4, 1}, {"_a_longer_name", 8, 2, 0, kCoffStatic, 1}});
  ASSERT_EQ(bytes.size(), 18u * 3 + 4 + 15);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "_short");
  EXPECT_EQ(bytes[8], 4);      // value
  EXPECT_EQ(bytes[12], 1);     // section
  EXPECT_EQ(bytes[14], 0x20);  // function
  EXPECT_EQ(bytes[16], kCoffExternal);
  // The long name: zero word, then its offset in the string table (just past the length).
  EXPECT_EQ(bytes[18], 0);
  EXPECT_EQ(bytes[22], 4);
  EXPECT_EQ(bytes[18 + 17], 1);  // one auxiliary entry follows
  std::size_t strings = 18 * 3;
  EXPECT_EQ(bytes[strings], 4 + 15);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[strings + 4])), "_a_longer_name");
}

TEST(Encoding, TypeRecordsArePaddedToFourBytes) {
  TypeTable t;
  t.AddArray(kInt, 12, "abc");  // 2 + 2+2+2+2+4 = 14 bytes, padded to 16
  auto bytes = t.Encode();
  ASSERT_EQ(bytes.size(), 8u + 4 + 16);
  EXPECT_EQ(bytes[12], 14);  // record length, not counting itself
  EXPECT_EQ(bytes[12 + 14], 0xF2);
  EXPECT_EQ(bytes[12 + 15], 0xF1);
}

}  // namespace
}  // namespace vexal::dbgwriter
