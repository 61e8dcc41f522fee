// The module identification dialog; see identification_dialog.h.
#include "cms/win32/identification_dialog.h"

#include "cms/ops/cms_names.h"
#include "cms/versions/identification_stamp.h"
#include "cms/win32/dialog_template.h"
#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "shell/core/window_titles.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"

namespace vexal::cms::win32 {

namespace {

// Puts an identification line into the current C source, replaces an earlier one or removes it.
// IdentifyModule first finds the line's place from the document and the cursor, then runs the
// dialog, and edits the text only after the dialog has closed with OK or Remove. The dialog
// procedure merely passes back the typed text and the button chosen. Afterwards the document's
// flag is brought into line with its text and the cursor is moved to make up for a line added or
// taken out.
constexpr WORD kIdIdentification = 5901, kIdRemove = 5902;
// Must differ from IDOK (1), IDCANCEL (2) and the failure results 0 and -1 of the dialog call.
constexpr INT_PTR kRemoveChosen = 3;

// hasLine goes into the dialog and enables Remove; identification comes out and is filled only on
// OK.
struct IdentificationData {
  bool hasLine = false;
  std::string identification;
};

INT_PTR CALLBACK IdentificationProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer, which is why that case reads lp instead.
  auto* data = reinterpret_cast<IdentificationData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      EnableWindow(GetDlgItem(d, kIdRemove), reinterpret_cast<IdentificationData*>(lp)->hasLine);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
          data->identification = ItemText(d, kIdIdentification);
          EndDialog(d, IDOK);
          return TRUE;
        case kIdRemove:
          EndDialog(d, kRemoveChosen);
          return TRUE;
        case IDCANCEL:
          EndDialog(d, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

// The result holds views into the document's own lines, so it must be used up before the text is
// edited. The line list ends at its header node, not at a null pointer.
std::vector<std::string_view> DocumentLines(Document& doc) {
  std::vector<std::string_view> lines;
  for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next) lines.push_back(l->View());
  return lines;
}

}  // namespace

void IdentifyModule(HWND owner) {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  Document& doc = ed.document();
  if (!(doc.flags & kDocCSource)) {
    App().prompt->ShowInfo("The identification line goes only into a C source");
    return;
  }
  const std::uint32_t cursor = ed.DotLineNumber();
  const StampPlace place = PlaceIdentificationLine(DocumentLines(doc), cursor);
  IdentificationData data{place.replaces, {}};
  DialogLayout layout{"Module identification", 260, 62, {}};
  layout.Label(7, 9, 60, "Identification:")
      .Edit(70, 7, 183, kIdIdentification)
      .Label(7, 25, 246, "Installs a time stamp that will be maintained automatically by the editor")
      .Button(95, 42, 50, IDOK, "OK", true)
      .Button(149, 42, 50, kIdRemove, "Remove")
      .Button(203, 42, 50, IDCANCEL, "Cancel");
  const INT_PTR chosen =
      RunDialog(owner, layout, vexal::win32::GuardedDialogProc<IdentificationProc>, reinterpret_cast<LPARAM>(&data));
  if (chosen != IDOK && chosen != kRemoveChosen) return;

  TextLine* line = doc.LineAt(place.line);
  if (chosen == kRemoveChosen) {
    // Remove is disabled when there is no earlier line; this check also keeps an unrelated line at
    // that place from being deleted.
    if (!place.replaces) return;
    ed.SetDot(line, 0);
    // The extra 1 takes the line break along, so a line of 40 characters asks for 41. If that is
    // refused, only the text is deleted.
    if (!ed.Delete(static_cast<std::uint64_t>(line->length) + 1, false)) ed.Delete(line->length, false);
    doc.flags &= ~kDocHasCmsId;
  } else {
    const std::string text =
        IdentificationLine(LowerCase(BaseName(doc.name())), cms::FormatCmsDate(RealClock().LocalNow()), data.identification);
    ed.SetDot(line, 0);
    // Replacing leaves the old line break in place and the line count unchanged, while a new line
    // brings its own break and pushes the line at that place down.
    if (place.replaces) {
      ed.Delete(line->length, false);
      ed.InsertText(text);
    } else {
      ed.InsertText(text + "\n");
    }
    doc.flags |= kDocHasCmsId;
  }
  ed.MarkChanged(kRedrawAll);
  // The cursor stays on the text it was on.
  std::uint32_t back = cursor;
  if (chosen == kRemoveChosen && cursor > place.line) --back;
  if (chosen == IDOK && !place.replaces && cursor >= place.line) ++back;
  ed.GoToLineColumn(back, 0);
  InvalidateCurrentView();
}

}  // namespace vexal::cms::win32
