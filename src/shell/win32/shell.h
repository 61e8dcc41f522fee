// The frame's operations other windows call: opening documents, switching the current view,
// the closing checks, titles and the command dispatcher.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace vexal {

class CommandTable;
class EditView;

// Opens a file in an editor window or brings its window forward. The path is the text up to
// the first blank, or the quoted text when it starts with a double quote. Returns the window.
HWND OpenDocument(const std::string& text);
bool MakeViewCurrent(HWND window);
EditView* ViewOfWindow(HWND window);
int ReopenWindows();
bool QueryCloseAll();
bool AskSaveDocument();
void UpdateFrameTitle();
void UpdateDocumentTitle(HWND window);
void UpdateLineStatus();
void ComputeRowsAndColumns(HWND window);
void InvalidateCurrentView();

// Commands: returns the command's answer (3503 answers the client size).
LRESULT DispatchCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// The frame's command table (shell/commands/command_table.h) and the shell's own rows.
CommandTable& ShellCommands();
void AddShellCommands(CommandTable& table);

// The text another process left in the shared block with its command (35xx).
std::string SharedBlockText();

// How the program is put together (src/app): what the parts outside the shell add.
struct ShellWiring {
  // Adds the other parts' commands; runs once at start-up after the shell's own rows, so a
  // row added here takes a command over from the shell.
  std::function<void(CommandTable&)> addCommands;
  // Runs once the last run's windows are open and the save switch is set (the project part
  // takes over the project the settings named).
  std::function<void()> afterStartUp;
};

// The closing checks of the frame (debug question, modified files, placement, settings, help,
// temporary files); false keeps the program running.
bool RunClosingChecks(HWND frame);

// The settings as the shell sees them (loaded once at start-up, saved at the end).
void LoadSettings();
void SaveSettings();

int StartUp(HINSTANCE instance, const std::string& commandLine, int show, const ShellWiring& wiring);

}  // namespace vexal
