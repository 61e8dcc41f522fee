// The text form printed by `vexal-cli dbginfo`, which scripts may compare: it must not change
// by accident.
#include <gtest/gtest.h>

#include <sstream>

#include "debugger/dbginfo/report.h"
#include "sample_image.h"

namespace vexal::dbginfo {
namespace {

// Builds the sample program, reads it back at its preferred base and compares the whole printed
// report with one literal text. Every space, the line order and the final newline count, so a
// change to WriteReport or to the shared sample shows up here.
TEST(Report, SampleProgramInItsStableForm) {
  testing::SampleProgram sample;
  // A quote and a newline in the constant must come out escaped, so that the constant stays on a
  // single line of the report.
  sample.info.modules[0].constants[0].text = "say \"hi\"\n";
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(sample.Build(), "sample.exe").ok);
  std::ostringstream out;
  WriteReport(info, "sample.exe", out);
  // main.obj has 7 line entries, split by address: four below 0x401040 under _main, three under
  // _helper.
  EXPECT_EQ(out.str(), R"(image sample.exe base 0x00400000 modules 3
module 1 main.obj
  source C:\src\main.c
  code 0x00401000-0x00401080 lines 7
  function _main 0x00401000-0x00401040 body 0x00401003-0x0040103E
    line 10 0x00401000
    line 11 0x00401010
    line 13 0x00401020
    line 14 0x00401030
    param argc : int [ebp+8]
    param argv : char * [ebp+12]
    local origin : struct point [ebp-8]
    register i : int reg 17
  function _helper 0x00401040-0x00401080 body 0x00401043-0x0040107E
    line 20 0x00401040
    line 21 0x00401050
    line 23 0x00401060
    param list : struct node * [ebp+8]
  static counter : int 0x00402010
  constant GREETING = "say \"hi\"\n"
module 2 util.obj
  source C:\src\util.c
  code 0x00401080-0x004010C0 lines 3
  function _add@8 0x00401080-0x004010C0 body 0x00401083-0x004010BE
    line 5 0x00401080
    line 6 0x00401090
    line 8 0x004010A0
    param a : int [ebp+8]
    param b : int [ebp+12]
  static counter : long 0x00402014
module 3 empty.obj
  source C:\src\empty.c
  code none lines 0
globals
  data total : int 0x00402000
  data shape : struct point 0x00402008
  data colours : int[10] 0x00402018
  data value : union number 0x00402020
  public _total : unknown type 0x00402000
)");
}

}  // namespace
}  // namespace vexal::dbginfo
