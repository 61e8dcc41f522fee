// "Vexal C formatter": the boxes, the sizes and the refusals of OK.
#include "analysis/win32/format_dialog.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "analysis/win32/analysis_ids.h"
#include "base/error_box.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {
namespace {

namespace fmt = analysis::format;

// Ties a check box to its bit. Showing, reading and enabling the boxes all walk the table of these
// rows, so a new option needs only a new row; a bit without a row counts as not shown and is
// carried through unchanged.
struct OptionRow {
  int control;
  std::uint32_t bit;
};

// Every box of the dialog and the option bit it sets.
constexpr OptionRow kRows[] = {
    {IDC_FORMAT_BREAK_COMMAS, fmt::kBreakAtCommas},
    {IDC_FORMAT_BREAK_NAME, fmt::kBreakAtProcedureName},
    {IDC_FORMAT_EMPTY_AFTER_FUNCTION, fmt::kEmptyLineAfterFunction},
    {IDC_FORMAT_EMPTY_AROUND, fmt::kEmptyLineAround},
    {IDC_FORMAT_IGNORE_BOXED, fmt::kIgnoreBoxedComments},
    {IDC_FORMAT_IGNORE_COLUMN_ONE, fmt::kKeepColumnOneComments},
    {IDC_FORMAT_ASTERISK, fmt::kContinueWithAsterisk},
    {IDC_FORMAT_KERNIGHAN_RITCHIE, fmt::kKernighanRitchie},
    {IDC_FORMAT_ALIGN_VERTICALLY, fmt::kAlignBracesVertically},
    {IDC_FORMAT_RTF, fmt::kRtfOutput},
    {IDC_FORMAT_FILE, fmt::kFileOutput},
    {IDC_FORMAT_PRINTER, fmt::kPrinterOutput},
    {IDC_FORMAT_EDITOR, fmt::kEditorOutput},
    {IDC_FORMAT_HEADER, fmt::kRtfHeader},
    {IDC_FORMAT_FOOTER, fmt::kRtfFooter},
    {IDC_FORMAT_LINE_NUMBERS, fmt::kLineNumbers},
    {IDC_FORMAT_NEW_PAGE, fmt::kNewPageAtFunction},
    {IDC_FORMAT_ITALIC_COMMENTS, fmt::kCommentsInItalics},
    {IDC_FORMAT_BOLD_KEYWORDS, fmt::kKeywordsInBold},
    {IDC_FORMAT_BOLD_DEFINITIONS, fmt::kFunctionDefinitionInBold},
    {IDC_FORMAT_SMALL, fmt::kSmallCharacters},
    {IDC_FORMAT_NORMAL, fmt::kNormalCharacters},
    {IDC_FORMAT_SAVE, fmt::kSaveOptions},
    {IDC_FORMAT_IGNORE_EMPTY_LINES, fmt::kIgnoreEmptyLines},
};

// The member pointer lets one loop fill the fields and another read them back without naming each
// size.
struct SizeField {
  int control;
  unsigned fmt::FormatSizes::*size;
};
constexpr SizeField kSizeFields[] = {
    {IDC_FORMAT_TABS, &fmt::FormatSizes::indentStep},
    {IDC_FORMAT_MARGIN, &fmt::FormatSizes::rightMargin},
    {IDC_FORMAT_COMMENT_COLUMN, &fmt::FormatSizes::commentColumn},
    {IDC_FORMAT_DECLARATION_COLUMN, &fmt::FormatSizes::declarationColumn},
};
// The upper bound is inclusive: 255 is accepted and 256 refused.
constexpr unsigned kLargestSize = 255;
constexpr int kPathLength = 399;

std::string DialogText(HWND dialog, int id) {
  std::string text(kPathLength + 1, '\0');
  const int n = GetDlgItemTextA(dialog, id, text.data(), kPathLength + 1);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Takes one to three digits and nothing else, so an empty field, "-1" and " 8" give no value. The
// length test also keeps strtoul from overflowing: "007" gives 7, while "300" passes the digit
// test and then fails against the largest size.
std::optional<unsigned> SizeOf(HWND dialog, int id) {
  const std::string text = DialogText(dialog, id);
  if (text.empty() || text.size() > 3) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const unsigned n = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
  return n <= kLargestSize ? std::optional<unsigned>(n) : std::nullopt;
}

// The RTF-only boxes are usable, and keep their bits, only while RTF is chosen.
void EnableRtfRows(HWND dialog, std::uint32_t options) {
  const bool rtf = IsDlgButtonChecked(dialog, IDC_FORMAT_RTF) == BST_CHECKED;
  for (const OptionRow& row : kRows) {
    if (!(row.bit & fmt::kRtfOnlyBits)) continue;
    EnableWindow(GetDlgItem(dialog, row.control), rtf);
    bool on = (options & row.bit) != 0;
    if (row.bit == fmt::kNormalCharacters) on = !(options & fmt::kSmallCharacters);  // its absence counts
    // Without RTF the box is cleared as well as disabled, so a greyed box never shows a tick.
    CheckDlgButton(dialog, row.control, rtf && on ? BST_CHECKED : BST_UNCHECKED);
  }
}

void Show(HWND dialog, const analysis::FormatRequest& r) {
  for (const OptionRow& row : kRows) CheckDlgButton(dialog, row.control, (r.options & row.bit) ? BST_CHECKED : BST_UNCHECKED);
  // A request may carry neither bit of a pair. The missing vertical alignment then shows as
  // Kernighan-Ritchie, and the missing small size, below, as normal characters, so that the dialog
  // still displays a choice.
  if (!(r.options & fmt::kAlignBracesVertically)) CheckDlgButton(dialog, IDC_FORMAT_KERNIGHAN_RITCHIE, BST_CHECKED);
  if (!(r.options & fmt::kSmallCharacters)) CheckDlgButton(dialog, IDC_FORMAT_NORMAL, BST_CHECKED);
  const fmt::FormatSizes sizes = fmt::UnpackSizes(r.sizes);
  for (const SizeField& f : kSizeFields) SetDlgItemInt(dialog, f.control, sizes.*f.size, FALSE);
  // This must come last: it reads the RTF box that the first loop has set, and then redoes the
  // RTF-only boxes accordingly.
  EnableRtfRows(dialog, r.options);
}

// The bits the dialog shows; the others (those of the print commands) pass through it.
std::uint32_t ShownBits() {
  std::uint32_t bits = 0;
  for (const OptionRow& row : kRows) bits |= row.bit;
  return bits;
}

std::uint32_t CheckedBits(HWND dialog) {
  std::uint32_t bits = 0;
  for (const OptionRow& row : kRows)
    if (IsDlgButtonChecked(dialog, row.control) == BST_CHECKED) bits |= row.bit;
  // The RTF-only bits are dropped here too, so the result does not depend on the state of their
  // boxes.
  if (!(bits & fmt::kRtfOutput)) bits &= ~fmt::kRtfOnlyBits;
  return bits;
}

// False (and the focus on the field at fault) when OK must be refused.
bool Accept(HWND dialog, analysis::FormatRequest& r) {
  // Everything is gathered in local copies, and r is assigned only after the last check. A refusal
  // therefore leaves the request untouched and the dialog open with what the user typed.
  fmt::FormatSizes sizes;
  for (const SizeField& f : kSizeFields) {
    const auto n = SizeOf(dialog, f.control);
    // The right margin has a lower bound as well, while the other sizes may go down to 0. The
    // fields are tested in table order, so the focus goes to the first one at fault.
    if (!n || (f.control == IDC_FORMAT_MARGIN && *n < fmt::kMinimumRightMargin)) {
      MessageBeep(MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dialog, f.control));
      // Selects the whole field, so that typing replaces the refused value.
      SendDlgItemMessageA(dialog, f.control, EM_SETSEL, 0, -1);
      return false;
    }
    sizes.*f.size = *n;
  }
  analysis::FormatRequest next = r;
  next.input = DialogText(dialog, IDC_FORMAT_INPUT);
  next.output = DialogText(dialog, IDC_FORMAT_OUTPUT);
  // Bits with a box come from the dialog alone, so clearing a box clears its bit. Bits without one
  // are copied from the old request, since the dialog offers no way to see or change them.
  next.options = CheckedBits(dialog) | (r.options & ~ShownBits());
  next.sizes = fmt::PackSizes(sizes);
  if (next.input.empty()) {
    MessageBeep(MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, IDC_FORMAT_INPUT));
    return false;
  }
  // An empty string means no objection. The test runs on the completed candidate, after the sizes
  // and the input name have passed.
  if (const std::string refusal = analysis::CheckFormatOutput(next); !refusal.empty()) {
    ShowError(refusal);
    SetFocus(GetDlgItem(dialog, IDC_FORMAT_OUTPUT));
    return false;
  }
  // Without an output name the result goes to the editor, whether or not that box is ticked. The
  // bit is added after the check above, which therefore sees only the options as gathered from the
  // dialog.
  if (next.output.empty()) next.options |= fmt::kEditorOutput;
  r = std::move(next);
  return true;
}

