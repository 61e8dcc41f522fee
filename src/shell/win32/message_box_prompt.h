// The Prompt of the running program: error boxes, information boxes and questions as
// Windows message boxes over the frame.
#pragma once
#include "platform/prompt.h"

namespace vexal {

class MessageBoxPrompt : public Prompt {
 public:
  void ShowError(std::string_view text) override;
  void ShowInfo(std::string_view text) override;
  Answer Ask(std::string_view text, Buttons buttons) override;
};

// The error box: the frame is restored first when minimised, the text is cut to 254
// characters, the box is task-modal with the error icon and comes to the foreground.
void ShowErrorBox(std::string_view text);

}  // namespace vexal
