// The shared vexal-cli prompt and output; see cli_io.h.
#include "cli_io.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cms/ops/cms_names.h"
#include "platform/clock.h"

namespace vexal::cli {

// Sends messages and questions to standard error, leaving standard output to the bytes of
// WriteStdout so that a result can be redirected by itself.
void CliPrompt::ShowError(std::string_view text) {
  std::fprintf(stderr, "error: %.*s\n", int(text.size()), text.data());
}

void CliPrompt::ShowInfo(std::string_view text) { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }

Answer CliPrompt::Ask(std::string_view text, Buttons) {
  std::fprintf(stderr, "%.*s %s\n", int(text.size()), text.data(), yes_ ? "(yes)" : "(no; --yes answers yes)");
  return yes_ ? Answer::Yes : Answer::No;
}

void WriteStdout(const std::string& bytes) {
#ifdef _WIN32
  // In text mode Windows would write each "\n" as "\r\n". The stream stays binary afterwards.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

std::string NowAsCmsDate() { return cms::FormatCmsDate(RealClock().LocalNow()); }

}  // namespace vexal::cli
