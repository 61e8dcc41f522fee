/*
 * Converts between the breakpoint records of a project and the editor's marks. Loading replaces
 * the marks and then attaches them to the documents already open; saving reads the marks back as
 * records.
 */
#include "shell/win32/project_breakpoints.h"

#include <windows.h>

#include "editor/input/bookmarks.h"
#include "editor/text/editor.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"
#include "shell/win32/shell.h"

namespace vexal {

void TakeProjectBreakpoints(const std::vector<BreakpointEntry>& stored) {
  BreakpointMarks::Stored list;
  // Entries with a line of zero or less are dropped before the cast to unsigned, where -1 would
  // become a huge line number.
  for (const BreakpointEntry& b : stored)
    if (b.line > 0) list.emplace_back(b.file, static_cast<std::uint32_t>(b.line));
  BreakpointMarks& marks = TheBreakpoints();
  marks.Load(list);
  for (const auto& doc : TheEditor().documents()) marks.AttachTo(*doc);
  // Invalidates the child windows too, so the marks are repainted.
  if (App().mdiClient) RedrawWindow(App().mdiClient, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

std::vector<BreakpointEntry> ProjectBreakpointsNow() {
  std::vector<BreakpointEntry> out;
  for (const auto& [file, line] : TheBreakpoints().List())
    out.push_back(BreakpointEntry{file, static_cast<std::int32_t>(line)});
  return out;
}

void DropProjectBreakpoints() { TheBreakpoints().Clear(); }

}  // namespace vexal
