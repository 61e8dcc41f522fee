// Parsing and listing of diagnostics.
#include "project/build/diagnostics.h"

#include <cctype>
#include <cstdio>

#include "project/makefile/source_names.h"

namespace vexal::project {
namespace {

// Turns the text make wrote into list lines, and list lines back into source positions.
// SplitDiagnostics cuts up the bytes, BuildResultLines adds the closing line, and WrapListLine
// breaks text that is too wide. In the other direction JoinContinuations undoes the wrapping, and
// ParseDiagnostic picks one of two grammars by how the line starts. The functions share no state,
// and a line that fits neither grammar gives nullopt.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void SkipBlanks(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// A drive letter or a leading backslash makes the name absolute, and the folder is then ignored.
// Otherwise "a.c" in "c:\p" becomes "C:\P\A.C", with a backslash added only where the folder lacks
// one.
std::string FullPath(const std::string& name, const std::string& folder) {
  std::string upper = UpperAscii(name);
  bool absolute = (upper.size() >= 2 && upper[1] == ':') || StartsWith(upper, "\\\\") || StartsWith(upper, "\\");
  if (absolute || folder.empty()) return upper;
  std::string base = UpperAscii(folder);
  if (base.back() != '\\') base += '\\';
  return base + upper;
}

// Whether a ":" at `i` ends a file name: it is not the drive's colon before a backslash.
bool EndingColon(std::string_view s, std::size_t i) { return s[i] == ':' && !(i + 1 < s.size() && s[i + 1] == '\\'); }

// A file name from `i`: to the next blank, or after a ":" not followed by "\" (the colon is
// consumed). A blank is part of the name when a later ending colon is followed by a line
// number, as in a folder with blanks.
std::string ReadFileName(std::string_view s, std::size_t& i) {
  std::size_t start = i;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (EndingColon(s, j)) {
      i = j + 1;
      return std::string(s.substr(start, j - start));
    }
    // In "C:\a b\x.c: 12: bad" the blank after "a" belongs to the name, because the next ending
    // colon is followed by 12. In "x.c 12: bad" the next ending colon is followed by "b", so the
    // name stops at the blank.
    if (s[j] == ' ' || s[j] == '\t') {
      // Does an ending colon with a number after it follow before the end?
      for (std::size_t k = j; k < s.size(); ++k) {
        if (!EndingColon(s, k)) continue;
        std::size_t n = k + 1;
        SkipBlanks(s, n);
        if (n < s.size() && IsDigit(s[n])) {
          i = k + 1;
          return std::string(s.substr(start, k - start));
        }
        // Only the first ending colon counts; later ones belong to the message text.
        break;
      }
      i = j;
      return std::string(s.substr(start, j - start));
    }
  }
  i = s.size();
  return std::string(s.substr(start));
}

std::optional<Diagnostic> CompilerMessage(std::string_view s, const std::string& folder, bool warningOrError) {
  std::size_t i = 0;
  while (i < s.size() && s[i] != ' ') ++i;
  if (i < s.size()) ++i;  // the one blank
  std::string name = ReadFileName(s, i);
  SkipBlanks(s, i);
  // When a drive path follows, the word just read was not the file. "Error E1 C:\X.C 12: bad"
  // first gives "E1", which "C:\X.C" then replaces.
  if (warningOrError && i + 2 < s.size() && IsLetter(s[i]) && s[i + 1] == ':' && s[i + 2] == '\\') name = ReadFileName(s, i);
  SkipBlanks(s, i);
  int line = 0, digits = 0;
  // Blanks are passed over, and any other character that is not a digit ends the number. Six
  // digits at most keep the value well inside an int.
  for (; i < s.size() && s[i] != ':' && digits < 6; ++i) {
    if (IsDigit(s[i])) {
      line = line * 10 + (s[i] - '0');
      ++digits;
    } else if (s[i] != ' ') {
      break;
    }
  }
  // A missing number leaves line at 0, so a message without a position is refused here.
  if (line < 1 || name.empty()) return std::nullopt;
  if (i < s.size() && s[i] == ':') ++i;
  SkipBlanks(s, i);
  return Diagnostic{FullPath(name, folder), line, "[" + std::to_string(line) + "]:" + std::string(s.substr(i))};
}

bool ToolNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == ':' || c == '\\' || c == '.' || c == '_' || c == '-'; }

std::optional<Diagnostic> ToolMessage(std::string_view s, const std::string& folder) {
  std::size_t i = 0;
  while (i < s.size() && ToolNameChar(s[i])) ++i;
  std::size_t nameEnd = i;
  SkipBlanks(s, i);
  // A name with blanks in it (a folder with blanks): the name runs to the "(" of "(line)".
  if ((i >= s.size() || s[i] != '(') && nameEnd > 0) {
    std::size_t open = s.find('(', nameEnd);
    if (open == std::string_view::npos) return std::nullopt;
    bool plain = true;
    // Each character up to the parenthesis must be able to stand in a name or be a space. A quote
    // or comma on the way marks the line as ordinary text.
    for (std::size_t k = nameEnd; k < open; ++k) plain = plain && (ToolNameChar(s[k]) || s[k] == ' ');
    if (!plain) return std::nullopt;
    nameEnd = open;
    while (nameEnd > 0 && s[nameEnd - 1] == ' ') --nameEnd;
    i = open;
  }
  // Also refuses a line that starts with "(", where the name would be empty.
  if (nameEnd == 0 || i >= s.size() || s[i] != '(') return std::nullopt;
  std::string name(s.substr(0, nameEnd));
  ++i;
  int line = 0;
  // Nine digits always fit an int. With a tenth, the loop stops on a digit instead of ")", and the
  // line is refused.
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i]) && digits < 9) line = line * 10 + (s[i++] - '0'), ++digits;
  if (i >= s.size() || s[i] != ')' || line < 1) return std::nullopt;
  ++i;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ':')) ++i;
  std::string_view rest = s.substr(i);
  std::string word = StartsWith(rest, "warning") ? "warning" : StartsWith(rest, "error") ? "error" : "";
  if (word.empty()) return std::nullopt;
  std::size_t j = word.size();
  SkipBlanks(rest, j);
  while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t') ++j;  // the word after it (a code)
  SkipBlanks(rest, j);
  return Diagnostic{FullPath(name, folder), line, word + " " + std::string(rest.substr(j))};
}

