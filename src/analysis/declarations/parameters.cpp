// The parameters of a function head, the function itself first.
#include <algorithm>

#include "analysis/declarations/declarations.h"
#include "analysis/declarations/declarator_buffer.h"
#include "analysis/declarations/line_cursor.h"

namespace vexal::analysis {
namespace {

constexpr std::size_t kParameterListLimit = 500;

bool IsQualifier(std::string_view word) { return word == "const" || word == "volatile"; }

class ParametersReader {
 public:
  ParametersReader(const LineSource& src, const FunctionEntry& f, const std::function<void(const std::string&)>& error)
      : src_(src), f_(f), error_(error), cursor_(src, f.startLine, f.bodyLine) {
    SkipDirectiveLines();
    cursor_.SkipBlanks();
  }

  std::vector<Declarator> Run() {
    while (!cursor_.Done() && !stop_) {
      if (cursor_.LineEnd()) {
        cursor_.NextLine();
        SkipDirectiveLines();
        continue;
      }
      Step();
    }
    return Reordered();
  }

 private:
  void SkipDirectiveLines() {
    while (!cursor_.Done() && cursor_.At() == '#') cursor_.NextLine();
  }
  bool Complete() { return buffer_.Complete(found_, cursor_.Line()); }

  // A declaration of one word that cannot be completed is a name of an old-style head.
  void CompleteOrRecordName() {
    if (depth_ > 0 && buffer_.Size() == 1 && !found_.empty()) {
      oldStyle_ = true;
      names_.push_back(buffer_.Words()[0]);
      buffer_.Clear();
      return;
    }
    (void)Complete();
  }

  void Step() {
    const char c = cursor_.At();
    if (cursor_.SkipInert()) return;
    if (c == '{') {
      stop_ = true;
    } else if (c == '(') {
      OpenParenthesis();
    } else if (c == ')') {
      if (open_) CompleteOrRecordName();
      open_ = false;
      depth_ = std::max(0, depth_ - 1);
      cursor_.Advance();
    } else if (c == ',') {
      if (open_) CompleteOrRecordName();
      // Inside the parentheses each parameter has a type of its own.
      if (depth_ > 0) buffer_.Clear();
      cursor_.Advance();
    } else if (c == ';') {
      if (open_) (void)Complete();
      buffer_.Clear();
      open_ = false;
      cursor_.Advance();
    } else if (c == '*' || c == '[' || c == ']') {
      if (open_) buffer_.Push(std::string(1, c));
      cursor_.Advance();
    } else if (IsWordStart(c)) {
      Word();
    } else {
      cursor_.Advance();
    }
  }

  void OpenParenthesis() {
    cursor_.Advance();
    if (cursor_.PeekPast() != '*') {
      if (open_) (void)Complete();
      buffer_.Clear();
      ++depth_;
      return;
    }
    PointerToFunction();
  }

  void Fail() {
    if (error_)
      error_("Incorrect parameter declaration or declaration too complicated at function " + f_.name +
             "\nLine: " + std::string(cursor_.Text()));
    buffer_.Clear();
    open_ = false;
  }

  // "(*name)" and, when a list follows, the list as one word.
  void PointerToFunction() {
    cursor_.Advance(cursor_.PeekPastOffset() - cursor_.Pos() + 1);  // past the "*"
    cursor_.SkipBlanks();
    open_ = true;
    buffer_.Push("(*");
    if (!IsWordStart(cursor_.At())) return Fail();
    buffer_.Push(cursor_.Word());
    cursor_.SkipBlanks();
    if (cursor_.At() != ')') return Fail();
    buffer_.Push(")");
    cursor_.Advance();
    cursor_.SkipBlanks();
    if (cursor_.At() != '(') return;
    std::string list;
    int nesting = 0;
    for (;;) {
      if (cursor_.LineEnd()) {
        if (!cursor_.NextLine()) return Fail();
        list += ' ';
        continue;
      }
      const char c = cursor_.At();
      list += c;
      cursor_.Advance();
      if (c == '(') ++nesting;
      if (c == ')' && --nesting == 0) break;
      if (list.size() >= kParameterListLimit) return Fail();
    }
    buffer_.Push(std::move(list));
    (void)Complete();
    buffer_.Clear();
  }

  void Word() {
    std::string word = cursor_.Word();
    if (IsCKeyword(word)) {
      open_ = false;
      if (IsDeclarationKeyword(word, true) || IsQualifier(word)) {
        open_ = true;
        buffer_.Push(std::move(word));
      }
      return;
    }
    if (open_) {
      buffer_.Push(word);
    } else if (depth_ > 0) {
      // A bare name in the parentheses: a parameter of an old-style head, or the type of a
      // declaration that follows.
      open_ = true;
      buffer_.Clear();
      buffer_.Push(word);
    }
    AfterWord(word);
  }

  void AfterWord(const std::string& word) {
    const char next = cursor_.PeekPast("*");
    if (IsWordStart(next)) {
      if (!open_) {
        open_ = true;
        buffer_.Clear();
        buffer_.Push(word);
      }
    } else if (next == '(') {
      // "(*" opens like a name; any other "(" completes what is pending (the Step does it).
    } else if (next == ')' || next == ';' || next == ',' || next == '[' || next == ']') {
      // completed or kept by the Step that reads it
    } else if (next != '\0') {
      open_ = false;
    }
  }

  // An old-style head: the declarators in the order of the names in the parentheses.
  std::vector<Declarator> Reordered() {
    if (!oldStyle_ || names_.size() < 2) return std::move(found_);
    std::vector<Declarator> out;
    out.push_back(std::move(found_.front()));  // the function itself
    for (const auto& name : names_) {
      auto it = std::find_if(found_.begin() + 1, found_.end(), [&](const Declarator& d) { return d.name == name; });
      if (it != found_.end()) {
        out.push_back(*it);
      } else {
        Declarator d;
        d.name = name;
        d.words = {"int", name};
        d.line = f_.startLine;
        out.push_back(std::move(d));
      }
    }
    return out;
  }

  const LineSource& src_;
  const FunctionEntry& f_;
  const std::function<void(const std::string&)>& error_;
  LineCursor cursor_;
  DeclaratorBuffer buffer_;
  std::vector<Declarator> found_;
  std::vector<std::string> names_;
  bool open_ = false, oldStyle_ = false, stop_ = false;
  int depth_ = 0;
};

}  // namespace

std::vector<Declarator> FindParameters(const LineSource& src, const FunctionEntry& f,
                                       const std::function<void(const std::string&)>& error) {
  return ParametersReader(src, f, error).Run();
}

}  // namespace vexal::analysis
