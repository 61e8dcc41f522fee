// The "General" page's checks and what it writes back.
#include "project/config/general_page.h"

#include "base/editor_flags.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "platform/file_system.h"
#include "project/config/config_checks.h"
#include "project/makefile/source_names.h"

namespace vexal::project::config {

// Copies the program's settings into an editable page and, on acceptance, checks the page and
// copies it back. AcceptGeneralPage runs all its checks before its first write to the state, so a
// refused page changes no setting. The effects tell the caller which changes need further action.
GeneralPage ShowGeneralPage(const GeneralState& state) {
  GeneralPage page;
  page.currentDir = state.currentDir;
  page.compilerPath = state.compilerRoot;
  page.editorFlags = state.editorFlags;
  page.saveSettings = state.saveSettings;
  page.showFilesBar = state.showFilesBar;
  page.tabSize = std::to_string(state.tabSize);
  page.subScroll = state.subScroll;
  return page;
}

// Reports the first failure only, going from the drive letter to the folder and then to the two
// files inside it. A network path fails at once, having no colon in second place.
std::string CompilerRootProblem(FileSystem& files, const std::string& root) {
  if (root.size() < 2 || root[1] != ':') return "Missing drive name in " + root;
  if (!files.IsDirectory(root)) return FormatMessageText(msg::kMissingDirectory, root);
  for (const char* inside : {"\\bin\\ocm.exe", "\\lib\\kernel32.lib"})
    if (!files.Exists(root + inside)) return "Can't find " + root + inside;
  return {};
}

PageVerdict AcceptGeneralPage(const GeneralPage& page, FileSystem& files, GeneralState& state, GeneralEffects& effects) {
  // Cleared first, so a refusal does not leave effects from an earlier call.
  effects = {};
  const std::string dir = UpperAscii(Trimmed(page.currentDir));
  if (!files.IsDirectory(dir)) return PageVerdict::Refuse(FormatMessageText(msg::kMissingDirectory, dir), kGeneralCurrentDirField);
  // Trailing backslashes go, but three characters are kept so that "C:\" remains a root folder.
  std::string root = Trimmed(page.compilerPath);
  while (root.size() > 3 && root.back() == '\\') root.pop_back();
  // An empty or unchanged root is neither checked nor stored, so the disk is searched only for a
  // new one.
  const bool rootChanged = !root.empty() && !EqualNoCase(root, state.compilerRoot);
  if (rootChanged) {
    if (auto problem = CompilerRootProblem(files, root); !problem.empty())
      return PageVerdict::Refuse(problem, kGeneralCurrentDirField);
  }
  const auto tabs = ParseFieldNumber(page.tabSize);
  if (!tabs) return PageVerdict::Refuse("Incorrect number '" + page.tabSize + "'", kGeneralTabSizeField);

  // The effects compare the page with the old state and must be worked out before the assignments
  // below overwrite it.
  effects.changeDirectory = !EqualNoCase(dir, state.currentDir);
  effects.newCompilerRoot = rootChanged;
  // The exclusive or leaves just the bits that differ, and the mask picks one switch.
  effects.outputFontSwitched = ((page.editorFlags ^ state.editorFlags) & kEditorSmallOutputFont) != 0;
  effects.autosaveSwitched = ((page.editorFlags ^ state.editorFlags) & kEditorAutoSave) != 0;
  effects.filesBarSwitched = page.showFilesBar != state.showFilesBar;
  state.currentDir = dir;
  if (rootChanged) state.compilerRoot = root;
  state.editorFlags = page.editorFlags;
  state.saveSettings = page.saveSettings;
  state.showFilesBar = page.showFilesBar;
  // A number outside the range is accepted, not refused: typing 9 stores 4.
  state.tabSize = TabSizeOf(*tabs);
  state.subScroll = page.subScroll == kScrollSmooth || page.subScroll == kScrollVerySmooth ? page.subScroll : kScrollNormal;
  return {};
}

}  // namespace vexal::project::config
