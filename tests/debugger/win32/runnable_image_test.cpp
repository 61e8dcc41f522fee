// Images the writer makes, and images it extends, must still load and run: a tiny program
// that calls ExitProcess(7) through its import stub is started and its exit code checked.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "debugger/dbgwriter/dbgwriter.h"

namespace vexal::dbgwriter {
namespace {

ImageLayout ExitSeven() {
  ImageLayout layout;
  layout.code = {0x6A, 0x07, 0xE8, 0, 0, 0, 0, 0xC3};  // push 7; call stub; ret
  layout.imports = {{"kernel32.dll", {"ExitProcess"}}};
  std::uint32_t rel = ImportStubOffset(layout, 0) - 7;
  for (int i = 0; i < 4; ++i) layout.code[3 + i] = static_cast<std::uint8_t>(rel >> (8 * i));
  return layout;
}

CodeViewInfo OneModule() {
  CodeViewInfo cv;
  Module m;
  m.name = "seven.obj";
  m.sourceFile = "seven.c";
  m.codeSize = 8;
  m.lines = {{0, 1}};
  m.procedures = {{"_main", true, 1, 0, 8, 0, 7, 0, {}}};
  cv.modules = {m};
  return cv;
}

DWORD RunImage(const std::vector<std::uint8_t>& bytes, const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + name;
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string command = "\"" + path + "\"";
  DWORD code = 0xFFFFFFFF;
  if (CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, 30000);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  DeleteFileA(path.c_str());
  return code;
}

TEST(RunnableImage, BuiltImageWithDebugInformationRuns) {
  auto built = BuildImage(ExitSeven(), {{"_main", 0, 1}}, OneModule());
  ASSERT_TRUE(built.result.ok);
  EXPECT_EQ(RunImage(built.result.bytes, "vexal_seven.exe"), 7u);
}

TEST(RunnableImage, ExtendedImageStillRuns) {
  ImageLayout plain = ExitSeven();
  plain.withCodeView = false;
  plain.withCoffSymbols = false;
  auto bare = BuildImage(plain, {}, {});
  auto added = AddDebugInformation(bare.result.bytes, {{"_main", 0, 1}}, OneModule());
  ASSERT_TRUE(added.ok) << added.message;
  EXPECT_EQ(RunImage(added.bytes, "vexal_seven_added.exe"), 7u);
  // Twice more: the first of these finds the header block full and grows it.
  auto again = AddDebugInformation(added.bytes, {{"_main", 0, 1}}, OneModule());
  ASSERT_TRUE(again.ok) << again.message;
  auto third = AddDebugInformation(again.bytes, {{"_main", 0, 1}}, OneModule());
  ASSERT_TRUE(third.ok) << third.message;
  EXPECT_EQ(RunImage(third.bytes, "vexal_seven_grown.exe"), 7u);
}

}  // namespace
}  // namespace vexal::dbgwriter