INT_PTR CALLBACK FormatDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* r = reinterpret_cast<analysis::FormatRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      r = reinterpret_cast<analysis::FormatRequest*>(lp);
      SendDlgItemMessageA(dialog, IDC_FORMAT_INPUT, EM_LIMITTEXT, kPathLength, 0);
      SendDlgItemMessageA(dialog, IDC_FORMAT_OUTPUT, EM_LIMITTEXT, kPathLength, 0);
      SetDlgItemTextA(dialog, IDC_FORMAT_INPUT, r->input.c_str());
      SetDlgItemTextA(dialog, IDC_FORMAT_OUTPUT, r->output.c_str());
      Show(dialog, *r);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_FORMAT_RTF:
        case IDC_FORMAT_FILE:
        case IDC_FORMAT_PRINTER:
        // The RTF-only boxes are blank while RTF is off, so the ticked boxes alone would lose
        // their settings. Joining in the request's bits brings back those the request came with
        // once RTF is chosen.
        case IDC_FORMAT_EDITOR: EnableRtfRows(dialog, r->options | CheckedBits(dialog)); return TRUE;
        case IDC_FORMAT_DEFAULT: {
          // The defaults go into a copy and from there only into the controls, so Cancel still
          // discards them. Show does not touch the two file names, which stay as typed.
          analysis::FormatRequest defaults = *r;
          defaults.options = fmt::kDefaultOptions;
          defaults.sizes = fmt::kDefaultSizes;
          Show(dialog, defaults);
          return TRUE;
        }
        case IDOK:
          // A refused OK is still reported as handled, but the dialog stays open.
          if (Accept(dialog, *r)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: break;
      }
      break;
  }
  return FALSE;
}

}  // namespace

// True only after an accepted OK. On Cancel, or when the dialog cannot be created, the result is
// false and the request is unchanged.
bool AskFormatOptions(HINSTANCE instance, HWND owner, analysis::FormatRequest& request) {
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_FORMATTER), owner, GuardedDialogProc<FormatDialogProc>,
                         reinterpret_cast<LPARAM>(&request)) == IDOK;
}

}  // namespace vexal::win32
