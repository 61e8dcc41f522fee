// The images of one debugging run as files: the program's and each loaded DLL's file, mapped
// when its debug event arrives and read into the run's DebugInfo. The views and handles stay
// until the run ends, then go together with the tables.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/win32/mapped_image.h"

namespace vexal::debugger {

class DebugImages {
 public:
  explicit DebugImages(dbginfo::DebugInfo& info) : info_(info) {}

  // The process-creation event's file handle (taken over) and image base.
  dbginfo::ReadOutcome ReadProgram(HANDLE file, const std::string& path, std::uint32_t imageBase,
                                   bool attaching);
  // A DLL-load event: its file handle (taken over), base and debug information offset; returns
  // the number of modules added (0 also when the file cannot be mapped).
  std::uint32_t ReadDll(HANDLE file, std::uint32_t base, const std::string& name,
                        std::uint32_t debugInfoOffset);
  // Drops the tables and releases every view and handle.
  void EndRun();

 private:
  dbginfo::DebugInfo& info_;
  std::unique_ptr<MappedImage> program_;
  std::vector<std::unique_ptr<MappedImage>> dlls_;
};

}  // namespace vexal::debugger
