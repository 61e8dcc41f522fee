// Comment regions: one per comment of a document, in text order, for the painter and for the
// scanner's users. Built by the language's comment handler.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/language/line_source.h"

namespace vexal {
struct LanguageDef;
}

namespace vexal::analysis {

struct CommentRegion {
  std::int32_t startLine = 0, startOffset = 0;  // 0-based line, offset of the opener
  std::int32_t endLine = 0, endOffset = 0;      // offset of the comment's last character
};

// C: "/*" to the next "*/" across lines (a comment open at the end ends at the last line's
// last character), "//" to the end of its line and over following lines while a line ends
// with a backslash. Strings and character constants are passed over within their line.
std::vector<CommentRegion> BuildCCommentRegions(const LineSource& src);

// Other languages, from their comment opener: with line-comment languages (flag 2) the opener
// runs to the end of the line; "{}(*)" names the pairs { } and (* *); a single character
// otherwise opens a comment when doubled ("--"), to the end of the line.
std::vector<CommentRegion> BuildGenericCommentRegions(const LineSource& src, const LanguageDef& lang);

std::vector<CommentRegion> BuildCommentRegions(const LineSource& src, const LanguageDef& lang);

}  // namespace vexal::analysis
