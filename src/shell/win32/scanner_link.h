// The source scanner as the running program uses it: the language table (built in, then the
// user's from the settings), the function index and the syntax check hooked into the editor.
#pragma once
#include "analysis/scanner/document_scanner.h"
#include "shell/settings/settings_records.h"

namespace vexal {

// Before the settings are read: the built-in languages, so the store can merge the user's.
void OfferBuiltInLanguages(AppSettings& settings);
// After: the stored languages applied, the scanner hooked into the editor.
void AttachScanner(Editor& editor, const AppSettings& settings);
// Before saving: the language table as the store keeps it.
void StoreLanguages(AppSettings& settings);

analysis::DocumentScanner& Scanner();
LanguageList& Languages();

}  // namespace vexal
