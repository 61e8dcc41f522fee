// The file mapping under Windows: an image the writer made is mapped and read; empty and
// missing files give their messages; this process's own memory serves as a debuggee.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "../dbginfo/sample_image.h"
#include "debugger/win32/debug_images.h"
#include "debugger/win32/mapped_image.h"

namespace vexal::debugger {
namespace {

// GetTempPathA returns the folder with its closing backslash, so the name can be added directly.
std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

// Binary mode keeps line feed bytes as they are, and the stream closes on return, so the file can
// be opened or deleted right afterwards.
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
    // The mapping lives as long as this pointer. The inner block ends it before the delete below,
    // which Windows refuses while a file is mapped.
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
  // Windows cannot map a file of length zero, so Open has to refuse it with a message of its own.
  EXPECT_EQ(MappedImage::Open(path, error), nullptr);
  EXPECT_EQ(error, "Unrecognized file format");
  DeleteFileA(path.c_str());
  EXPECT_EQ(MappedImage::Open(TempPath("vexal_no_such_file.exe"), error), nullptr);
}

TEST(MappedImage, ProcessMemoryReaderReadsThisProcess) {
  static const std::uint8_t bytes[4] = {1, 2, 3, 4};
  auto read = ProcessMemoryReader(GetCurrentProcess());
  std::uint8_t out[4] = {};
  // The reader takes 32-bit addresses; the cast keeps the address whole in a 32-bit process.
  ASSERT_TRUE(read(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bytes)), out));
  EXPECT_EQ(out[3], 4);
  // Windows keeps the lowest addresses unmapped, so a read at 0x10 has to fail.
  EXPECT_FALSE(read(0x10, out));
}

// Sharing covers reading alone, so the file cannot be deleted while this handle is open. A failed
// open gives INVALID_HANDLE_VALUE.
HANDLE OpenForReading(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(DebugImages, ProgramAndDllStayMappedUntilTheRunEnds) {
  testing::SampleProgram sample;
  std::string exe = TempPath("vexal_dbginfo_run.exe"), dll = TempPath("vexal_dbginfo_run.dll");
  WriteBytes(exe, sample.Build());
  // The same sample is written again as a DLL, so both files hold three modules.
  sample.layout.isDll = true;
  WriteBytes(dll, sample.Build());
  dbginfo::DebugInfo info;
  DebugImages images(info);
  dbginfo::ReadOutcome r = images.ReadProgram(OpenForReading(exe), exe, 0x400000, false);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(images.ReadDll(OpenForReading(dll), 0x10000000, dll, 0), 3u);
  // The DLL's three modules are added to the program's three, in the same DebugInfo.
  EXPECT_EQ(info.ModuleCount(), 6);
  EXPECT_FALSE(DeleteFileA(exe.c_str()));  // still mapped
  // EndRun unloads the debug information, so the count goes back to -1, and lets go of both files,
  // which the two deletes below depend on.
  images.EndRun();
  EXPECT_EQ(info.ModuleCount(), -1);
  EXPECT_TRUE(DeleteFileA(exe.c_str()));
  EXPECT_TRUE(DeleteFileA(dll.c_str()));
}

TEST(DebugImages, AnUnreadableFileIsReported) {
  dbginfo::DebugInfo info;
  DebugImages images(info);
  dbginfo::ReadOutcome r = images.ReadProgram(INVALID_HANDLE_VALUE, "x.exe", 0x400000, false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Couldn't open file mapping with CreateFileMapping()");
  // A DLL that cannot be mapped adds no modules and reports it by a count of zero.
  EXPECT_EQ(images.ReadDll(INVALID_HANDLE_VALUE, 0x10000000, "x.dll", 0), 0u);
}

}  // namespace
}  // namespace vexal::debugger
