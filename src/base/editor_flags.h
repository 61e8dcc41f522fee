// The bits of the "EditorFlags" setting, which the editor, the build and autosave read.
#pragma once
#include <cstdint>

namespace vexal {

enum EditorFlagBits : std::int32_t {
  kEditorAutoIndent = 1,
  kEditorCheckSyntaxOnSave = 2,
  kEditorBackups = 4,
  kEditorSmallOutputFont = 8,
  kEditorSaveBeforeBuild = 16,
  kEditorTestUpToDateBeforeDebug = 32,
  kEditorAutoSave = 64,
};

// The flags before any setting is read: auto-indent, syntax check, backups, the small output
// font and the up-to-date test before debugging (47).
inline constexpr std::int32_t kEditorFlagsDefault =
    kEditorAutoIndent | kEditorCheckSyntaxOnSave | kEditorBackups | kEditorSmallOutputFont | kEditorTestUpToDateBeforeDebug;

}  // namespace vexal
