// The revision description dialog; see revision_description_dialog.h.
#include "cms/win32/revision_description_dialog.h"

#include "cms/views/revision_description.h"
#include "cms/win32/dialog_template.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::cms::win32 {

namespace {

// Shows one revision record at a time as labelled read-only fields and steps through the caller's
// list. ShowRevisionDescription lays out one control per field with ids counting up from
// kIdFirstValue, and ShowRecord fills them by the same count, so the two must agree.
// DescriptionProc changes only the index in DescriptionData and then shows the record anew.
constexpr WORD kIdFirstValue = 5700;  // one read-only field per value, in the order shown
constexpr WORD kIdBack = 5720, kIdForward = 5721;
// RevisionDescriptionFields must return at least this many pairs, since the layout loop indexes
// its labels up to 8. The value ids then run from 5700 to 5708, clear of the button ids at 5720.
constexpr short kFieldCount = 9;      // Number ... Description
constexpr short kRowHeight = 14, kTop = 7, kLabelWidth = 60, kValueX = 70, kValueWidth = 243;
constexpr short kDescriptionHeight = 60;

// Points at the caller's vector, which must stay alive and unchanged while the dialog is open. The
// index must stay below its size.
struct DescriptionData {
  const std::vector<RevisionRecord>* records;
  std::size_t index;
};

// Edit controls need CR LF to break a line, while the values may hold bare line feeds.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void ShowRecord(HWND d, const DescriptionData& data) {
  const auto fields = RevisionDescriptionFields((*data.records)[data.index]);
  for (std::size_t i = 0; i < fields.size(); ++i)
    SetItemText(d, kIdFirstValue + static_cast<int>(i), WithCrLf(fields[i].second));
}

INT_PTR CALLBACK DescriptionProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<DescriptionData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      ShowRecord(d, *reinterpret_cast<DescriptionData*>(lp));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kIdBack:
        case kIdForward: {
          const RevisionStep step =
              StepRevision(data->records->size(), data->index, LOWORD(wp) == kIdForward ? kStepForward : kStepBack);
          // A refused step shows its reason and leaves the index and the fields as they were.
          if (!step.refusal.empty()) {
            MessageBoxA(d, step.refusal.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
            return TRUE;
          }
          data->index = step.index;
          ShowRecord(d, *data);
          return TRUE;
        }
        case IDOK:
        case IDCANCEL:
          EndDialog(d, IDOK);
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

}  // namespace

void ShowRevisionDescription(HWND owner, const std::vector<RevisionRecord>& records, std::size_t first) {
  // Guards the records[first] access below; an empty list and a position past the end get the same
  // message.
  if (records.empty() || first >= records.size()) {
    MessageBoxA(owner, "No revisions present", "Information", MB_OK | MB_ICONINFORMATION);
    return;
  }
  DescriptionData data{&records, first};
  // The labels come from the first record shown and are not renewed when stepping; ShowRecord
  // replaces the values alone.
  const auto labels = RevisionDescriptionFields(records[first]);
  // The last field starts below the eight single-line rows: 7 + 8 * 14 = 119. The buttons follow
  // at 119 + 60 + 7 = 186, and the dialog is 207 high.
  const short descriptionY = kTop + (kFieldCount - 1) * kRowHeight;
  const short buttonsY = descriptionY + kDescriptionHeight + 7;
  DialogLayout layout{"CMS: Revision description", 320, static_cast<short>(buttonsY + 21), {}};
  for (short i = 0; i < kFieldCount; ++i) {
    const short y = kTop + i * kRowHeight;
    layout.Label(7, static_cast<short>(y + 2), kLabelWidth, labels[static_cast<std::size_t>(i)].first + ":");
    const WORD id = static_cast<WORD>(kIdFirstValue + i);
    // Only the last field gets the tall text box, as it may run over several lines.
    if (i + 1 < kFieldCount) layout.Edit(kValueX, y, kValueWidth, id, ES_AUTOHSCROLL | ES_READONLY);
    else layout.Text(kValueX, y, kValueWidth, kDescriptionHeight, id, true);
  }
  layout.Button(7, buttonsY, 40, kIdBack, "<<")
      .Button(51, buttonsY, 40, kIdForward, ">>")
      .Button(263, buttonsY, 50, IDOK, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<DescriptionProc>, reinterpret_cast<LPARAM>(&data));
}

}  // namespace vexal::cms::win32
