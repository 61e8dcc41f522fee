// What the comparison windows need of the program around them: its instance and frame, the
// prompt, the editor with its document windows. The program hands a host over with each
// entry point (compare_window.h); the windows keep it while they are open and reach nothing
// else of the shell.
#pragma once
#include <windows.h>

#include <string>

namespace vexal {

class Editor;
class EditView;
class Prompt;

class ComparisonHost {
 public:
  virtual ~ComparisonHost() = default;
  virtual HINSTANCE instance() = 0;
  virtual HWND frame() = 0;
  virtual HWND mdiClient() = 0;  // the frame's client, or null
  virtual Prompt& prompt() = 0;
  virtual Editor& editor() = 0;
  // Opens a file in a document window or brings its window forward (a quoted path, or the text
  // up to a blank); null when it could not.
  virtual HWND OpenDocument(const std::string& text) = 0;
  virtual EditView* ViewOfWindow(HWND window) = 0;
  virtual void UpdateLineStatus() = 0;
};

namespace win32 {
// The host the comparison windows were last handed (set by each entry point).
ComparisonHost& Host();
void UseComparisonHost(ComparisonHost& host);
}  // namespace win32

}  // namespace vexal
