// What the vexal-cli subcommands share in talking to the user: a prompt that shows its texts on
// standard error and answers every question as the command line said, bytes written to
// standard output unchanged, and the present time written as a CMS date.
#pragma once
#include <string>
#include <string_view>

#include "platform/prompt.h"

namespace vexal::cli {

class CliPrompt : public Prompt {
 public:
  explicit CliPrompt(bool yes) : yes_(yes) {}
  void ShowError(std::string_view text) override;
  void ShowInfo(std::string_view text) override;
  Answer Ask(std::string_view text, Buttons) override;  // Yes with --yes, otherwise No

 private:
  bool yes_;
};

// Standard output is switched to binary first, so line ends go out as they are.
void WriteStdout(const std::string& bytes);

std::string NowAsCmsDate();

}  // namespace vexal::cli
