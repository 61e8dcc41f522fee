// The profiler's samples over the sample program (main at 0x00, helper at 0x40, add at 0x80 of
// its code) with hand-made frame chains on the fake debuggee's stack, a DLL without debug
// information above it, and the report's layout.
#include <gtest/gtest.h>

#include <memory>

#include "debugger/profiler/profile.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

constexpr std::uint32_t kDllBase = 0x10000000;

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() : s(std::make_unique<testing::LoadedSample>(std::map<std::uint32_t, std::vector<std::uint8_t>>{})) {
    (void)s->info.FindEntryFunction();
    // A DLL with COFF symbols only: its code counts for the DLL, not for a function.
    namespace w = vexal::dbgwriter;
    w::ImageLayout dll;
    dll.imageBase = kDllBase;
    dll.isDll = true;
    dll.code.assign(0x100, 0x90);
    std::vector<w::CoffSymbol> symbols = {{"_Sleep@4", 0x00, 1, w::kCoffFunctionType, w::kCoffExternal, 0}};
    std::vector<std::uint8_t> file = w::BuildImage(dll, symbols, w::CodeViewInfo{}).result.bytes;
    s->info.ReadDll(file, kDllBase, "C:\\WINDOWS\\SYSTEM32\\KERNEL32.DLL");
  }
  std::uint32_t At(const char* function, std::uint32_t offset = 4) { return s->Address(function, offset); }
  // Frames at 0x7FE00, 0x7FE40, ...: each holds the next frame's address and `returns[i]`.
  std::uint32_t Chain(const std::vector<std::uint32_t>& returns) {
    std::uint32_t frame = 0x7FE00;
    for (std::size_t i = 0; i < returns.size(); ++i) {
      std::uint32_t next = i + 1 < returns.size() ? frame + 0x40 : 0;
      Put(frame, next);
      Put(frame + 4, returns[i]);
      frame += 0x40;
    }
    return 0x7FE00;
  }
  void Put(std::uint32_t at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) s->debuggee.memory[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
  }
  void Take(std::uint32_t eip, std::uint32_t ebp) {
    profile.CountStop();
    profile.Sample(s->info, eip, ebp, [this](std::uint32_t a, std::span<std::uint8_t> out) { return s->debuggee.Read(a, out); });
  }
  const Profile::FunctionCounts* Counts(const char* function) {
    const dbginfo::DbgFunction* f = s->info.FindFunction(function);
    auto it = profile.Functions().find({f->module, f->start});
    return it == profile.Functions().end() ? nullptr : &it->second;
  }
  std::unique_ptr<testing::LoadedSample> s;
  Profile profile;
};

TEST_F(ProfileTest, TheInstructionPointersFunctionIsHitAndItsCallersInTheChain) {
  Take(At("add"), Chain({At("helper"), At("main")}));
  ASSERT_NE(Counts("add"), nullptr);
  EXPECT_EQ(Counts("add")->inside, 1u);
  EXPECT_EQ(Counts("helper")->chain, 1u);
  EXPECT_EQ(Counts("main")->chain, 1u);
  EXPECT_EQ(Counts("main")->inside, 0u);
  EXPECT_EQ(Counts("add")->sourceFile, "C:\\src\\util.c");
}

TEST_F(ProfileTest, InsideADllTheDllCountsAndTheFirstCallerTakesTheDirectHit) {
  Take(kDllBase + 0x10, Chain({kDllBase + 0x20, At("helper"), At("main")}));
  EXPECT_EQ(profile.Dlls().at("KERNEL32.DLL"), 2u);  // its code, and its frame in the chain
  EXPECT_EQ(Counts("helper")->inside, 1u);
  EXPECT_EQ(Counts("main")->chain, 1u);
}

TEST_F(ProfileTest, TheWalkEndsAtTheEntryFunctionAtUnknownCodeAndAfterFiveFrames) {
  // Above main (the entry function) nothing more is counted.
  Take(At("add"), Chain({At("main"), At("helper")}));
  EXPECT_EQ(Counts("helper"), nullptr);
  // A return address in no image ends the walk.
  Take(At("add"), Chain({0x00C00000, At("helper")}));
  EXPECT_EQ(Counts("helper"), nullptr);
  // Six frames of helper: five are looked at.
  Take(At("add"), Chain({At("helper"), At("helper"), At("helper"), At("helper"), At("helper"), At("helper")}));
  EXPECT_EQ(Counts("helper")->chain, 5u);
  // A frame pointer that does not climb the stack ends it too.
  Put(0x7FD00, 0x7FD00);
  Put(0x7FD04, At("helper"));
  Take(At("add"), 0x7FD00);
  EXPECT_EQ(Counts("helper")->chain, 6u);
  EXPECT_EQ(Counts("add")->inside, 4u);
}

TEST_F(ProfileTest, NoSampleNoReport) {
  Take(0x00C00000, 0);  // neither a module nor a DLL, no frame
  EXPECT_FALSE(profile.HasSamples());
  EXPECT_FALSE(profile.Report("\"x.exe\"", "today").has_value());
  EXPECT_EQ(profile.Stops(), 1u);
}

TEST_F(ProfileTest, TheReportListsFunctionsModulesAndDllsHighestFirst) {
  for (int i = 0; i < 3; ++i) Take(At("add"), Chain({At("main")}));
  Take(At("helper"), Chain({At("main")}));
  Take(kDllBase + 4, Chain({At("main")}));
  std::optional<std::string> text = profile.Report("\"C:\\src\\sample.exe\" 1 2", "Fri Dec 18 23:00:00 2026");
  ASSERT_TRUE(text.has_value());
  const std::string rule(80, '-');
  const std::string expected =
      "Vexal profiler.\nCommand: \"\"C:\\src\\sample.exe\" 1 2\"\nGenerated Fri Dec 18 23:00:00 2026\n" + rule +
      "\nFunction name                 |Direct hits|Child Hits|   %\n" + rule + "\n\n" +
      "add                           |          3|         0| 60.00 c:\\src\\util.c\n"
      "main                          |          1|         4| 20.00 c:\\src\\main.c\n"
      "helper                        |          1|         0| 20.00 c:\\src\\main.c\n"
      "\nSorted by modules\n"
      "c:\\src\\util.c                 |          3|\n"
      "c:\\src\\main.c                 |          2|\n"
      "\nDlls                                  Hits|     % \n"
      "KERNEL32.DLL                             1| 100.00 \n"
      "\n\nTotal profiler stops:                    5\n"
      "Total direct module hits:                5\n";
  EXPECT_EQ(*text, expected);  // main and helper tie: either order would do
}

TEST(ProfileReportFile, LinesEndInCrLf) {
  EXPECT_EQ(ReportFileBytes("a\nb\n\n"), "a\r\nb\r\n\r\n");
  EXPECT_EQ(ReportFileBytes(""), "");
}

}  // namespace
}  // namespace vexal::debugger
