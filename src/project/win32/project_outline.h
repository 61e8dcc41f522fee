// The project outline (command 1262): a tree of the project's files and the functions of the
// open ones, with context menus to open a file, edit the file list and export.
#pragma once

namespace vexal::project::win32 {

void ShowProjectOutline();

}  // namespace vexal::project::win32
