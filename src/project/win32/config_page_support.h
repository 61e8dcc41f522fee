// What every page of the configuration sheets shares: the sheet's session (the project it
// edits, the project-changed mark, the working copies), the page's handlers, the one dialog
// procedure that dispatches to them, and small helpers for the page's controls.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "project/config/page_verdict.h"
#include "project/config/sheet_pages.h"
#include "project/config/tool_pages.h"
#include "project/model/project_record.h"

namespace vexal::project::win32 {

struct ConfigSession {
  ProjectRecord* project = nullptr;      // the open project (or the wizard's new one); null: none
  bool wizard = false;
  bool projectChanged = false;           // a value the makefile is written from changed
  bool targetChanged = false;            // the "&Execute %s" item is to be rebuilt
  std::vector<MacroEntry> macros;        // the Macros page's copy
  config::WorkspaceColours startColours; // restored when the sheet is cancelled
  config::WorkspaceColours colours;
};

struct PageHandlers {
  void (*init)(HWND page, ConfigSession& session);
  // False: the page refused its values (and said why); the sheet stays open on it.
  bool (*apply)(HWND page, ConfigSession& session);
  void (*command)(HWND page, ConfigSession& session, int control, int code) = nullptr;
  void (*drawItem)(HWND page, ConfigSession& session, const DRAWITEMSTRUCT& item) = nullptr;
};

// Each page's handlers (config_build_pages.cpp, config_tool_pages.cpp).
extern const PageHandlers kGeneralHandlers, kProjectHandlers, kCompilerHandlers, kLinkerHandlers, kDebuggerHandlers;
extern const PageHandlers kHelpHandlers, kMacrosHandlers, kLanguageHandlers, kWorkspaceHandlers, kUtilitiesHandlers,
    kEiffelHandlers, kFortranHandlers;

// What a page's PROPSHEETPAGE carries in its lParam.
struct PageContext {
  ConfigSession* session;
  const PageHandlers* handlers;
  config::PageId id;
};

// The dialog procedure of every page (guarded: nothing thrown leaves it).
DLGPROC ConfigPageProcedure();

std::string FieldText(HWND page, int control);
void SetField(HWND page, int control, const std::string& text);
bool Checked(HWND page, int control);
void SetChecked(HWND page, int control, bool on);
void Enable(HWND page, int control, bool on);
// Shows the verdict's message and puts the focus on its control; false when refused.
bool Report(HWND page, const config::PageVerdict& verdict);

}  // namespace vexal::project::win32
