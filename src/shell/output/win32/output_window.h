// The output window ("VexalOutput"): the pane docked along the bottom of the frame with its
// strip (toggle, tabs, run indicator, status slot) and the list above it, which can float in a
// window of its own. What it needs from the shell comes in through OutputHost.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace vexal {
class FileSystem;
}

namespace vexal::output {

struct OutputHost {
  HINSTANCE instance = nullptr;
  HWND frame = nullptr;
  HWND mdiClient = nullptr;
  int margin = 3;  // the dialog-frame thickness
  HFONT smallUiFont = nullptr;
  HFONT thinUiFont = nullptr;
  std::function<HFONT()> editorFont;
  std::function<bool()> smallFontsInOutput;  // bit 3 of "EditorFlags"
  std::function<COLORREF()> textColour;      // "TextColor"
  std::function<HBRUSH()> background;        // the editor's background brush
  std::function<int()> loadListHeight;       // "OutputWndHeight"
  std::function<void(int)> storeListHeight;
  // Offers a message of a local message loop to the MDI and accelerator translation; true
  // when it was translated (then it is not dispatched).
  std::function<bool(MSG&)> translate;
  std::function<void(const std::string&)> showError;
  FileSystem* files = nullptr;
};

// Set before the window is created.
void SetOutputHost(OutputHost host);

LRESULT CALLBACK OutputWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

}  // namespace vexal::output
