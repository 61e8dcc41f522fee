// The text forms of stored values: numbers, rectangles, key bindings, window lines, macro
// text, keyword groups, build steps, breakpoints and long texts split into parts. Every parser
// accepts any text and says when it is unusable; none of them reads or writes outside its input.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal {

// Decimal text as the C library's atol reads it: leading blanks, a sign, the leading digits;
// anything else gives 0. Out-of-range numbers saturate at the 32-bit limits.
std::int32_t ParseSettingInt(std::string_view text);
std::string FormatSettingInt(std::int32_t value);

// "%d,%d,%d,%d": left, top, right, bottom.
std::string FormatStatusBar(const ScreenRect& rect);
std::optional<ScreenRect> ParseStatusBar(std::string_view text);

// "%d %d %d %d": x, y, width, height.
std::string FormatFrame(const FrameRect& frame);
std::optional<FrameRect> ParseFrame(std::string_view text);

// "%4d%4d%4d%4d": table index, key code, command, flags.
struct StoredKeyBinding {
  std::int32_t index = 0, key = 0, command = 0, flags = 0;
};
std::string FormatAccel(const StoredKeyBinding& binding);
std::optional<StoredKeyBinding> ParseAccel(std::string_view text);

// "%s %d %d %d %d %d": path, line, left, top, right, bottom.
std::string FormatOpenFile(const OpenFileEntry& entry);
// The five numbers are taken from the end, so a path holding blanks reads back whole.
std::optional<OpenFileEntry> ParseOpenFile(std::string_view text);

// "%s@%d": file and line.
std::string FormatBreakpoint(const BreakpointEntry& breakpoint);
// Splits at the last "@" (a path may hold one); nothing without "@" or with a line below 1.
std::optional<BreakpointEntry> ParseBreakpoint(std::string_view text);

// "%s#%s#%s": input, command, output. Parsing splits at the first two "#"; each field keeps at
// most 400 characters.
inline constexpr std::size_t kFileProcessorFieldLimit = 400;
std::string FormatFileProcessor(const FileProcessorEntry& processor);
std::optional<FileProcessorEntry> ParseFileProcessor(std::string_view text);

// Macro text: every byte as three decimal digits, 21 bytes (63 characters) to a line.
inline constexpr std::size_t kMacroBytesPerLine = 21;
std::vector<std::string> EncodeMacroText(std::string_view bytes);
// Appends the bytes of one line to `bytes`; false when the line is not groups of three digits
// each at most 255.
bool DecodeMacroLine(std::string_view line, std::string& bytes);

// Keywords in groups of seven joined by single blanks.
inline constexpr std::size_t kKeywordsPerGroup = 7;
std::vector<std::string> GroupKeywords(const std::vector<std::string>& keywords);
// The words of one group (runs of blanks allowed).
std::vector<std::string> SplitKeywordGroup(std::string_view group);

// A long text cut into parts of at most 511 characters; an empty text has no parts.
inline constexpr std::size_t kValuePartLength = 511;
std::vector<std::string> SplitIntoParts(std::string_view text, std::size_t partLength = kValuePartLength);

// A numbered value name: "Util%dNickname" with 3 gives "Util3Nickname"; a second "%d" takes j.
std::string ValueName(std::string_view format, int i);
std::string ValueName(std::string_view format, int i, int j);

// Compares without regard to ASCII case.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
std::string AsciiUpper(std::string_view text);

}  // namespace vexal
