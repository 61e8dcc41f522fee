// The file mapping under Windows: an image the writer made is mapped and read; empty and
// missing files give their messages; this process's own memory serves as a debuggee.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "../dbginfo/sample_image.h"
#include "debugger/win32/mapped_image.h"

namespace vexal::debugger {
namespace {

std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(MappedImage, MapsAnImageAndTheReaderReadsIt) {
  testing::SampleProgram sample;
  std::string path = TempPath("vexal_dbginfo_sample.exe");
  WriteBytes(path, sample.Build());
  std::string error;
  {
    auto image = MappedImage::Open(path, error);
    ASSERT_NE(image, nullptr) << error;
    dbginfo::DebugInfo info;
    dbginfo::ReadOutcome r = info.ReadProgram(image->Bytes(), path, 0x400000);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(info.ModuleCount(), 3);
    EXPECT_EQ(info.LineOfAddress(0x401011), 11);
    EXPECT_EQ(info.FindEntryFunction(), 1u);
  }
  EXPECT_TRUE(DeleteFileA(path.c_str()));  // the mapping and the handle were released
}

TEST(MappedImage, EmptyAndMissingFilesAreRefused) {
  std::string path = TempPath("vexal_dbginfo_empty.exe");
  WriteBytes(path, {});
  std::string error;
  EXPECT_EQ(MappedImage::Open(path, error), nullptr);
  EXPECT_EQ(error, "Unrecognized file format");
  DeleteFileA(path.c_str());
  EXPECT_EQ(MappedImage::Open(TempPath("vexal_no_such_file.exe"), error), nullptr);
}

TEST(MappedImage, ProcessMemoryReaderReadsThisProcess) {
  static const std::uint8_t bytes[4] = {1, 2, 3, 4};
  auto read = ProcessMemoryReader(GetCurrentProcess());
  std::uint8_t out[4] = {};
  ASSERT_TRUE(read(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bytes)), out));
  EXPECT_EQ(out[3], 4);
  EXPECT_FALSE(read(0x10, out));
}

}  // namespace
}  // namespace vexal::debugger
