// The document commands' host on Windows: the common file dialogs, document windows, titles.
#pragma once
#include <string>

#include "shell/commands/document_commands.h"

namespace vexal {

// The common open or save dialog over the frame; "" when cancelled.
std::string AskFileName(bool save, const char* title);

class Win32DocumentCommandHost : public DocumentCommandHost {
 public:
  std::string AskFileName(FileQuestion question) override;
  void Open(const std::string& text) override;
  void CloseCurrent() override;
  void RefreshCurrent() override;
  void RefreshTitle(EditView& view) override;
  void RefreshFrameTitle() override;
  void Warn(std::string_view text, std::string_view caption) override;
  void NoteInsertedText(std::uint32_t first, std::uint64_t length) override;
};

}  // namespace vexal
