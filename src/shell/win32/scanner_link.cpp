/*
 * Holds the program's single language table and scanner and ties them to the settings and the
 * editor. The table is offered to the settings first, takes the stored languages back in
 * AttachScanner, and is copied out again for saving.
 */
#include "shell/win32/scanner_link.h"

#include <memory>

#include "analysis/scanner/language_settings.h"
#include "editor/input/bookmarks.h"
#include "editor/text/editor.h"
#include "platform/prompt.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"

namespace vexal {

LanguageList& Languages() {
  static LanguageList languages;
  return languages;
}

analysis::DocumentScanner& Scanner() {
  // Built on first use around the shared table, so later changes to the languages reach the same
  // object.
  static analysis::DocumentScanner scanner(Languages());
  return scanner;
}

void OfferBuiltInLanguages(AppSettings& settings) { settings.languages = LanguageSettingsOf(Languages()); }

void AttachScanner(Editor& editor, const AppSettings& settings) {
  ApplyLanguageSettings(Languages(), settings.languages);
  Scanner().showMessage = [](const std::string& text) { App().prompt->ShowInfo(text); };
  Scanner().InstallHooks(editor);
  // A file that is read gets its stored breakpoints on their lines.
  editor.hooks.afterRead = [scan = editor.hooks.afterRead](Document& doc) {
    // The hook found after InstallHooks is kept in the capture and runs first; replacing it
    // outright would lose it.
    if (scan) scan(doc);
    TheBreakpoints().AttachTo(doc);
  };
}

void StoreLanguages(AppSettings& settings) { settings.languages = LanguageSettingsOf(Languages()); }

}  // namespace vexal
