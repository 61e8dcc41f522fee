// The command-key table of the running program, menu key texts and the customization dialog.
#include "shell/win32/command_keys_win32.h"

#include <string>

#include "platform/prompt.h"
#include "base/resource_ids.h"
#include "shell/commands/command_keys.h"
#include "shell/commands/key_customization.h"
#include "base/message_table.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell_settings.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

// Finds the item by its command id, in submenus as well. A missing item and an item without text
// both give an empty string, which SetKeyTextFrom takes as nothing to label. Text beyond 255
// characters is cut off.
std::string MenuText(HMENU menu, int command) {
  char text[256] = {0};
  if (GetMenuStringA(menu, static_cast<UINT>(command), text, sizeof text, MF_BYCOMMAND) <= 0) return {};
  return text;
}

// MIIM_STRING alone replaces just the string, so the item keeps its id, state and check mark. The
// cast is needed because the field is not const, though setting only reads from it.
void SetMenuText(HMENU menu, int command, const std::string& text) {
  MENUITEMINFOA mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_STRING;
  mi.dwTypeData = const_cast<char*>(text.c_str());
  SetMenuItemInfoA(menu, static_cast<UINT>(command), FALSE, &mi);
}

// The table is a parameter so that the dialog can label its own menu from the model while
// SetMenuKeyText uses the live table. A command without an entry, or an item without text, is left
// alone, and the menu is written only when the text differs.
void SetKeyTextFrom(HMENU menu, int command, const std::vector<CommandKeyEntry>& table) {
  const int index = FirstEntryOf(table, command);
  if (index < 0) return;
  const std::string old = MenuText(menu, command);
  if (old.empty()) return;
  const std::string text = MenuTextWithKeys(old, table, command);
  if (text != old) SetMenuText(menu, command, text);
}

}  // namespace

namespace {
// The built-in table is in place before the settings are loaded, so that the store restores
// the user's bindings into it (and a run that never touches a key still saves them back).
const bool tableBuilt = [] {
  // The returned value serves only to give a constant to initialise, which makes this assignment
  // run during static initialisation.
  Settings().commandKeys = MakeCommandKeyTable();
  return true;
}();
// Set once the restored entries have been shown in the main menu; it stays false as long as there
// is no main menu.
bool restoredTextsShown = false;
}  // namespace

// Returns the table inside the settings themselves, so a change made through the reference is a
// change to the settings. A table of the wrong size is replaced by the built-in one, which keeps
// indexes below kCommandKeyCount valid for callers.
std::vector<CommandKeyEntry>& CommandKeys() {
  std::vector<CommandKeyEntry>& table = Settings().commandKeys;
  if (table.size() != static_cast<std::size_t>(kCommandKeyCount)) table = MakeCommandKeyTable();
  if (!restoredTextsShown && App().mainMenu) {
    // Must be set before the loop: SetMenuKeyText calls CommandKeys again, and with the flag still
    // false that call would start the loop anew without end.
    restoredTextsShown = true;
    for (int index : Settings().restoredKeyEntries)
      if (index >= 0 && index < kCommandKeyCount) SetMenuKeyText(App().mainMenu, table[static_cast<std::size_t>(index)].command);
  }
  return table;
}

void SetMenuKeyText(HMENU menu, int command) { SetKeyTextFrom(menu, command, CommandKeys()); }

// Entries with key 0 are skipped, so their items keep the text they have.
void SetAllMenuKeyTexts(HMENU menu) {
  for (const CommandKeyEntry& e : CommandKeys())
    if (e.key != 0) SetMenuKeyText(menu, e.command);
}

