// The comment regions of a document: one record per comment, in text order, built by the
// scanner's comment handler of the document's language and kept right through edits. Each end
// is an Anchor (the text model moves it with the text) plus the 1-based number of its line,
// kept by the DocumentObserver calls, so the view finds the comments of any row by binary search
// instead of walking the document.
//
// An edit that may change where comments are (one touching a comment or string delimiter, or
// a line holding a comment end) drops the regions and clears the document's "comment regions
// up to date" flag; the next Refresh builds them again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/text/document.h"
#include "editor/view/syntax_spans.h"

namespace vexal {

struct CommentRegionRecord {
  Anchor start;                    // the opener
  Anchor end;                      // the comment's last character
  std::uint32_t startNumber = 0;   // 1-based line numbers
  std::uint32_t endNumber = 0;
};

class CommentMap final : public DocumentAttachment, public DocumentObserver {
 public:
  explicit CommentMap(Document& doc);
  ~CommentMap() override;

  // The document's map (its comment-regions attachment), made on first use.
  static CommentMap& Of(Document& doc);

  // Builds the regions when they are out of date or the language changed; none without a
  // language. Returns true when they were rebuilt.
  bool Refresh(const LanguageDef* language);
  void Drop();  // out of date from now on

  std::size_t size() const { return count_; }
  const CommentRegionRecord& operator[](std::size_t i) const { return regions_[i]; }
  // Changes whenever the regions are rebuilt or dropped; unique across all maps.
  std::uint64_t version() const { return version_; }
  // Grows with every change of the document's text; unique across all maps.
  std::uint64_t editVersion() const { return editVersion_; }

  // Keeps a copy of a line's text (the dot line, which edits mostly touch), so that a later
  // removal from it is known and plain letters taken away need no rebuild.
  void Watch(const TextLine* line);

  // The first region touching line `number`, or size().
  std::size_t FirstTouching(std::uint32_t number) const;
  // The parts of line `number` (the node `line`) inside comments, as display columns. False
  // when a region's recorded line does not match the node (the map is then dropped).
  bool ColumnsOnLine(std::uint32_t number, const TextLine& line, std::uint32_t tabWidth,
                     std::vector<ColumnRange>& out);

  // DocumentObserver
  void OnLinesInserted(Document& doc, std::uint32_t first, std::uint32_t count) override;
  void OnLinesRemoved(Document& doc, std::uint32_t first, std::uint32_t count) override;
  void OnTextChanged(Document& doc, TextLine* line, std::uint32_t offset, std::uint32_t removed,
                     std::uint32_t inserted) override;
  void OnLineSplit(Document& doc, TextLine* head, TextLine* tail, std::uint32_t offset) override;
  void OnLinesJoined(Document& doc, TextLine* line, std::uint32_t joinOffset) override;
  void OnTextReplaced(Document& doc) override;
  void OnLineFreeing(Document& doc, TextLine* line) override;

 private:
  bool HasDelimiter(std::string_view text) const;
  bool HasEndpointOn(const TextLine* line) const;
  bool RunsToLineEnd(const CommentRegionRecord& r) const;
  void AdjustEnds(TextLine* line, std::uint32_t offset, std::uint32_t inserted);
  std::size_t FirstEndingFrom(std::uint32_t number) const;
  // f(record, its number on the line, whether the anchor is the end) for each region end on a line.
  template <typename F>
  void ForEachEndOn(const TextLine* line, F f);

  Document& doc_;
  const LanguageDef* language_ = nullptr;
  std::string delimiters_;
  std::unique_ptr<CommentRegionRecord[]> regions_;
  std::size_t count_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t editVersion_;
  std::uint32_t lastRemovedFirst_ = 0;
  bool continued_ = false;
  static constexpr std::uint32_t kWatchLimit = 4096;
  const TextLine* watched_ = nullptr;  // only compared; forgotten when lines change
  std::string watchedText_;  // a line comment runs over several lines (backslashes)
};

}  // namespace vexal
