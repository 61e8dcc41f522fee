// The formatter's request: the option bits and the four sizes packed in one word, with the
// defaults of the dialog's "&Default" button, and what a run answers.
#pragma once
#include <cstdint>
#include <string>

namespace vexal::analysis::format {

// Option bits.
inline constexpr std::uint32_t kBreakAtCommas = 0x1;
inline constexpr std::uint32_t kMarkupOutput = 0x2;
inline constexpr std::uint32_t kBreakAtProcedureName = 0x4;
inline constexpr std::uint32_t kEmptyLineAfterFunction = 0x8;
inline constexpr std::uint32_t kEmptyLineAfterDeclarations = 0x10;
inline constexpr std::uint32_t kEmptyLineAround = 0x20;
inline constexpr std::uint32_t kIgnoreBoxedComments = 0x40;
inline constexpr std::uint32_t kKeepColumnOneComments = 0x80;
inline constexpr std::uint32_t kContinueWithAsterisk = 0x100;
inline constexpr std::uint32_t kKernighanRitchie = 0x200;
inline constexpr std::uint32_t kAlignBracesVertically = 0x400;
inline constexpr std::uint32_t kRtfOutput = 0x800;
inline constexpr std::uint32_t kFileOutput = 0x1000;
inline constexpr std::uint32_t kPrinterOutput = 0x2000;
inline constexpr std::uint32_t kEditorOutput = 0x4000;
inline constexpr std::uint32_t kRtfHeader = 0x8000;
inline constexpr std::uint32_t kRtfFooter = 0x10000;
inline constexpr std::uint32_t kLineNumbers = 0x20000;
inline constexpr std::uint32_t kNewPageAtFunction = 0x40000;
inline constexpr std::uint32_t kCommentsInItalics = 0x80000;
inline constexpr std::uint32_t kKeywordsInBold = 0x100000;
inline constexpr std::uint32_t kFunctionDefinitionInBold = 0x200000;
inline constexpr std::uint32_t kSmallCharacters = 0x400000;
inline constexpr std::uint32_t kNormalCharacters = 0x800000;
inline constexpr std::uint32_t kSaveOptions = 0x1000000;
inline constexpr std::uint32_t kIgnoreEmptyLines = 0x2000000;
inline constexpr std::uint32_t kCopyMode = 0x4000000;
inline constexpr std::uint32_t kContinuation = 0x8000000;
inline constexpr std::uint32_t kPrologueOnly = 0x10000000;
inline constexpr std::uint32_t kFinishOnly = 0x20000000;
inline constexpr std::uint32_t kCopyModeToo = 0x40000000;
// The bits that only mean something with RTF output.
inline constexpr std::uint32_t kRtfOnlyBits = 0xFF8000;

inline constexpr std::uint32_t kDefaultOptions = 0x010042C0;
inline constexpr std::uint32_t kDefaultSizes = 0x10214E04;
inline constexpr unsigned kMinimumRightMargin = 10;

struct FormatSizes {
  unsigned indentStep = 4;
  unsigned rightMargin = 78;
  unsigned commentColumn = 33;
  unsigned declarationColumn = 16;
};

[[nodiscard]] inline FormatSizes UnpackSizes(std::uint32_t sizes) {
  return {sizes & 0xFF, (sizes >> 8) & 0xFF, (sizes >> 16) & 0xFF, (sizes >> 24) & 0xFF};
}
[[nodiscard]] inline std::uint32_t PackSizes(const FormatSizes& s) {
  return (s.indentStep & 0xFF) | (s.rightMargin & 0xFF) << 8 | (s.commentColumn & 0xFF) << 16 |
         (s.declarationColumn & 0xFF) << 24;
}

struct FormatSettings {
  std::uint32_t options = kDefaultOptions;
  std::uint32_t sizes = kDefaultSizes;
  std::string inputName;  // named in the RTF page header
};

// What one run made. `complete` is false when the engine stopped before the end of the input;
// then `stopLine` (1-based) and `reason` say where and why, and `text` must not be used.
struct FormatResult {
  bool complete = false;
  std::string text;
  std::uint32_t stopLine = 0;
  std::string reason;
};

}  // namespace vexal::analysis::format
