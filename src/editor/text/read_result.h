// What reading a file yields before it replaces or joins a document's text.
#pragma once
#include <memory>

#include "editor/text/editor.h"
#include "editor/text/line_store.h"
#include "platform/file_system.h"

namespace vexal {

struct Editor::ReadResult {
  FileError error;
  bool outOfMemory = false;
  std::unique_ptr<LineStore> store;
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  std::uint32_t count = 0;
};

}  // namespace vexal
