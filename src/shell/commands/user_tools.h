// User tools of the Utilities menu: expanding the "$NAME$" words of a tool's program,
// arguments and start folder, and turning the result into an argument list. A value put in
// for a name is always one argument, whatever blanks or quotes it holds: no text of the user's
// ever reaches a command interpreter.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

// Where the values of the names come from; each may be left empty (an empty value).
struct ToolContext {
  std::string file;              // FILE: the current document's path
  std::string window;            // HWND: "0x%x" of the active document window
  std::string word;              // CURRENT_TEXT and CURSOR: the word at the dot
  std::optional<std::string> selection;  // SELECTION
  bool selectionMultiLine = false;
  std::string exe;               // EXE: the project's executable
  std::string dir;               // DIR: the working directory
  // ASK: a text the user types; nothing when cancelled.
  std::function<std::optional<std::string>()> ask;
};

struct ToolCommand {
  std::vector<std::string> arguments;  // the program first
  std::string startDir;                // empty: stay in the current folder
};

struct ToolExpansion {
  std::optional<ToolCommand> command;  // nothing: the tool does not run
  std::string error;                   // why, when there is a message to show
};

// Splits a text into words at blanks; double quotes group, a value of a "$NAME$" stays one
// word and the blank after it ends the word.
ToolExpansion ExpandTool(std::string_view program, std::string_view arguments, std::string_view startDir,
                         const ToolContext& context);

// The command line that hands exactly these arguments to a program built with the usual
// C run-time rules (backslashes before quotes doubled, words with blanks quoted).
std::string QuoteCommandLine(const std::vector<std::string>& arguments);

}  // namespace vexal
