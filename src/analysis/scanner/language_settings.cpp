// Between the settings store's language records and the language list.
#include "analysis/scanner/language_settings.h"

namespace vexal {

// Copies languages field by field between the stored LanguageSettings and the LanguageRecord that
// LanguageList takes and returns. A new field has to be added to both functions to survive loading
// and saving. The patterns change names on the way: startFunction becomes startPattern and
// endFunction becomes endPattern.
void ApplyLanguageSettings(LanguageList& list, const std::vector<LanguageSettings>& records) {
  for (const auto& s : records) {
    LanguageRecord r;
    r.name = s.name;
    r.extensions = s.extensions;
    r.startPattern = s.startFunction;
    r.endPattern = s.endFunction;
    r.commentChars = s.commentChars;
    r.stringChars = s.stringChars;
    r.icon = s.icon;
    r.flags = s.flags;
    r.code = s.code;
    r.keywords = s.keywords;
    list.Apply(r);
  }
}

std::vector<LanguageSettings> LanguageSettingsOf(const LanguageList& list) {
  std::vector<LanguageSettings> out;
  for (const auto& l : list.All()) {
    LanguageRecord r = list.ToRecord(*l);
    LanguageSettings s;
    s.name = r.name;
    s.extensions = r.extensions;
    s.startFunction = r.startPattern;
    s.endFunction = r.endPattern;
    s.commentChars = r.commentChars;
    s.stringChars = r.stringChars;
    s.icon = r.icon;
    s.flags = r.flags;
    s.code = r.code;
    s.keywords = r.keywords;
    // This mark is taken from the list's own language, not from the record.
    s.createdFromSettings = l->fromSettings;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace vexal
