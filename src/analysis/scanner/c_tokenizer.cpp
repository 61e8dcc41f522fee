// The C token reader.
#include "analysis/scanner/c_tokenizer.h"

#include "editor/language/c_lexical.h"

namespace vexal::analysis {

// Turns a range of lines into tokens on demand, one per call to Next. The current line, the offset
// in it and the open comment or string state live in members, so each call resumes where the last
// one stopped. Reading starts as plain code, so the first line must not lie inside a comment or
// string. A negative last line means the end of the source, and a larger one is clamped to it.
CTokenizer::CTokenizer(const LineSource& src, std::int32_t firstLine, std::int32_t lastLine)
    : src_(src), line_(firstLine), last_(lastLine < 0 ? src.LineCount() - 1 : lastLine) {
  if (last_ >= src.LineCount()) last_ = src.LineCount() - 1;
}

CToken CTokenizer::Next() {
  constexpr std::size_t npos = std::string_view::npos;
  for (;;) {
    if (!haveLine_) {
      if (line_ > last_) return {};
      text_ = src_.Line(line_);
      off_ = 0;
      haveLine_ = true;
      // The rest of a continued string yields no token of its own; its String token held just the
      // part on the opening line.
      if (inString_) {
        bool closed, cont;
        off_ = SkipStringBody(text_, 0, closed, cont);
        inString_ = cont;
      } else if (!inComment_) {
        std::size_t hash;
        if (IsPreprocessorLine(text_, &hash)) {
          CToken t{CToken::Directive, text_, line_, static_cast<std::int32_t>(hash)};
          // A comment opened on the directive may run on past it, so inComment_ is carried into
          // the following line.
          line_ = SkipPreprocessor(src_, line_, inComment_);
          haveLine_ = false;
          return t;
        }
      }
    }
    const std::size_t n = text_.size();
    while (off_ < n) {
      if (inComment_) {
        off_ = PassComment(text_, off_, inComment_);
        continue;
      }
      const std::size_t start = off_;
      const char c = text_[off_];
      if (IsBlank(c)) {
        ++off_;
        continue;
      }
      if (c == '/' && off_ + 1 < n && text_[off_ + 1] == '*') {
        inComment_ = true;
        off_ += 2;
        continue;
      }
      if (c == '/' && off_ + 1 < n && text_[off_ + 1] == '/') {
        off_ = n;
        break;
      }
      if (c == '"') {
        bool closed, cont;
        off_ = SkipStringBody(text_, off_ + 1, closed, cont);
        inString_ = cont;
        return {CToken::String, text_.substr(start, off_ - start), line_, static_cast<std::int32_t>(start)};
      }
      if (c == '\'') {
        std::size_t e = SkipCharConstant(text_, off_, true);
        // With no closing quote the token is the quote alone, and reading goes on right behind it.
        off_ = e == npos ? off_ + 1 : e;
        return {CToken::Char, text_.substr(start, off_ - start), line_, static_cast<std::int32_t>(start)};
      }
      if (IsIdentChar(c)) {
        while (off_ < n && IsIdentChar(text_[off_])) ++off_;
        if (punctOnly) continue;
        return {CToken::Ident, text_.substr(start, off_ - start), line_, static_cast<std::int32_t>(start)};
      }
      ++off_;
      return {CToken::Punct, text_.substr(start, 1), line_, static_cast<std::int32_t>(start)};
    }
    haveLine_ = false;
    ++line_;
  }
}

}  // namespace vexal::analysis
