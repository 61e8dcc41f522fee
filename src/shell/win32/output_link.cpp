// Hands the output window what it needs from the shell (see output_link.h).
#include "shell/win32/output_link.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/prompt.h"
#include "shell/output/win32/output_window.h"
#include "shell/settings/settings_records.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell_settings.h"

namespace vexal {

// The instance, windows, margin and UI fonts are read once, so they must be set in the App record
// before this runs. The lambdas read the record or the settings at each call and so follow later
// changes.
void PrepareOutputWindow() {
  AppRecord& app = App();
  output::OutputHost host;
  host.instance = app.instance;
  host.frame = app.frame;
  host.mdiClient = app.mdiClient;
  host.margin = app.outputMargin;
  // Only the raw handle is passed on; the App record still owns the font and deletes it.
  host.smallUiFont = app.smallUiFont.get();
  host.thinUiFont = app.thinUiFont.get();
  host.editorFont = [] { return App().editorFont; };
  host.smallFontsInOutput = [] { return (Settings().editor.editorFlags & kEditorSmallOutputFont) != 0; };
  host.textColour = [] { return App().foreground; };
  host.background = [] { return App().documentBackground.get(); };
  host.loadListHeight = [] { return static_cast<int>(Settings().editor.outputWndHeight); };
  host.storeListHeight = [](int height) { Settings().editor.outputWndHeight = height; };
  // True means the message was used up. The MDI keys, such as Ctrl+F4, are tried before the active
  // accelerator table.
  host.translate = [](MSG& msg) {
    AppRecord& a = App();
    if (a.mdiClient && TranslateMDISysAccel(a.mdiClient, &msg)) return true;
    return a.activeAccelerators && TranslateAcceleratorA(a.activeAcceleratorWindow, a.activeAccelerators, &msg) != 0;
  };
  host.showError = [](const std::string& text) { App().prompt->ShowError(text); };
  host.files = &RealFileSystem();
  output::SetOutputHost(std::move(host));
}

}  // namespace vexal
