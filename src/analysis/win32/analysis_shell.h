// What the analysis windows need from the frame, handed to them by the composition root so they
// never reach into the shell's own state.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "analysis/commands/reformat_command.h"
#include "analysis/declarations/declarations.h"

namespace vexal {
class CommandTable;
class Editor;
class FileSystem;
class Prompt;
namespace analysis {
class DocumentScanner;
}
}  // namespace vexal

namespace vexal::win32 {

struct AnalysisShell {
  HINSTANCE instance = nullptr;
  std::function<HWND()> frame;
  std::function<Editor&()> editor;
  std::function<analysis::DocumentScanner&()> scanner;
  std::function<Prompt&()> prompt;
  std::function<FileSystem&()> files;
  std::function<void(const std::string&)> status;
  // Opens a file in an editor window with the dot on a 1-based line (0: where it is).
  std::function<void(const std::string&, std::int32_t)> openAt;
  // How #include lines are followed for the declaration analysis.
  std::function<analysis::IncludeReader()> includes;
  // The saved formatter options ("IndentOptions", "IndentConstants").
  std::function<analysis::FormatterDefaults()> formatterDefaults;
  // The current document's text was replaced: redraw its views and the status.
  std::function<void()> documentChanged;
  // The usage of a function or identifier; empty when the program has none to offer.
  std::function<void(const std::string&)> symbolUsage;
};

// The rows of "Function metrics" (1180), "File metrics" (1179), "Audit" (1203), "Function
// Tree" (1195), "Write prototypes" (1181), "Show globals" (1193), "Reformat..." (1178) and
// "Slice by local" (1187).
void AddAnalysisCommands(CommandTable& table, const AnalysisShell& shell);

}  // namespace vexal::win32
