// The languages as the settings store keeps them: applying the stored records to the language
// list at start-up and turning the list back into records for saving.
#pragma once
#include <vector>

#include "editor/language/language.h"
#include "editor/language/language_record.h"

namespace vexal {

// In stored order: each record updates the language of its name or is added at the head of
// the list (with the generic handlers and the pattern recogniser).
void ApplyLanguageSettings(LanguageList& list, const std::vector<LanguageSettings>& records);
// The list in its order, for saving.
std::vector<LanguageSettings> LanguageSettingsOf(const LanguageList& list);

}  // namespace vexal
