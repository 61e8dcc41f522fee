// A reading position over a range of lines, with the C lexical steps the declaration readers
// share: blanks, numbers, words, string and character constants, and block comments that may
// run over several lines.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/language/line_source.h"

namespace vexal::analysis {

inline bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class LineCursor {
 public:
  LineCursor(const LineSource& src, std::int32_t first, std::int32_t last)
      : src_(src), line_(first), last_(std::min(last, src.LineCount() - 1)) {
    if (line_ <= last_) text_ = src_.Line(line_);
  }

  [[nodiscard]] bool Done() const { return line_ > last_; }
  [[nodiscard]] std::int32_t Line() const { return line_; }
  [[nodiscard]] std::string_view Text() const { return text_; }
  [[nodiscard]] std::size_t Pos() const { return pos_; }
  [[nodiscard]] bool LineEnd() const { return pos_ >= text_.size(); }
  [[nodiscard]] char At(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  void Advance(std::size_t n = 1) { pos_ = std::min(text_.size(), pos_ + n); }
  void EndLine() { pos_ = text_.size(); }
  // The next line, read from its first character that is not a blank or tab.
  bool NextLine() {
    if (++line_ > last_) return false;
    text_ = src_.Line(line_);
    pos_ = 0;
    SkipBlanks();
    return true;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // The first character at or after the position that is not a blank, a tab, or one of `also`.
  [[nodiscard]] char PeekPast(std::string_view also = {}) const {
    for (std::size_t k = pos_; k < text_.size(); ++k) {
      const char c = text_[k];
      if (c != ' ' && c != '\t' && also.find(c) == std::string_view::npos) return c;
    }
    return '\0';
  }
  [[nodiscard]] std::size_t PeekPastOffset(std::string_view also = {}) const {
    std::size_t k = pos_;
    while (k < text_.size() && (text_[k] == ' ' || text_[k] == '\t' || also.find(text_[k]) != std::string_view::npos)) ++k;
    return k;
  }
  std::string Word(std::size_t keep = std::string::npos) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, std::min(pos_ - start, keep)));
  }
  void SkipNumber() {
    if (At() == '0' && (At(1) == 'x' || At(1) == 'X')) {
      pos_ += 2;
      while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    } else {
      while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) ++pos_;
    }
    if (At() == 'l' || At() == 'L') ++pos_;
  }
  // A string or character constant at the position; a line ending in a backslash continues it.
  void SkipLiteral() {
    const char quote = At();
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size()) {
        if (text_.empty() || text_.back() != '\\' || !ContinueRaw()) return;
        continue;
      }
      const char c = text_[pos_++];
      if (c == '\\') {
        if (pos_ < text_.size()) ++pos_;
      } else if (c == quote) {
        return;
      }
    }
  }
  // What carries no declaration at the position: a number, a string or character constant, a
  // comment. Skips it and answers true, or answers false and stays.
  bool SkipInert() {
    const char c = At();
    if (std::isdigit(static_cast<unsigned char>(c))) {
      SkipNumber();
    } else if (c == '"' || c == '\'') {
      SkipLiteral();
    } else if (c == '/' && At(1) == '/') {
      EndLine();
    } else if (c == '/' && At(1) == '*') {
      SkipBlockComment();
    } else {
      return false;
    }
    return true;
  }
  // A block comment at the position ("/*"), over as many lines as it takes.
  void SkipBlockComment() {
    pos_ += 2;
    for (;;) {
      const std::size_t close = text_.find("*/", pos_);
      if (close != std::string_view::npos) {
        pos_ = close + 2;
        return;
      }
      if (!ContinueRaw()) return;
    }
  }

 private:
  bool ContinueRaw() {
    if (line_ >= last_) {
      pos_ = text_.size();
      return false;
    }
    text_ = src_.Line(++line_);
    pos_ = 0;
    return true;
  }

  const LineSource& src_;
  std::int32_t line_;
  std::int32_t last_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace vexal::analysis