namespace {

// Lives on the stack of ShowKeyCustomization; the dialog holds only a pointer to it in DWLP_USER.
struct KeyDialogState {
  KeyCustomization model;
};

// Bindings are edited through the model and shown in the dialog's own menu. Only OK passes the
// live table on and relabels the main menu; Cancel just closes. The state is null until
// WM_INITDIALOG stores it, so earlier messages such as WM_SETFONT must not use it; they take the
// default branch.
INT_PTR CALLBACK KeyDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<KeyDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      // The pointer read at the top was fetched before the store, so it is still null here and has
      // to be set by hand.
      state = reinterpret_cast<KeyDialogState*>(lp);
      if (HMENU menu = GetMenu(dialog)) {
        for (const CommandKeyEntry& e : state->model.table())
          if (e.key != 0) SetKeyTextFrom(menu, e.command, state->model.table());
        EnableMenuItem(menu, IDM_EDIT_UNDO, MF_BYCOMMAND | MF_GRAYED);
      }
      HWND names = GetDlgItem(dialog, IDC_KEYS_NAMES);
      // Sixteen names from the message table, then F1 to F12. A pick is read back as text, so its
      // position in the list carries no meaning.
      for (int n = 291; n <= 306; ++n) SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetMessageText(n).c_str()));
      for (int f = 1; f <= 12; ++f)
        SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("F" + std::to_string(f)).c_str()));
      // 69 characters and the terminator fill exactly the 70 that the reads of this field allow.
      SendDlgItemMessageA(dialog, IDC_KEYS_KEY, EM_LIMITTEXT, 69, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id == IDOK) {
        std::vector<CommandKeyEntry>& live = CommandKeys();
        // Validate returns indexes into the live table; the items of those entries get new texts,
        // and the bar is then redrawn once for all of them.
        for (int index : state->model.Validate(live)) SetMenuKeyText(App().mainMenu, live[static_cast<std::size_t>(index)].command);
        DrawMenuBar(App().frame);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (id == IDC_KEYS_NAMES && HIWORD(wp) == CBN_SELCHANGE) {
        char name[64] = {0};
        HWND combo = GetDlgItem(dialog, IDC_KEYS_NAMES);
        const LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        // CB_GETLBTEXT takes no buffer size, so the length is checked first: under 60 characters
        // fits `name` with its terminator. Without a selection the index is negative.
        if (sel >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0) < 60) {
          SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(name));
          char typed[80] = {0};
          GetDlgItemTextA(dialog, IDC_KEYS_KEY, typed, 70);
          std::string text = typed;
          // With "Ctrl" in the field, picking F5 gives "Ctrl+F5"; "Ctrl+" gets no second plus, and
          // an empty field gives just "F5".
          if (!text.empty() && text.back() != '+') text += "+";
          SetDlgItemTextA(dialog, IDC_KEYS_KEY, (text + name).c_str());
        }
        return TRUE;
      }
      if (id == IDC_KEYS_CHANGE) {
        char typed[80] = {0};
        GetDlgItemTextA(dialog, IDC_KEYS_KEY, typed, 70);
        // The chosen index is used below to index the table, so a negative one must end here.
        if (state->model.chosenIndex() < 0) {
          App().prompt->ShowError("Choose a command in the menu first");
          return TRUE;
        }
        // The answer has three forms: no request when the text is not a key, a refusal to show, or
        // a question for the user. Only Yes to the question leads on to Apply.
        auto request = state->model.Change(typed);
        if (!request) {
          App().prompt->ShowError(std::string(typed) + " is not a key");
          return TRUE;
        }
        if (request->refusal) {
          App().prompt->ShowError(*request->refusal);
          // The old binding stays; the typed key is selected for another try.
          HWND key = GetDlgItem(dialog, IDC_KEYS_KEY);
          SetFocus(key);
          SendMessageA(key, EM_SETSEL, 0, -1);
          return TRUE;
        }
        if (App().prompt->Ask(request->question, Buttons::YesNo) != Answer::Yes) return TRUE;
        state->model.Apply(request->key);
        const CommandKeyEntry& e = state->model.table()[static_cast<std::size_t>(state->model.chosenIndex())];
        if (HMENU menu = GetMenu(dialog)) SetKeyTextFrom(menu, e.command, state->model.table());
        SetDlgItemTextA(dialog, IDC_KEYS_KEY, state->model.keyText().c_str());
        return TRUE;
      }
      // A zero high word and a zero lParam tell a menu choice from a control's notification, which
      // carries the control's window handle.
      if (HIWORD(wp) == 0 && lp == 0 && id >= 100) {
        // A command chosen from the dialog's copy of the main menu.
        HMENU menu = GetMenu(dialog);
        const std::string text = MenuText(menu, id);
        // When the model does not take the command, both fields are emptied so that they do not go
        // on showing the one chosen before.
        if (!state->model.Choose(id, text)) {
          SetDlgItemTextA(dialog, IDC_KEYS_COMMAND, "");
          SetDlgItemTextA(dialog, IDC_KEYS_KEY, "");
          return TRUE;
        }
        SetDlgItemTextA(dialog, IDC_KEYS_COMMAND, state->model.commandText().c_str());
        SetDlgItemTextA(dialog, IDC_KEYS_KEY, state->model.keyText().c_str());
        HWND key = GetDlgItem(dialog, IDC_KEYS_KEY);
        SetFocus(key);
        SendMessageA(key, EM_SETSEL, 0, -1);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

// The dialog is modal, so this call returns only after it has closed, and the local state outlives
// every use of the pointer passed to it.
void ShowKeyCustomization(HWND owner) {
  KeyDialogState state{KeyCustomization(CommandKeys())};
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_CUSTOMIZE_KEYS), owner, win32::GuardedDialogProc<KeyDialogProc>,
                  reinterpret_cast<LPARAM>(&state));
}

}  // namespace vexal
