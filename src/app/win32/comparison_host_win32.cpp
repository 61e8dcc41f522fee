// The comparison windows' host over the running shell: the one place where the two Win32
// layers meet.
#include "app/win32/comparison_host_win32.h"

#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

class ShellHost final : public ComparisonHost {
 public:
  HINSTANCE instance() override { return App().instance; }
  HWND frame() override { return App().frame; }
  HWND mdiClient() override { return App().mdiClient; }
  Prompt& prompt() override { return *App().prompt; }
  Editor& editor() override { return TheEditor(); }
  HWND OpenDocument(const std::string& text) override { return vexal::OpenDocument(text); }
  EditView* ViewOfWindow(HWND window) override { return vexal::ViewOfWindow(window); }
  void UpdateLineStatus() override { vexal::UpdateLineStatus(); }
};

}  // namespace

ComparisonHost& ShellComparisonHost() {
  static ShellHost host;
  return host;
}

}  // namespace vexal
