// vexal-cli format [OPTIONS] FILE [-o OUT]: the C formatter over one file, the result on the
// standard output or into OUT (which may be FILE itself). Exit 0 when formatted, 1 when the
// engine stopped before the end (nothing written), 2 for bad arguments or files.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "analysis/format/c_formatter.h"
#include "analysis/format/format_source.h"
#include "command.h"
#include "platform/file_system.h"

namespace {

namespace fmt = vexal::analysis::format;

constexpr const char* kUsage =
    "usage: vexal-cli format [--options BITS] [--sizes WORD] [--step N] [--margin N] [--comments N]\n"
    "                        [--declarations N] [--rtf] [--markup] [--line-numbers] [--aligned]\n"
    "                        [--break-commas] [--break-name] [--no-empty-lines] FILE [-o OUT]\n";

// Base 0 lets the prefix choose the base: "0x10" gives 16, "010" gives 8 and "10" gives ten. The
// whole word must be a number: for "12k" strtoul stops at the "k", *end is not zero and the result
// is empty.
std::optional<unsigned long> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text.c_str(), &end, 0);
  if (*end) return std::nullopt;
  return n;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int RunFormat(const std::vector<std::string>& args) {
  fmt::FormatSettings settings;
  // The sizes stay unpacked until all words are read, so that they can be range checked before
  // PackSizes. Options apply in order: --sizes replaces the whole set, so a --step before it is
  // lost while a --step after it changes just that one size.
  fmt::FormatSizes sizes = fmt::UnpackSizes(settings.sizes);
  std::string input, output;
  // The switches gather here and are ORed in after the loop, because --options assigns the whole
  // word. With "--rtf --options 0" the kRtfOutput bit is still set at the end, whatever the order.
  std::uint32_t add = 0;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Moves k on to the value, so the main loop does not meet that word again as an option or a
    // file name. A missing value and a malformed one both come back empty, and both end in the
    // usage text.
    auto value = [&]() -> std::optional<unsigned long> {
      if (k + 1 >= args.size()) return std::nullopt;
      return Number(args[++k]);
    };
    if (a == "-o") {
      if (k + 1 >= args.size()) return Usage();
      output = args[++k];
    } else if (a == "--options" || a == "--sizes" || a == "--step" || a == "--margin" || a == "--comments" ||
               a == "--declarations") {
      const auto n = value();
      if (!n) return Usage();
      if (a == "--options") settings.options = static_cast<std::uint32_t>(*n);
      if (a == "--sizes") sizes = fmt::UnpackSizes(static_cast<std::uint32_t>(*n));
      if (a == "--step") sizes.indentStep = static_cast<unsigned>(*n);
      if (a == "--margin") sizes.rightMargin = static_cast<unsigned>(*n);
      if (a == "--comments") sizes.commentColumn = static_cast<unsigned>(*n);
      if (a == "--declarations") sizes.declarationColumn = static_cast<unsigned>(*n);
    } else if (a == "--rtf") {
      add |= fmt::kRtfOutput;
    } else if (a == "--markup") {
      add |= fmt::kMarkupOutput;
    } else if (a == "--line-numbers") {
      add |= fmt::kLineNumbers;
    } else if (a == "--aligned") {
      add |= fmt::kAlignBracesVertically;
    } else if (a == "--break-commas") {
      add |= fmt::kBreakAtCommas;
    } else if (a == "--break-name") {
      add |= fmt::kBreakAtProcedureName;
    } else if (a == "--no-empty-lines") {
      add |= fmt::kIgnoreEmptyLines;
    } else if (!a.empty() && a[0] == '-') {
      // A word with a leading dash is never taken as the input, not even "-" alone. The word after
      // -o is taken as it stands.
      return Usage();
    } else if (input.empty()) {
      input = a;
    } else {
      return Usage();
    }
  }
  if (input.empty()) return Usage();
  // Checked once, after the loop, so it covers the defaults and the values from --sizes as well as
  // the single options. It must come before PackSizes, while a value such as 256 can still be seen
  // as too large.
  if (sizes.indentStep > 255 || sizes.rightMargin > 255 || sizes.commentColumn > 255 || sizes.declarationColumn > 255 ||
      sizes.rightMargin < fmt::kMinimumRightMargin) {
    std::fprintf(stderr, "vexal-cli format: every size is 0 to 255 and the right margin at least %u\n",
                 fmt::kMinimumRightMargin);
    return 2;
  }
  settings.options |= add;
  settings.sizes = fmt::PackSizes(sizes);
  settings.inputName = input;
  vexal::FileSystem& files = vexal::RealFileSystem();
  if (!output.empty()) {
    const auto outcome = fmt::FormatSource(files, input, output, settings, false);
    // The error text is tested before the complete flag, so a file problem exits with 2 and only
    // an engine that stopped early exits with 1.
    if (!outcome.error.empty()) {
      std::fprintf(stderr, "vexal-cli format: %s\n", outcome.error.c_str());
      return 2;
    }
    if (!outcome.result.complete) {
      std::fprintf(stderr, "vexal-cli format: %s:%u: stopped: %s; nothing written\n", input.c_str(),
                   outcome.result.stopLine, outcome.result.reason.c_str());
      return 1;
    }
    return 0;
  }
  std::string bytes;
  if (auto err = files.ReadFile(input, bytes)) {
    std::fprintf(stderr, "vexal-cli format: cannot read %s: %s\n", input.c_str(), err.message.c_str());
    return 2;
  }
  const auto result = fmt::FormatText(bytes, settings);
  if (!result.complete) {
    std::fprintf(stderr, "vexal-cli format: %s:%u: stopped: %s\n", input.c_str(), result.stopLine, result.reason.c_str());
    return 1;
  }
  // Reached only with a complete result, so a stopped run leaves standard output empty. The length
  // is passed explicitly because the text may hold zero bytes, at which fputs would end.
  std::fwrite(result.text.data(), 1, result.text.size(), stdout);
  return 0;
}

}  // namespace

VEXAL_CLI_COMMAND("format", "format [OPTIONS] FILE [-o OUT]   the C formatter", RunFormat);