// Rounded to one decimal: 1234 ms gives "1.2".
std::string Seconds(std::int64_t ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%3.1f", static_cast<double>(ms) / 1000.0);
  return text;
}

}  // namespace

// "Warning" and "Error" must match in case, while "cpp" matches in either. A lower-case "warning"
// at the start therefore goes to ToolMessage, which expects a file name first.
std::optional<Diagnostic> ParseDiagnostic(std::string_view line, const std::string& folder) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  bool warningOrError = StartsWith(line, "Warning") || StartsWith(line, "Error");
  bool cpp = line.size() >= 3 && UpperAscii(std::string(line.substr(0, 3))) == "CPP";
  if (warningOrError || cpp) return CompilerMessage(line, folder, warningOrError);
  return ToolMessage(line, folder);
}

DiagnosticsText SplitDiagnostics(std::string_view bytes) {
  DiagnosticsText out;
  std::string line;
  std::size_t read = 0;
  for (char c : bytes) {
    // Tested before a character is taken, so input of exactly kDiagnosticsLimit characters is not
    // marked too big. What has been gathered of the current line is still added after the loop.
    if (read >= kDiagnosticsLimit || line.size() >= kDiagnosticLineLimit) {
      out.tooBig = true;
      break;
    }
    ++read;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Wine's own remarks on a program's standard error are not the build's.
      if (!StartsWith(line, "wine: ")) out.lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // Adds a last line that had no line feed. Blank lines inside the text stay as empty entries, but
  // a final line feed adds none.
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    if (!StartsWith(line, "wine: ")) out.lines.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> WrapListLine(const std::string& line, const std::function<bool(std::string_view)>& fits) {
  constexpr std::size_t kShortest = 30, kBackTrack = 15;
  std::vector<std::string> pieces;
  std::string rest = line;
  for (;;) {
    if (fits(rest)) {
      pieces.push_back(rest);
      return pieces;
    }
    std::size_t length = rest.size();
    while (length > kShortest && !fits(std::string_view(rest).substr(0, length))) --length;
    // Even the shortest piece is too wide, or the text is already that short, so it goes out whole
    // instead of being cut without end.
    if (length <= kShortest) {
      pieces.push_back(rest);
      return pieces;
    }
    std::size_t cut = length;
    // Looks back over at most 15 characters for a blank or "(" and cuts in front of it. With
    // length 40 and a blank at index 34, the piece gets 34 characters and the blank starts the
    // remainder, so joining restores the exact text.
    for (std::size_t k = length; k > kShortest && length - k < kBackTrack; --k) {
      if (rest[k - 1] == ' ' || rest[k - 1] == '(') {
        cut = k - 1 > kShortest ? k - 1 : length;
        break;
      }
    }
    pieces.push_back(rest.substr(0, cut));
    // Each cut removes more than 30 characters and adds 3, so the remainder shrinks and the loop
    // ends. The prefix counts towards the width of the next piece.
    rest = " + " + rest.substr(cut);
  }
}

// Works from any piece of a wrapped message. An index past the end gives an empty text and leaves
// `first` untouched.
std::string JoinContinuations(const std::vector<std::string>& lines, std::size_t index, std::size_t* first) {
  if (index >= lines.size()) return {};
  while (index > 0 && StartsWith(lines[index], " + ")) --index;
  if (first) *first = index;
  std::string text = lines[index];
  for (std::size_t k = index + 1; k < lines.size() && StartsWith(lines[k], " + "); ++k) text += lines[k].substr(3);
  return text;
}

std::string BuiltSuccessfullyLine(const std::string& target, std::int64_t ms) {
  return target + " built sucessfully. (" + Seconds(ms) + " sec).";
}

std::string BuildTimeLine(std::int64_t ms, int exitCode) {
  return "Compilation + link time:" + Seconds(ms) + " sec, Return code: " + std::to_string(exitCode);
}

std::string MakeFailedLine(int exitCode) {
  return "Make failed with return code " + std::to_string(exitCode) + " and wrote no diagnostics";
}

std::vector<std::string> BuildResultLines(const DiagnosticsText& d, const std::string& target, std::int64_t ms,
                                          int exitCode) {
  // A file holding just one line feed splits into a single empty line and counts as no output.
  bool empty = d.lines.empty() || (d.lines.size() == 1 && d.lines[0].empty());
  if (empty && exitCode == 0) return {BuiltSuccessfullyLine(BaseName(target), ms)};
  // With exit code 0 and warnings, the warnings are listed with the time line and no success line.
  // A failure without output gets a line of its own, so the list still says what happened.
  std::vector<std::string> lines = empty ? std::vector<std::string>{MakeFailedLine(exitCode)} : d.lines;
  lines.push_back(BuildTimeLine(ms, exitCode));
  return lines;
}

}  // namespace vexal::project
