// The running shell's state that is not a window-system object: the start-up switches, the
// screen geometry of the editor, the run-time switches, the colours and the recently closed
// files. The Windows layer keeps its handles beside it (shell/win32/app_record.h).
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "base/editor_flags.h"
#include "shell/core/command_line.h"

namespace vexal {

struct ShellState {
  StartOptions options;  // splash, save settings, reopen windows, secondary, attach
  std::string commandLine;
  std::string startDirectory;
  std::string missingStartDirectory;
  std::string compilerRoot;
  std::string helpFile;
  bool helpOpened = false;
  bool showFilesBar = true;
  bool restoring = false;
  unsigned editorFlags = kEditorFlagsDefault;
  int outputMargin = 0, outputHeight = 0, outputListHeight = 0;
  int charWidth = 8, lineHeight = 16, textRows = 2, textColumns = 2;
  bool debugging = false;
  bool suppressCheck = false;
  bool pendingActivation = false;
  bool runtimeSave = false;
  bool startedOnExecutable = false;
  std::string debuggeeArguments;
  std::uint32_t background = 0xFFFFFF, foreground = 0x000000;  // 0x00BBGGRR
  std::deque<std::string> recentlyClosed;                      // at most 10, newest first
  std::uint32_t startTicks = 0;
  int colourCount = 0;
  std::string projectName;
};

}  // namespace vexal
