// Maps the run's images and hands their bytes to the reader.
#include "debugger/win32/debug_images.h"

namespace vexal::debugger {

// The previous run is dropped first, so its tables never mix with the new ones. If mapping fails,
// the outcome carries the mapper's message.
dbginfo::ReadOutcome DebugImages::ReadProgram(HANDLE file, const std::string& path,
                                              std::uint32_t imageBase, bool attaching) {
  EndRun();
  dbginfo::ReadOutcome out;
  program_ = MappedImage::Map(file, out.message);
  if (!program_) return out;
  return info_.ReadProgram(program_->Bytes(), path, imageBase, attaching);
}

std::uint32_t DebugImages::ReadDll(HANDLE file, std::uint32_t base, const std::string& name,
                                   std::uint32_t debugInfoOffset) {
  std::string error;
  auto image = MappedImage::Map(file, error);
  if (!image) return 0;
  std::uint32_t added = info_.ReadDll(image->Bytes(), base, name, debugInfoOffset);
  // The image is kept even when it added no modules.
  dlls_.push_back(std::move(image));
  return added;
}

// The tables go before the mapped bytes they were read from.
void DebugImages::EndRun() {
  info_.EndRun();
  dlls_.clear();
  program_.reset();
}

}  // namespace vexal::debugger
