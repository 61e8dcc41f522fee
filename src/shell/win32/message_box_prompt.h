// The Prompt of the running program: errors go to the error box (ShowError), information
// boxes and questions are Windows message boxes over the frame.
#pragma once
#include "platform/prompt.h"

namespace vexal {

class MessageBoxPrompt : public Prompt {
 public:
  void ShowError(std::string_view text) override;
  void ShowInfo(std::string_view text) override;
  Answer Ask(std::string_view text, Buttons buttons) override;
};

}  // namespace vexal
