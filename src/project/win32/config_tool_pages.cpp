// The pages "Help", "Macros", "Language", "Workspace", "Utilities", "Small eiffel" and
// "Fortran": their controls and what they write into the live settings and the project.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "analysis/scanner/language_settings.h"
#include "editor/text/document.h"
#include "editor/text/editor.h"
#include "base/resource_ids.h"
#include "platform/prompt.h"
#include "project/config/config_controls.h"
#include "project/config/tool_pages.h"
#include "project/win32/config_page_support.h"
#include "project/win32/config_sheet.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/command_keys_win32.h"
#include "shell/win32/menus.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::project::win32 {
namespace {

using namespace config;

// Fills the controls of seven pages, reacts to their buttons and lists, and writes the answers
// into Settings() and the open project. The pages differ in when a change counts: macros and
// keywords are edited in a copy that apply writes back, colours show in the editor at once but can
// be undone from the session's starting set, and utilities and the editor font change the settings
// directly. Eiffel and Fortran share one template that maps check boxes to flag bits. An apply
// that alters project flags sets projectChanged, which is read after the sheet closes.
std::string& HelpCompiler() {
  static std::string program = kDefaultHelpCompiler;
  return program;
}

void FillList(HWND page, int control, const std::vector<std::string>& lines) {
  HWND list = GetDlgItem(page, control);
  // Emptying the list makes this a full refresh. It also drops the selection, so Selection gives a
  // negative value until a row is picked again.
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const auto& line : lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// The result is LB_ERR, which is -1, when no row is selected, so it has to be tested before use.
// The Macros and Utilities pages use the row number directly as a vector index, so their lists
// must keep the vector's order.
int Selection(HWND page, int control) {
  return static_cast<int>(SendDlgItemMessageA(page, control, LB_GETCURSEL, 0, 0));
}

std::optional<std::string> ChooseFile(HWND page, const char* filter, const char* title) {
  // The dialog reads this buffer as the initial file name, so it has to start with a null
  // character.
  char path[MAX_PATH + 1] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = page;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  // A cancelled dialog and a failed one both give no value, and the callers then leave their field
  // alone.
  if (!GetOpenFileNameA(&ofn)) return std::nullopt;
  return std::string(path);
}

// ---- Help
void HelpInit(HWND page, ConfigSession&) {
  SetField(page, IDC_HELP_FILE, Settings().paths.winHelpDataBase);
  SetField(page, IDC_HELP_COMPILER, HelpCompiler());
}

void HelpCommand(HWND page, ConfigSession&, int control, int code) {
  if (control != IDC_HELP_BROWSE || code != BN_CLICKED) return;
  // A filter list ends with two nulls: the one written in the literal and the terminator the
  // language adds after it.
  if (auto file = ChooseFile(page, "Help files\0*.hlp\0", "Open help file")) SetField(page, IDC_HELP_FILE, *file);
}

bool HelpApply(HWND page, ConfigSession&) {
  HelpAnswer a = AcceptHelpPage(FieldText(page, IDC_HELP_FILE), FieldText(page, IDC_HELP_COMPILER));
  if (!a.error.empty()) return Report(page, PageVerdict::Refuse(a.error, IDC_HELP_COMPILER));
  // Without a helpFile the stored path stays. The compiler name is dereferenced untested, so
  // AcceptHelpPage has to supply it whenever its error is empty. That name goes into a static
  // rather than into Settings().
  if (a.helpFile) Settings().paths.winHelpDataBase = *a.helpFile;
  HelpCompiler() = *a.helpCompiler;
  return true;
}

// ---- Macros
void ShowMacroList(HWND page, const ConfigSession& s) {
  std::vector<std::string> lines;
  for (const auto& m : s.macros) lines.push_back(MacroListText(m));
  FillList(page, IDC_MAC_LIST, lines);
}

void MacrosInit(HWND page, ConfigSession& s) {
  // Add and Erase work on this session copy, so cancelling the sheet needs no undo for macros.
  s.macros = Settings().macros;
  SendDlgItemMessageA(page, IDC_MAC_LETTER, EM_LIMITTEXT, 1, 0);
  ShowMacroList(page, s);
}

void MacrosCommand(HWND page, ConfigSession& s, int control, int code) {
  if (control == IDC_MAC_LETTER && code == EN_CHANGE) {
    const std::string letter = FieldText(page, IDC_MAC_LETTER);
    // Clearing the field below raises EN_CHANGE again, and this test ends that nested call.
    if (letter.empty()) return;
    if (!std::isalpha(static_cast<unsigned char>(letter[0]))) {
      MessageBeep(MB_OK);
      SetField(page, IDC_MAC_LETTER, "");
      return;
    }
    if (const MacroEntry* m = FindMacro(s.macros, letter[0])) SetField(page, IDC_MAC_TEXT, m->text);
    return;
  }
  if (code != BN_CLICKED && code != LBN_SELCHANGE) return;
  if (control == IDC_MAC_ADD) {
    const std::string letter = FieldText(page, IDC_MAC_LETTER);
    DWORD caret = 0;
    // With its second pointer left null, EM_GETSEL reports just the start of the selection, which
    // is the caret position when nothing is selected.
    SendDlgItemMessageA(page, IDC_MAC_TEXT, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    if (letter.empty() || !AddMacro(s.macros, letter[0], FieldText(page, IDC_MAC_TEXT), static_cast<std::int32_t>(caret))) {
      MessageBeep(MB_OK);
      return;
    }
    ShowMacroList(page, s);
  } else if (control == IDC_MAC_ERASE) {
    const int i = Selection(page, IDC_MAC_LIST);
    if (i < 0 || i >= static_cast<int>(s.macros.size())) return;
    s.macros.erase(s.macros.begin() + i);
    ShowMacroList(page, s);
  } else if (control == IDC_MAC_LIST && code == LBN_SELCHANGE) {
    const int i = Selection(page, IDC_MAC_LIST);
    if (i < 0 || i >= static_cast<int>(s.macros.size())) return;
    // Writing the letter raises EN_CHANGE, and that branch may put a text of its own into the
    // field. Setting the text second makes the selected row's text the one that stays.
    SetField(page, IDC_MAC_LETTER, s.macros[static_cast<std::size_t>(i)].code);
    SetField(page, IDC_MAC_TEXT, s.macros[static_cast<std::size_t>(i)].text);
  }
}

// A property sheet sends PSN_APPLY only to pages that were created, so MacrosInit has filled
// s.macros by now. Without that, this would replace the stored macros with an empty list.
bool MacrosApply(HWND, ConfigSession& s) {
  Settings().macros = s.macros;
  return true;
}

// ---- Language: the page edits the stored copy of the language table, applied when taken.
std::vector<LanguageSettings>& LanguageCopy() {
  // The static outlives the sheet, but LanguageInit overwrites it whenever the page is created, so
  // edits from a cancelled sheet do not come back.
  static std::vector<LanguageSettings> copy;
  return copy;
}

void ShowKeywords(HWND page) {
  const auto i = SendDlgItemMessageA(page, IDC_LANG_COMBO, CB_GETCURSEL, 0, 0);
  // The combo's row number indexes LanguageCopy(), so the combo must keep the order in which
  // LanguageInit added the names.
  if (i < 0 || static_cast<std::size_t>(i) >= LanguageCopy().size()) return;
  FillList(page, IDC_LANG_KEYWORDS, LanguageCopy()[static_cast<std::size_t>(i)].keywords);
}

void LanguageInit(HWND page, ConfigSession& s) {
  // The languages are collected in a scratch AppSettings, so opening the page leaves Settings() as
  // it was.
  AppSettings current;
  StoreLanguages(current);
  LanguageCopy() = current.languages;
  Editor& ed = TheEditor();
  // With no editor window there is no document to ask, and PreselectedLanguage gets an empty name.
  const std::string documentLanguage = ed.view().window ? ed.document().languageName : std::string();
  for (const auto& l : LanguageCopy()) SendDlgItemMessageA(page, IDC_LANG_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.name.c_str()));
  SendDlgItemMessageA(page, IDC_LANG_COMBO, CB_SETCURSEL, PreselectedLanguage(LanguageCopy(), documentLanguage), 0);
  ShowKeywords(page);
  // Without an open project the flags count as zero, so the three boxes appear unchecked, and the
  // loop below disables them.
  const std::int32_t flags = s.project && s.project->IsOpen() ? s.project->stored.state.projectFlags : 0;
  SetChecked(page, IDC_LANG_C, flags & kProjectC);
  SetChecked(page, IDC_LANG_FORTRAN, flags & kProjectFortran);
  SetChecked(page, IDC_LANG_EIFFEL, flags & kProjectEiffel);
  const bool project = s.project && s.project->IsOpen();
  for (int control : {IDC_LANG_C, IDC_LANG_FORTRAN, IDC_LANG_EIFFEL}) Enable(page, control, project);
}

void LanguageCommand(HWND page, ConfigSession&, int control, int code) {
  if (control == IDC_LANG_COMBO && code == CBN_SELCHANGE) {
    ShowKeywords(page);
    return;
  }
  if (code != BN_CLICKED) return;
  const auto i = SendDlgItemMessageA(page, IDC_LANG_COMBO, CB_GETCURSEL, 0, 0);
  if (i < 0 || static_cast<std::size_t>(i) >= LanguageCopy().size()) return;
  // A reference into the copy: the edits below land there directly, and the ShowKeywords at the
  // end displays them.
  auto& words = LanguageCopy()[static_cast<std::size_t>(i)].keywords;
  if (control == IDC_LANG_ADD) {
    if (!AddKeyword(words, FieldText(page, IDC_LANG_WORD))) MessageBeep(MB_OK);
    // The entry field is cleared even when the word was refused with a beep.
    SetField(page, IDC_LANG_WORD, "");
  } else if (control == IDC_LANG_ERASE) {
    char word[256] = {0};
    const int sel = Selection(page, IDC_LANG_KEYWORDS);
    if (sel < 0) return;
    SendDlgItemMessageA(page, IDC_LANG_KEYWORDS, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(word));
    // The word is removed by value rather than by row, so duplicates of it go together.
    words.erase(std::remove(words.begin(), words.end(), std::string(word)), words.end());
  }
  ShowKeywords(page);
}

bool LanguageApply(HWND page, ConfigSession& s) {
  Settings().languages = LanguageCopy();
  ApplyLanguageSettings(Languages(), Settings().languages);
  if (s.project && s.project->IsOpen()) {
    std::int32_t& flags = s.project->stored.state.projectFlags;
    const std::int32_t now =
        WithLanguageSupport(flags, Checked(page, IDC_LANG_C), Checked(page, IDC_LANG_FORTRAN), Checked(page, IDC_LANG_EIFFEL));
    // The mark is set only for a real difference, because the sheet's caller uses it in deciding
    // whether to ask about a new makefile. Accepting unchanged boxes leaves it as it was.
    if (now != flags) {
      flags = now;
      s.projectChanged = true;
    }
  }
  InvalidateCurrentView();
  return true;
}

// ---- Workspace
constexpr const char* kColourItems[] = {"Comments", "Keywords", "Text", "Background"};

// The item is a row of kColourItems, so both orders must agree: row 2, "Text", gives c.text. Row 3
// and values outside the list give the background. Callers write the chosen colour through the
// returned reference.
std::int32_t& ColourOf(WorkspaceColours& c, int item) {
  switch (item) {
    case 0: return c.comments;
    case 1: return c.keywords;
    case 2: return c.text;
    default: return c.background;
  }
}

void ApplyColours(const WorkspaceColours& c) {
  StoreColours(c, Settings().editor);
  // A COLORREF keeps its three colour bytes in the low 24 bits, and the mask drops the rest:
  // 0x01FF8000 becomes 0xFF8000.
  App().background = static_cast<std::uint32_t>(c.background) & 0xFFFFFF;
  App().foreground = static_cast<std::uint32_t>(c.text) & 0xFFFFFF;
  for (HWND child = GetWindow(App().mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    InvalidateRect(child, nullptr, TRUE);
}

void WorkspaceInit(HWND page, ConfigSession& s) {
  // Both sets start equal, so a cancel without a colour change has nothing to restore.
  s.startColours = s.colours = ColoursOf(Settings().editor);
  for (const char* item : kColourItems) SendDlgItemMessageA(page, IDC_WS_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendDlgItemMessageA(page, IDC_WS_ITEMS, LB_SETCURSEL, 0, 0);
}

void ChooseEditorFont(HWND page) {
  AppSettings& st = Settings();
  LOGFONTA lf{};
  lf.lfHeight = st.editor.fontHeight;
  lf.lfWeight = st.editor.fontStyle;
  lf.lfPitchAndFamily = static_cast<BYTE>(st.editor.fontFamily);
  lf.lfCharSet = ANSI_CHARSET;
  lstrcpynA(lf.lfFaceName, st.editor.fontName.c_str(), LF_FACESIZE);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = page;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
  if (!ChooseFontA(&cf)) return;
  // The font is created before any setting is touched, so a failure here leaves the settings and
  // the font in use matching each other.
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return;
  st.editor.fontName = lf.lfFaceName;
  st.editor.fontHeight = lf.lfHeight;
  st.editor.fontStyle = lf.lfWeight;
  st.editor.fontFamily = lf.lfPitchAndFamily;
  HFONT old = App().editorFont;
  App().editorFont = font;
  // The old font goes only after App() holds its replacement, so no later drawing picks up a
  // deleted handle. The stock font belongs to the system and is not deleted.
  if (old && old != GetStockObject(ANSI_FIXED_FONT)) DeleteObject(old);
  for (HWND child = GetWindow(App().mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The new font may have another character size, so the rows and columns are worked out again
    // before the repaint.
    ComputeRowsAndColumns(child);
    InvalidateRect(child, nullptr, TRUE);
  }
}

void WorkspaceCommand(HWND page, ConfigSession& s, int control, int code) {
  if (code != BN_CLICKED) return;
  if (control == IDC_WS_CHANGE_COLORS) {
    // With no row selected, Selection gives -1 and the maximum makes it 0, so the colour of
    // "Comments" is changed.
    const int item = std::max(0, Selection(page, IDC_WS_ITEMS));
    // Static, so the custom colours mixed in one dialog are still offered in the next one during
    // the same run.
    static COLORREF custom[16] = {0};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = page;
    cc.rgbResult = static_cast<COLORREF>(ColourOf(s.colours, item));
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return;
    ColourOf(s.colours, item) = static_cast<std::int32_t>(cc.rgbResult);
  } else if (control == IDC_WS_RESET_COLORS) {
    s.colours = kResetColours;
  } else if (control == IDC_WS_FONTS) {
    ChooseEditorFont(page);
  } else if (control == IDC_WS_KEYBOARD) {
    ShowKeyCustomization(page);
    return;
  } else {
    return;
  }
  // Colour changes, a reset and a visit to the font dialog all arrive here, so the editor windows
  // show the session's colours before the sheet is accepted. RestoreSheetColours takes them back
  // on a cancel. The example is redrawn too, as it uses both the colours and the editor font.
  ApplyColours(s.colours);
  InvalidateRect(GetDlgItem(page, IDC_WS_EXAMPLE), nullptr, TRUE);
}

// The example field: the three kinds of text in their colours on the background.
void WorkspaceDraw(HWND, ConfigSession& s, const DRAWITEMSTRUCT& item) {
  if (item.CtlID != IDC_WS_EXAMPLE) return;
  HBRUSH back = CreateSolidBrush(static_cast<COLORREF>(s.colours.background));
  FillRect(item.hDC, &item.rcItem, back);
  DeleteObject(back);
  SetBkMode(item.hDC, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(item.hDC, App().editorFont);
  const struct {
    const char* text;
    std::int32_t colour;
  } samples[] = {{"Normal text", s.colours.text}, {"Comment text", s.colours.comments}, {"Keywords", s.colours.keywords}};
  RECT r = item.rcItem;
  // The field is split into three equal rows with integer division: a height of 62 gives rows of
  // 20 and leaves 2 pixels at the bottom.
  const int step = (r.bottom - r.top) / 3;
  for (const auto& sample : samples) {
    SetTextColor(item.hDC, static_cast<COLORREF>(sample.colour));
    RECT line = r;
    line.left += 6;
    line.bottom = line.top + step;
    DrawTextA(item.hDC, sample.text, -1, &line, DT_SINGLELINE | DT_VCENTER);
    r.top += step;
  }
  // The editor font must not stay selected in this device context, since ChooseEditorFont may
  // delete it later.
  SelectObject(item.hDC, oldFont);
}

bool WorkspaceApply(HWND, ConfigSession& s) {
  ApplyColours(s.colours);
  // The accepted colours become the new starting set. If another page then refuses and the user
  // cancels, the restore goes back to these and not to the earlier ones.
  s.startColours = s.colours;
  return true;
}

// ---- Utilities
// The menu the tools are appended to: the popup holding "&Execute..." (the MDI system may put
// a maximised document's menu in front, so it is found by its contents).
HMENU UtilitiesMenu() {
  HMENU bar = App().mainMenu;
  // GetMenuState gives 0xFFFFFFFF when the popup has no such command. A null menu bar ends the
  // loop at once, and the caller gets null.
  for (int i = 0; bar && i < GetMenuItemCount(bar); ++i)
    if (HMENU sub = GetSubMenu(bar, i); sub && GetMenuState(sub, IDM_EXECUTE, MF_BYCOMMAND) != 0xFFFFFFFF) return sub;
  return nullptr;
}

void ShowUtilities(HWND page) {
  std::vector<std::string> names;
  for (const auto& t : Settings().utilities) names.push_back(t.nickname);
  FillList(page, IDC_UT_LIST, names);
}

void UtilitiesInit(HWND page, ConfigSession&) {
  SendDlgItemMessageA(page, IDC_UT_NAME, EM_LIMITTEXT, kMaxUtilityName, 0);
  SendDlgItemMessageA(page, IDC_UT_PROGRAM, EM_LIMITTEXT, kMaxUtilityProgram, 0);
  ShowUtilities(page);
}

void UtilitiesCommand(HWND page, ConfigSession&, int control, int code) {
  // This is the live list and not a copy, so Change and Delete take effect immediately and stay
  // after a cancel.
  auto& tools = Settings().utilities;
  if (control == IDC_UT_LIST && code == LBN_SELCHANGE) {
    const int i = Selection(page, IDC_UT_LIST);
    if (i < 0 || i >= static_cast<int>(tools.size())) return;
    const UtilityEntry& t = tools[static_cast<std::size_t>(i)];
    SetField(page, IDC_UT_NAME, t.nickname);
    SetField(page, IDC_UT_PROGRAM, t.program);
    SetField(page, IDC_UT_ARGUMENTS, t.arguments);
    SetField(page, IDC_UT_START_DIR, t.startDir);
    return;
  }
  if (code != BN_CLICKED) return;
  if (control == IDC_UT_BROWSE) {
    if (auto file = ChooseFile(page, "Programs\0*.exe\0", "Open executable")) SetField(page, IDC_UT_PROGRAM, *file);
    return;
  }
  UtilityAnswer a;
  if (control == IDC_UT_CHANGE) {
    a = ChangeOrAddUtility(tools, {FieldText(page, IDC_UT_NAME), FieldText(page, IDC_UT_PROGRAM),
                                   FieldText(page, IDC_UT_ARGUMENTS), FieldText(page, IDC_UT_START_DIR), 0});
  } else if (control == IDC_UT_DELETE) {
    a = DeleteUtility(tools, FieldText(page, IDC_UT_NAME));
  } else {
    return;
  }
  if (!a.error.empty()) {
    App().prompt->ShowError(a.error);
    return;
  }
  // A new tool has no menu item to patch yet, so it is appended here and the block below is
  // skipped.
  if (a.added) AppendUserTools();
  if (HMENU menu = UtilitiesMenu(); menu && !a.added) {
    for (const auto& t : tools)
      if (t.id == a.id) ModifyMenuA(menu, a.id, MF_BYCOMMAND | MF_STRING, a.id, t.nickname.c_str());
    // The tool's item is removed by its id. Once no tools remain, a separator left at the end goes
    // as well: with 9 items remaining, position 8 is tested and deleted only if it is a separator.
    if (a.removed) {
      DeleteMenu(menu, a.id, MF_BYCOMMAND);
      const int count = GetMenuItemCount(menu);
      if (tools.empty() && count > 0 && (GetMenuState(menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR))
        DeleteMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    }
  }
  DrawMenuBar(App().frame);
  output::ShowStatus(a.status);
  ShowUtilities(page);
}

// Nothing is left to take over, because UtilitiesCommand has already changed the settings and the
// menu.
bool UtilitiesApply(HWND, ConfigSession&) { return true; }

// ---- Bit pages
template <std::span<const FlagBox> (*Boxes)(), int First, std::int32_t ProjectState::*Field>
struct BitPage {
  // Control numbers must run on without gaps from First in the order of Boxes(): the third box is
  // control First + 2. With no open project all boxes are shown unchecked.
  static void Init(HWND page, ConfigSession& s) {
    const std::int32_t flags = s.project && s.project->IsOpen() ? s.project->stored.state.*Field : 0;
    int control = First;
    for (const auto& box : Boxes()) SetChecked(page, control++, (flags & box.bit) != 0);
  }
  static bool Apply(HWND page, ConfigSession& s) {
    // Without an open project there is nowhere to store the flags, and the page accepts so that it
    // does not hold the sheet open.
    if (!s.project || !s.project->IsOpen()) return true;
    std::int32_t flags = 0;
    int control = First;
    // The control number advances for unchecked boxes too, which keeps boxes and controls paired.
    // If the first three bits were 1, 2 and 4 and only the first and third boxes were checked,
    // flags would become 5.
    for (const auto& box : Boxes())
      if (Checked(page, control++)) flags |= box.bit;
    std::int32_t& stored = s.project->stored.state.*Field;
    if (flags != stored) {
      stored = flags;
      s.projectChanged = true;
    }
    return true;
  }
};

using EiffelPage = BitPage<EiffelFlagBoxes, IDC_EIF_FIRST, &ProjectState::eiffelFlags>;
using FortranPage = BitPage<FortranFlagBoxes, IDC_FOR_FIRST, &ProjectState::fortranFlags>;

}  // namespace

// The reference is to the static itself, so a caller that keeps it also sees a choice made later.
const std::string& HelpCompilerProgram() { return HelpCompiler(); }

void RestoreSheetColours(const ConfigSession& s) {
  // Equal sets skip the repaint of the editor windows. Otherwise the starting colours go back into
  // the settings and App() as well as onto the screen.
  if (!(s.colours == s.startColours)) ApplyColours(s.startColours);
}

// A const object at namespace scope is local to its source file by default; the extern
// declarations in the included header make these tables visible to HandlersFor. The order is init,
// apply, command, drawItem.
const PageHandlers kHelpHandlers{HelpInit, HelpApply, HelpCommand};
const PageHandlers kMacrosHandlers{MacrosInit, MacrosApply, MacrosCommand};
const PageHandlers kLanguageHandlers{LanguageInit, LanguageApply, LanguageCommand};
const PageHandlers kWorkspaceHandlers{WorkspaceInit, WorkspaceApply, WorkspaceCommand, WorkspaceDraw};
const PageHandlers kUtilitiesHandlers{UtilitiesInit, UtilitiesApply, UtilitiesCommand};
// The omitted command and drawItem stay null, and PageProcedure tests both before calling them.
const PageHandlers kEiffelHandlers{EiffelPage::Init, EiffelPage::Apply};
const PageHandlers kFortranHandlers{FortranPage::Init, FortranPage::Apply};

}  // namespace vexal::project::win32
