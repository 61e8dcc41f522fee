// The comment handlers.
#include "editor/language/comment_regions.h"

#include <string>

#include "editor/language/c_lexical.h"
#include "editor/language/language.h"

namespace vexal::analysis {
namespace {

// Walks a source's lines once and returns the comments found, with one scanner for C and a
// table-driven one for the rest, chosen by the language's comment handler. Both keep an offset
// within the current line and one open comment that survives from line to line: an opener fills
// its start, the closer fills its end and appends it. Quoted text is passed over so that an opener
// inside it starts nothing. A comment without a closer is finished after the last line.
constexpr std::size_t npos = std::string_view::npos;

std::int32_t I(std::size_t v) { return static_cast<std::int32_t>(v); }

// The offset of a line's last character (0 for an empty line).
std::int32_t LastOffset(std::string_view line) { return line.empty() ? 0 : I(line.size() - 1); }

// A comment still open at the end of a text of `count` lines ends with the text.
void EndWithText(const LineSource& src, std::int32_t count, CommentRegion open, std::vector<CommentRegion>& regions) {
  // Needs at least one line, which both callers check: a count of 0 would ask for line -1.
  open.endLine = count - 1;
  open.endOffset = LastOffset(src.Line(count - 1));
  regions.push_back(open);
}

// Passes a quoted text starting at `q` within its line: a backslash escapes the next character.
std::size_t SkipQuoted(std::string_view line, std::size_t q) {
  const char quote = line[q];
  std::size_t i = q + 1;
  while (i < line.size()) {
    if (line[i] == '\\') {
      // The escaped character is stepped over unread, so an escaped quote does not close the text.
      // After a backslash at the very end, i passes the size and the loop stops.
      i += 2;
      continue;
    }
    if (line[i] == quote) return i + 1;
    ++i;
  }
  return line.size();
}

}  // namespace

std::vector<CommentRegion> BuildCCommentRegions(const LineSource& src) {
  std::vector<CommentRegion> regions;
  const std::int32_t count = src.LineCount();
  bool inBlock = false;
  CommentRegion open;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view line = src.Line(i);
    const std::size_t n = line.size();
    std::size_t p = inBlock ? 0 : SkipBlanks(line, 0);
    while (p < n) {
      if (inBlock) {
        std::size_t e = FindCommentEnd(line, p);
        if (e == npos) {
          p = n;
          break;
        }
        open.endLine = i;
        // e lies just past the closer, so the comment's last character is at e - 1 and scanning
        // resumes at e.
        open.endOffset = I(e - 1);
        regions.push_back(open);
        inBlock = false;
        p = e;
        continue;
      }
      // Only the characters that matter are looked at.
      while (p < n && line[p] != '/' && line[p] != '"' && line[p] != '\'') ++p;
      if (p >= n) break;
      const char c = line[p];
      if (c == '"' || c == '\'') {
        p = SkipQuoted(line, p);
        continue;
      }
      if (p + 1 < n && line[p + 1] == '*') {
        inBlock = true;
        open = {i, I(p), i, 0};
        p += 2;
        continue;
      }
      if (p + 1 < n && line[p + 1] == '/') {
        CommentRegion r{i, I(p), i, I(n - 1)};
        // A final backslash carries the comment on to the next line.
        while (r.endLine + 1 < count) {
          std::string_view cur = src.Line(r.endLine);
          if (cur.empty() || cur.back() != '\\') break;
          ++r.endLine;
          r.endOffset = LastOffset(src.Line(r.endLine));
        }
        regions.push_back(r);
        i = r.endLine;
        p = n;
        break;
      }
      ++p;
    }
  }
  if (inBlock && count > 0) EndWithText(src, count, open, regions);
  return regions;
}

std::vector<CommentRegion> BuildGenericCommentRegions(const LineSource& src, const LanguageDef& lang) {
  std::vector<CommentRegion> regions;
  const std::string& cc = lang.commentChars;
  if (cc.empty()) return regions;
  std::vector<std::pair<std::string, std::string>> pairs;  // opener, closer ("" : end of line)
  if (lang.flags & kLangLineComment) {
    pairs.push_back({cc, ""});
  } else if (cc == "{}(*)") {
    pairs.push_back({"{", "}"});
    pairs.push_back({"(*", "*)"});
  } else if (cc.size() == 1) {
    // A single "-" gives the opener "--", so one minus sign alone starts nothing.
    pairs.push_back({cc + cc, ""});
  } else {
    pairs.push_back({cc, ""});
  }
  const std::string& quotes = lang.stringChars;
  const std::int32_t count = src.LineCount();
  int inPair = -1;
  CommentRegion open;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view line = src.Line(i);
    std::size_t p = 0;
    while (p < line.size()) {
      if (inPair >= 0) {
        std::size_t e = line.find(pairs[inPair].second, p);
        if (e == npos) {
          p = line.size();
          break;
        }
        const std::size_t closer = pairs[inPair].second.size();
        open.endLine = i;
        // For "{ab}" at offset 0 the closer is found at 3 and has length 1: the region ends at 3
        // and scanning goes on at 4.
        open.endOffset = I(e + closer - 1);
        regions.push_back(open);
        inPair = -1;
        p = e + closer;
        continue;
      }
      // Tested before the openers, so a character that could start either begins a quoted text.
      // Inside an open comment this point is not reached, and quotes there mean nothing.
      if (quotes.find(line[p]) != npos) {
        p = SkipQuoted(line, p);
        continue;
      }
      int hit = -1;
      // The comparison is cut at the line's end, so a "(" in the last column does not match "(*".
      for (std::size_t k = 0; k < pairs.size() && hit < 0; ++k)
        if (line.compare(p, pairs[k].first.size(), pairs[k].first) == 0) hit = static_cast<int>(k);
      if (hit < 0) {
        ++p;
        continue;
      }
      if (pairs[hit].second.empty()) {
        regions.push_back({i, I(p), i, I(line.size() - 1)});
        break;
      }
      inPair = hit;
      open = {i, I(p), i, 0};
      p += pairs[hit].first.size();
    }
  }
  if (inPair >= 0 && count > 0) EndWithText(src, count, open, regions);
  return regions;
}

std::vector<CommentRegion> BuildCommentRegions(const LineSource& src, const LanguageDef& lang) {
  return lang.commentHandler == CommentHandler::C ? BuildCCommentRegions(src) : BuildGenericCommentRegions(src, lang);
}

}  // namespace vexal::analysis
