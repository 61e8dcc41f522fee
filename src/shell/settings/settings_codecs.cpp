// The text forms of stored values.
#include "shell/settings/settings_codecs.h"

#include <cctype>
#include <limits>

#include "base/text_format.h"

namespace vexal {
namespace {

// Turns settings values into text and back, mostly as pairs of a formatter and a parser that must
// agree on separators and field order. Numbers are read in two ways: leniently, where junk becomes
// 0, or strictly, where a bad token makes the whole value unusable. Parsers for structured values
// return nothing on unusable text, leaving the caller to skip, stop or keep a default. No function
// keeps state, so they can be called in any order.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole token that is an optional "-" and decimal digits.
std::optional<std::int32_t> StrictInt(std::string_view token) {
  // A leading "+" is accepted as well. Only the form is strict: a number out of range is not
  // refused but saturates in ParseSettingInt.
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
  // Catches both an empty token and a lone sign.
  if (i == token.size()) return std::nullopt;
  for (std::size_t j = i; j < token.size(); ++j)
    if (!IsDigit(token[j])) return std::nullopt;
  return ParseSettingInt(token);
}

// Empty parts are kept, so n separators give n + 1 parts: "1,,3" yields "1", "" and "3", and empty
// text yields one empty part. The parts are views into the text and must not outlive it.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Trailing blanks end the inner loops with i equal to start; without this test they would add
    // an empty word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::int32_t ParseSettingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // The negative limit is 2147483648, one more than the positive one, and fits only in 64 bits.
  // "-2147483649" exceeds it, is set to the limit and returns -2147483648.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Checking after each digit keeps the value small enough for 64 bits, however long the run of
    // digits is.
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string FormatSettingInt(std::int32_t value) { return std::to_string(value); }

std::string FormatStatusBar(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::optional<ScreenRect> ParseStatusBar(std::string_view text) {
  auto parts = SplitOn(text, ',');
  // The number of fields is strict but their content is not: "1,2,3" is refused, while
  // "10,x,30,40" is accepted with a top of 0.
  if (parts.size() != 4) return std::nullopt;
  return ScreenRect{ParseSettingInt(parts[0]), ParseSettingInt(parts[1]), ParseSettingInt(parts[2]),
                    ParseSettingInt(parts[3])};
}

std::string FormatFrame(const FrameRect& f) {
  return std::to_string(f.x) + " " + std::to_string(f.y) + " " + std::to_string(f.cx) + " " + std::to_string(f.cy);
}

std::optional<FrameRect> ParseFrame(std::string_view text) {
  auto words = Words(text);
  // Words after the fourth are ignored, but the first four must be whole numbers, so "10 20 300 x"
  // gives no frame.
  if (words.size() < 4) return std::nullopt;
  FrameRect f;
  std::int32_t* fields[] = {&f.x, &f.y, &f.cx, &f.cy};
  for (int i = 0; i < 4; ++i) {
    auto v = StrictInt(words[i]);
    if (!v) return std::nullopt;
    *fields[i] = *v;
  }
  return f;
}

// Padding widens short fields but never cuts long ones. Index 1, key 65, command 12345 and flags 3
// give "   1  6512345   3", 17 characters. Index, key and flags must fit in four characters, sign
// included, or ParseAccel cuts the text in the wrong places.
std::string FormatAccel(const StoredKeyBinding& b) {
  std::string out;
  for (std::int32_t v : {b.index, b.key, b.command, b.flags}) {
    std::string field = std::to_string(v);
    if (field.size() < 4) field.insert(0, 4 - field.size(), ' ');
    out += field;
  }
  return out;
}

std::optional<StoredKeyBinding> ParseAccel(std::string_view text) {
  if (text.size() < 16) return std::nullopt;
  // The first two fields and the last one are four characters wide; the command in between
  // may be wider (commands reach five digits) and is not needed.
  StoredKeyBinding b;
  b.index = ParseSettingInt(text.substr(0, 4));
  b.key = ParseSettingInt(text.substr(4, 4));
  // The command takes what remains between the first eight and the last four characters: 4 of a
  // 16-character text, 5 of a 17-character one. The length check above keeps this subtraction from
  // wrapping round.
  b.command = ParseSettingInt(text.substr(8, text.size() - 12));
  b.flags = ParseSettingInt(text.substr(text.size() - 4));
  return b;
}

std::string FormatOpenFile(const OpenFileEntry& e) {
  return e.path + " " + std::to_string(e.line) + " " + std::to_string(e.rect.left) + " " + std::to_string(e.rect.top) +
         " " + std::to_string(e.rect.right) + " " + std::to_string(e.rect.bottom);
}

std::optional<OpenFileEntry> ParseOpenFile(std::string_view text) {
  std::int32_t numbers[5];
  std::string_view rest = text;
  // Works backwards, so the bottom edge is found first and stored in numbers[4]. "C:\My Files\a.c
  // 12 0 0 640 480" leaves "C:\My Files\a.c" as the path. Exactly one blank must separate the
  // numbers, since a doubled one produces an empty token that StrictInt refuses.
  for (int i = 4; i >= 0; --i) {
    std::size_t blank = rest.rfind(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    auto v = StrictInt(rest.substr(blank + 1));
    if (!v) return std::nullopt;
    numbers[i] = *v;
    rest = rest.substr(0, blank);
  }
  if (rest.empty()) return std::nullopt;
  OpenFileEntry e;
  e.path = std::string(rest);
  e.line = numbers[0];
  e.rect = {numbers[1], numbers[2], numbers[3], numbers[4]};
  return e;
}

std::string FormatBreakpoint(const BreakpointEntry& b) { return b.file + "@" + std::to_string(b.line); }

std::optional<BreakpointEntry> ParseBreakpoint(std::string_view text) {
  std::size_t at = text.rfind('@');
  // An "@" in first place would leave no file name.
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  std::int32_t line = ParseSettingInt(text.substr(at + 1));
  if (line < 1) return std::nullopt;
  return BreakpointEntry{std::string(text.substr(0, at)), line};
}

std::string FormatFileProcessor(const FileProcessorEntry& p) { return p.input + "#" + p.command + "#" + p.output; }

// Further "#" characters belong to the output: "a#b#c#d" gives "a", "b" and "c#d". An input or
// command that holds a "#" therefore does not read back as it was written.
std::optional<FileProcessorEntry> ParseFileProcessor(std::string_view text) {
  std::size_t first = text.find('#');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = text.find('#', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto field = [](std::string_view s) { return std::string(s.substr(0, kFileProcessorFieldLimit)); };
  return FileProcessorEntry{field(text.substr(0, first)), field(text.substr(first + 1, second - first - 1)),
                            field(text.substr(second + 1))};
}

std::vector<std::string> EncodeMacroText(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    unsigned value = static_cast<unsigned char>(c);
    line += static_cast<char>('0' + value / 100);
    line += static_cast<char>('0' + value / 10 % 10);
    line += static_cast<char>('0' + value % 10);
    // Lines grow by three characters, so the first length above 60 is 63, after 21 bytes. The
    // clear is needed because a moved-from string has no guaranteed content.
    if (line.size() > 60) lines.push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Bytes decoded before a bad group stay appended when this returns false, so a caller that wants
// whole lines only must restore the old size. An empty line succeeds and adds nothing.
bool DecodeMacroLine(std::string_view line, std::string& bytes) {
  if (line.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < line.size(); i += 3) {
    if (!IsDigit(line[i]) || !IsDigit(line[i + 1]) || !IsDigit(line[i + 2])) return false;
    int value = (line[i] - '0') * 100 + (line[i + 1] - '0') * 10 + (line[i + 2] - '0');
    if (value > 255) return false;
    bytes += static_cast<char>(value);
  }
  return true;
}

std::vector<std::string> GroupKeywords(const std::vector<std::string>& keywords) {
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    // Every seventh keyword opens a group, so 15 keywords make groups of 7, 7 and 1. Keywords must
    // not contain blanks, or SplitKeywordGroup would take them apart.
    if (i % kKeywordsPerGroup == 0) groups.emplace_back();
    else groups.back() += ' ';
    groups.back() += keywords[i];
  }
  return groups;
}

std::vector<std::string> SplitKeywordGroup(std::string_view group) {
  std::vector<std::string> words;
  for (auto w : Words(group)) words.emplace_back(w);
  return words;
}

std::vector<std::string> SplitIntoParts(std::string_view text, std::size_t partLength) {
  std::vector<std::string> parts;
  // partLength must be at least 1, since it is also the loop's step. The last part holds the
  // remainder.
  for (std::size_t i = 0; i < text.size(); i += partLength) parts.emplace_back(text.substr(i, partLength));
  return parts;
}

std::string ValueName(std::string_view format, int i) { return FormatText(format, i); }

// The inner call fills the first "%d" and must leave the second in place for the outer one:
// "File%dDependencies%d" with 2 and 3 passes through "File2Dependencies%d" to
// "File2Dependencies3".
std::string ValueName(std::string_view format, int i, int j) { return ValueName(ValueName(format, i), j); }

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required because toupper is undefined for negative values, which
  // characters above 127 have where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace vexal
