/*
 * Reads the text of the program's command line in two passes that share one StartOptions. The
 * first pass scans the raw characters for option letters and stores the numbers that follow them.
 * The second cuts the same text into words, applies the options that stand alone as words, and
 * passes the other words to the caller's hooks to be found and opened. Both passes only switch the
 * reopening and saving flags off, so neither undoes what the other set.
 */
#include "shell/core/command_line.h"

#include <cctype>
#include <cstdlib>

namespace vexal {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The number after an option letter: blanks, then decimal digits.
std::optional<unsigned long> NumberAfter(const std::string& text, size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  size_t start = pos;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
  // A 32-bit value needs at most ten decimal digits, so longer runs are refused before the
  // conversion and cannot overflow it. Ten digits may still be too large: 4294967295 passes,
  // 4294967296 is turned away by the range check below.
  if (pos == start || pos - start > 10) return std::nullopt;
  unsigned long long v = std::strtoull(text.substr(start, pos - start).c_str(), nullptr, 10);
  if (v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<unsigned long>(v);
}

}  // namespace

bool HasNoWindowsSwitch(const std::string& commandLine) { return commandLine.find("/w") != std::string::npos; }

void FirstCommandLinePass(const std::string& commandLine, StartOptions& options) {
  // The scan stops one short of the end because an option needs a letter after its sign. It works
  // on characters, not words, so "/p1234" and "/p 1234" both give 1234.
  for (size_t i = 0; i + 1 < commandLine.size(); ++i) {
    char c = commandLine[i];
    if (c != '/' && c != '-') continue;
    // An option starts a word: a '-' inside a file name is not one.
    if (i > 0 && !IsBlank(commandLine[i - 1])) continue;
    char letter = commandLine[i + 1];
    switch (letter) {
      case 'd':
      case 'D':
      case 'p':
        // Without a number the letter changes nothing, so a word such as "/debug" does not turn
        // the program into a secondary instance.
        if (auto pid = NumberAfter(commandLine, i + 2)) {
          options.reopenWindows = false;
          options.saveSettings = false;
          options.secondary = true;
          options.attachProcess = pid;
        }
        break;
      case 'e':
        if (auto ev = NumberAfter(commandLine, i + 2)) options.signalEvent = ev;
        break;
      case 'f':
      case 'F':
        options.reopenWindows = false;
        options.saveSettings = false;
        break;
      default:
        break;
    }
  }
}

std::vector<std::string> SplitCommandLineWords(const std::string& commandLine, size_t maxWords) {
  std::vector<std::string> words;
  size_t i = 0, n = commandLine.size();
  // A word that starts without a quote runs to the next blank and keeps any quotes inside it: a"b
  // c" gives the two words a"b and c". Text beyond the word limit is dropped.
  while (i < n && words.size() < maxWords) {
    while (i < n && IsBlank(commandLine[i])) ++i;
    if (i >= n) break;
    std::string word;
    if (commandLine[i] == '"') {
      size_t close = commandLine.find('"', i + 1);
      // A quote that is never closed takes the rest of the text as its word.
      if (close == std::string::npos) close = n;
      word = commandLine.substr(i + 1, close - i - 1);
      i = close < n ? close + 1 : n;
    } else {
      size_t start = i;
      while (i < n && !IsBlank(commandLine[i])) ++i;
      word = commandLine.substr(start, i - start);
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Uses the same quote rule as the word splitter: an unclosed quote swallows everything, leaving an
// empty command line. Only the leading blanks of the remainder go; its quotes stay for the
// splitter to read.
std::string SkipProgramName(const std::string& raw) {
  size_t i = 0;
  if (!raw.empty() && raw[0] == '"') {
    size_t close = raw.find('"', 1);
    i = close == std::string::npos ? raw.size() : close + 1;
  } else {
    while (i < raw.size() && !IsBlank(raw[i])) ++i;
  }
  while (i < raw.size() && IsBlank(raw[i])) ++i;
  return raw.substr(i);
}

SecondPassResult SecondCommandLinePass(const std::string& commandLine, StartOptions& options,
                                       const SecondPassHooks& hooks) {
  SecondPassResult result;
  std::vector<std::string> words = SplitCommandLineWords(commandLine);
  for (size_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    // Only a sign with exactly one letter is an option here. Anything longer, such as "/f1", is
    // treated as a file name and goes to the matching hook.
    if (word.size() == 2 && (word[0] == '/' || word[0] == '-') && std::isalpha(static_cast<unsigned char>(word[1]))) {
      switch (word[1]) {
        case 'f':
        case 'F':
          options.reopenWindows = false;
          options.saveSettings = false;
          break;
        case 'w':
          options.reopenWindows = false;
          options.saveSettings = false;
          options.splash = false;
          break;
        case 'n':
        case 'N':
          result.clearRuntimeSave = true;
          break;
        default:
          break;
      }
      continue;
    }
    // An empty pair of quotes yields an empty word, which names no file.
    if (word.empty()) continue;
    std::vector<std::string> matches = hooks.findMatches ? hooks.findMatches(word) : std::vector<std::string>{};
    if (matches.empty()) {
      if (hooks.noMatch) hooks.noMatch(word);
      continue;
    }
    for (const std::string& path : matches) {
      // A file that is already open is not counted, so the next one can still be the first file
      // opened.
      if (hooks.isOpen && hooks.isOpen(path)) continue;
      bool first = result.filesOpened == 0;
      if (hooks.open) hooks.open(path);
      ++result.filesOpened;
      // Only the first file opened can start a debugging session: after a.c has been opened, b.exe
      // is opened like any other file. The comparison uses an upper-case copy, and the path is
      // stored as spelt.
      if (first && Upper(path).find(".EXE") != std::string::npos) {
        result.startedOnExecutable = true;
        result.executable = path;
        // Everything after the executable belongs to the debuggee, even words that look like
        // options: "/f app.exe /w x" applies "/f" and passes on "/w x". Returning here keeps those
        // words, and any further matches of this one, from being opened.
        for (size_t rest = w + 1; rest < words.size(); ++rest) {
          if (!result.debuggeeArguments.empty()) result.debuggeeArguments += ' ';
          result.debuggeeArguments += words[rest];
        }
        return result;
      }
    }
  }
  return result;
}

}  // namespace vexal
