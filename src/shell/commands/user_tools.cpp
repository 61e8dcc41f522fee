// Expansion of a user tool's texts into an argument list, and the quoting of that list into a
// command line for process creation.
#include "shell/commands/user_tools.h"

#include <cctype>

namespace vexal {

namespace {

// A tool's program, arguments and start folder are expanded by replacing $NAME$ with values from
// the context, and the resulting list can then be joined into one command line. ExpandTool runs
// one Expander over the three texts in turn, so a stop in one ends the whole expansion.
// QuoteCommandLine works apart from this, on a finished list, and puts back the quotes that
// splitting took away.
constexpr std::size_t kMaxNameLength = 30;

struct Expander {
  const ToolContext& context;
  std::string error;
  // Ends the expansion. With an empty error it means the user cancelled, so the caller can stay
  // silent.
  bool stop = false;

  // The value of a name; nothing when the name is not one of ours (kept as written).
  std::optional<std::string> Value(const std::string& name) {
    if (name == "FILE") return context.file;
    if (name == "HWND") return context.window;
    if (name == "CURRENT_TEXT" || name == "CURSOR") return context.word;
    if (name == "SELECTION") {
      if (context.selectionMultiLine) {
        error = "Impossible to send multi-line selection";
        stop = true;
        return std::string();
      }
      return context.selection.value_or(std::string());
    }
    if (name == "EXE") return context.exe;
    if (name == "DIR") return context.dir;
    if (name == "ASK") {
      // A missing callback is treated like a cancelled question.
      std::optional<std::string> typed = context.ask ? context.ask() : std::nullopt;
      if (!typed) stop = true;
      return typed.value_or(std::string());
    }
    return std::nullopt;
  }

  // Words of a text; `split` false keeps the whole text as one word.
  std::vector<std::string> Words(std::string_view text, bool split) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    auto end = [&] {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    };
    for (std::size_t i = 0; i < text.size() && !stop; ++i) {
      const char c = text[i];
      if (c == '$') {
        const std::size_t close = text.find('$', i + 1);
        // A name has 1 to 30 characters; otherwise the "$" is an ordinary character, as in "$$".
        if (close != std::string_view::npos && close - i - 1 <= kMaxNameLength && close > i + 1) {
          std::string name(text.substr(i + 1, close - i - 1));
          for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
          // For an unknown name only the "$" is copied and the scan goes on behind it, so its
          // closing "$" may open the next name: "$foo$FILE$" keeps "$foo" and expands FILE.
          if (auto value = Value(name)) {
            // The value is added whole, so blanks and quotes inside it do not split it. Even an
            // empty value makes a word.
            word += *value;
            inWord = true;
            i = close;
            // The blank that follows a value ends the word (outside quotes).
            if (split && !quoted) end();
            continue;
          }
        }
      }
      if (split && c == '"') {
        quoted = !quoted;
        // The quotes themselves are dropped, but "" still gives an empty argument.
        inWord = true;
        continue;
      }
      if (split && !quoted && (c == ' ' || c == '\t')) {
        end();
        continue;
      }
      word += c;
      inWord = true;
    }
    // Program and folder keep their inner blanks and lose only the outer ones. A blank text gives
    // no word at all.
    if (!split) {
      while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
      std::size_t first = word.find_first_not_of(" \t");
      word = first == std::string::npos ? std::string() : word.substr(first);
      inWord = !word.empty();
    }
    end();
    return words;
  }
};

}  // namespace

ToolExpansion ExpandTool(std::string_view program, std::string_view arguments, std::string_view startDir,
                         const ToolContext& context) {
  Expander x{context};
  ToolExpansion result;
  std::vector<std::string> programWords = x.Words(program, false);
  // Testing stop before each text keeps a cancelled ASK from being followed by another question.
  std::vector<std::string> argumentWords = x.stop ? std::vector<std::string>{} : x.Words(arguments, true);
  std::vector<std::string> dirWords = x.stop ? std::vector<std::string>{} : x.Words(startDir, false);
  if (x.stop) {
    result.error = x.error;
    return result;
  }
  if (programWords.empty()) {
    result.error = "The tool has no program";
    return result;
  }
  ToolCommand command;
  command.arguments.push_back(programWords.front());
  for (std::string& w : argumentWords) command.arguments.push_back(std::move(w));
  if (!dirWords.empty()) command.startDir = dirWords.front();
  result.command = std::move(command);
  return result;
}

std::string QuoteCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t n = 0; n < arguments.size(); ++n) {
    const std::string& a = arguments[n];
    if (n) line += ' ';
    // An empty argument needs quotes, or it would vanish from the line.
    const bool needsQuotes = a.empty() || a.find_first_of(" \t\"") != std::string::npos;
    if (!needsQuotes) {
      line += a;
      continue;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : a) {
      if (c == '\\') {
        // Backslashes are held back until the next character shows whether they must be doubled.
        ++backslashes;
        continue;
      }
      if (c == '"') {
        // Before a quote they are doubled and one more escapes the quote: one backslash and a
        // quote become three backslashes and a quote.
        line.append(backslashes * 2 + 1, '\\');
      } else {
        line.append(backslashes, '\\');
      }
      backslashes = 0;
      line += c;
    }
    // Doubling the trailing ones keeps the closing quote from being read as escaped.
    line.append(backslashes * 2, '\\');
    line += '"';
  }
  return line;
}

}  // namespace vexal
