// The history of one function across the revisions of its file ("Function history..."):
// the revisions from the chosen one onwards (and the working file, "new") are rebuilt in
// turn, the function's text is taken from each by the source scanner, and each text is
// compared with the next, ignoring blanks. Each pair that differs is one entry.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cms/archive/archive.h"
#include "cms/ops/cms_session.h"
#include "utils/compare/diff_engine.h"

namespace vexal {
class LanguageList;
}

namespace vexal::cms {

inline constexpr const char* kWorkingRevision = "new";

struct FunctionVersion {
  std::string revision;  // or "new" for the working file
  std::string text;      // the function's lines; empty when the function is not in that revision
  bool present = false;
};

struct FunctionChange {
  FunctionVersion before, after;
  compare::DiffResult result;  // of the lines of before.text against those of after.text
};

struct FunctionHistory {
  bool ok = false;
  std::string error;
  std::vector<FunctionVersion> versions;  // in the order compared
  std::vector<FunctionChange> changes;
  std::string Unchanged(const std::string& function) const { return "Function " + function + " hasn't changed"; }
};

// The revisions from `from` onwards along its line (the trunk up to the head, or its branch up
// to the tip), oldest first. An empty `from` starts at the oldest trunk revision.
std::vector<std::string> RevisionsOnwards(const CmsArchive& archive, const std::string& from);

// The text of `function` in `text`, the source being named `module` (its language is chosen by
// the extension); nullopt when the function is not found.
std::optional<std::string> ExtractFunction(const std::string& text, const std::string& module,
                                           const std::string& function, const LanguageList& languages);

// `working` is the working file's stored text, or nullopt to leave it out. `progress` receives
// "Get all revisions" and "Diff: %s %s".
FunctionHistory TraceFunction(const CmsArchive& archive, const std::string& module, const std::string& function,
                              const std::string& from, const std::optional<std::string>& working,
                              const LanguageList& languages,
                              const std::function<void(const std::string&)>& progress = {});

// The same on the CMS file of `file` in the session's CMS folder, the working file included.
FunctionHistory TraceFunctionOfFile(CmsSession& session, const std::string& file, const std::string& function,
                                    const std::string& from, const LanguageList& languages);

}  // namespace vexal::cms
