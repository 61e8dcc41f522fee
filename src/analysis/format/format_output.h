// Where the formatter's lines go: plain text, RTF (italic comments, bold keywords, page header,
// footer and line numbers) or text carrying the single-byte codes of the print renderer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vexal::analysis::format {

enum class OutputForm { Text, Rtf, Markup };

// The print renderer's codes, left in markup output.
inline constexpr char kMarkItalicOn = 1;
inline constexpr char kMarkItalicOff = 2;
inline constexpr char kMarkBoldOn = 3;
inline constexpr char kMarkBoldOff = 4;
inline constexpr char kMarkNumberStart = 5;
inline constexpr char kMarkNumberEnd = 6;
inline constexpr char kMarkNumberSecond = 7;

struct OutputStyle {
  OutputForm form = OutputForm::Text;
  unsigned fontSize = 24;  // half-points, RTF only
  bool lineNumbers = false;
  bool italicComments = false;
  bool boldKeywords = false;
};

class FormatOutput {
 public:
  explicit FormatOutput(const OutputStyle& style) : style_(style) {}

  void Prologue();
  void HeaderAndFooter(std::string_view inputName, bool header, bool footer);
  // The page break that ends a continued run, or the closing brace.
  void FinishRtf(bool continued);

  void LineNumber(std::uint32_t inputLine);  // written before each line when numbers are on
  void Text(std::string_view text);          // code or any plain text
  void Keyword(std::string_view word);       // bold when asked
  void Comment(std::string_view text);       // italic when asked; no line ends inside
  void CommentTab();                         // the tab before a comment (RTF and markup)
  void EndLine(bool formFeed = false);

  [[nodiscard]] const std::string& text() const { return out_; }
  [[nodiscard]] std::string Take() { return std::move(out_); }
  [[nodiscard]] bool Decorated() const { return style_.form != OutputForm::Text; }

 private:
  void Mapped(std::string_view text);
  const OutputStyle style_;
  std::string out_;
};

}  // namespace vexal::analysis::format
