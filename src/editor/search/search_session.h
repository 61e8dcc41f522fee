// The search state of the running program and the editor-level operations on it: find in the
// current view (the match becomes the selection: mark at its start, dot at its end), find
// across the document windows, and replace-all in one view as one undo group.
//
// The search text and the replacement take any length. The compiled expression is cached and
// compiled again only when the text or the case option changes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/regex/regex.h"
#include "editor/search/document_search.h"
#include "editor/search/find_flags.h"
#include "editor/text/anchor.h"

namespace vexal {
class Editor;
class EditView;
class UndoLog;
}  // namespace vexal

namespace vexal::search {

inline constexpr std::size_t kHistoryLength = 16;

enum class FindResult { Found, NotFound, Malformed, Empty };

// The answer to "Replace?" for one match.
enum class Confirmation { Yes, No, All, Cancel };

struct ReplaceOutcome {
  std::uint32_t count = 0;
  bool cancelled = false;
  bool malformed = false;  // the expression did not compile (error() says why)
};

class SearchSession {
 public:
  std::string text;
  std::string replacement;
  std::uint16_t flags = kDefaultFindFlags;
  std::vector<std::string> history;              // earlier search texts, newest first
  std::vector<std::string> replacementHistory;   // earlier replacements, newest first
  std::string functionName;                      // the function of a search "By function"
  std::uint32_t lastCount = 0;                   // of the last replace-all
  std::optional<FoundText> lastMatch;

  // Puts the current texts at the head of their histories.
  void RememberTexts();
  // The compile error of the last failed expression.
  const std::string& error() const { return error_; }
  // The matcher for the current text and flags; null (with error()) for a malformed expression.
  const LineMatcher* Matcher();

  // One search in the current view from its dot (backwards: from the start of the selection).
  FindResult FindInView(Editor& ed, bool backwards, SearchScope scope = {});
  // One search over the views in `order` (the current view first, then the other windows in
  // their order): the current view from its dot, each other view whole, then the current view
  // again from its top up to where the search began. The view found becomes current.
  FindResult FindAcrossViews(Editor& ed, const std::vector<EditView*>& order, bool backwards);

  // Replace-all in the current view. From the dot, to the document's end (with Wrap: on from
  // the top up to the dot); with `wholeDocument` (all windows) from the first line. `ask` is
  // called for each match while confirmation is on (the match is the selection then).
  // All replacements go into the undo log as one record.
  ReplaceOutcome ReplaceAllInView(Editor& ed, UndoLog& log, bool wholeDocument, SearchScope scope,
                                  const std::function<Confirmation(EditView&)>& ask);

 private:
  void SelectMatch(Editor& ed, const FoundText& found);
  regex::Regex regex_;
  std::string compiledText_;
  bool compiledIgnoreCase_ = false;
  bool compiled_ = false;
  std::optional<LineMatcher> matcher_;
  std::string matcherText_;
  std::uint16_t matcherFlags_ = 0;
  std::string error_;
};

// The program's search state.
SearchSession& TheSearch();

}  // namespace vexal::search
