// The "General" page: editor switches, scrolling, tab size, the save-settings flag, the
// current folder, the compiler root and the open-files toolbar.
#pragma once
#include <cstdint>
#include <string>

#include "project/config/config_controls.h"
#include "project/config/page_verdict.h"

namespace vexal {
class FileSystem;
}

namespace vexal::project::config {

// Control ids of the fields whose checks return the focus.
inline constexpr int kGeneralCurrentDirField = IDC_GEN_CURRENT_DIR;
inline constexpr int kGeneralCompilerPathField = IDC_GEN_COMPILER_PATH;
inline constexpr int kGeneralTabSizeField = IDC_GEN_TAB_SIZE;

// "Vertical line scroll" choices ("SubScroll").
inline constexpr std::int32_t kScrollNormal = 1, kScrollSmooth = 4, kScrollVerySmooth = 10;

struct GeneralPage {
  std::string currentDir;
  std::string compilerPath;
  std::int32_t editorFlags = 0;  // the check boxes, as "EditorFlags" bits
  bool saveSettings = false;
  bool showFilesBar = false;
  std::string tabSize;           // as typed
  std::int32_t subScroll = kScrollNormal;
};

// What the program holds now; the page starts from it and the accepted page becomes it.
struct GeneralState {
  std::string currentDir;
  std::string compilerRoot;
  std::int32_t editorFlags = 0;
  bool saveSettings = false;
  bool showFilesBar = false;
  std::int32_t tabSize = 4;
  std::int32_t subScroll = kScrollNormal;
};

GeneralPage ShowGeneralPage(const GeneralState& state);

// What accepting the page changes besides the values themselves.
struct GeneralEffects {
  bool changeDirectory = false;      // to state.currentDir
  bool newCompilerRoot = false;      // checked; the family keys are to be written
  bool outputFontSwitched = false;   // "Use small fonts in output window" changed
  bool autosaveSwitched = false;     // "Auto save" changed
  bool filesBarSwitched = false;
};

// Checks the page and, when it is taken, writes it into `state`. The compiler root is checked
// with `files` ("Missing drive name in %s", the folder, bin\ocm.exe, lib\kernel32.lib).
PageVerdict AcceptGeneralPage(const GeneralPage& page, FileSystem& files, GeneralState& state, GeneralEffects& effects);

// The reason a compiler root is refused, or empty.
std::string CompilerRootProblem(FileSystem& files, const std::string& root);

}  // namespace vexal::project::config
