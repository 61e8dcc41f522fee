// The locals of a function body.
#include <algorithm>

#include "analysis/declarations/declarations.h"
#include "analysis/declarations/declarator_buffer.h"
#include "analysis/declarations/line_cursor.h"
#include "editor/language/c_lexical.h"

namespace vexal::analysis {
namespace {

// Type qualifiers belong to the declaration they stand in: they keep it open (and a
// prototype keeps them).
bool IsQualifier(std::string_view word) { return word == "const" || word == "volatile"; }

// Reads a function body in one forward pass, collecting declarations and counting uses. While
// open_ is set, words, stars and brackets go to buffer_; while it is clear, a word is looked up
// among the names already in found_. In `int a = b, c;` the keyword opens, a completes before the
// "=", b is looked up as a use, the comma reopens and c completes.
class LocalsReader {
 public:
  // The cursor's last line is inclusive, hence the - 1: the line at endLine is left out, and a
  // function without an end is read for bodyLine alone.
  LocalsReader(const LineSource& src, const FunctionEntry& f)
      : cursor_(src, f.bodyLine, (f.HasEnd() ? f.endLine : f.bodyLine + 1) - 1) {
    cursor_.SkipBlanks();
  }

  std::vector<Declarator> Run() {
    while (!cursor_.Done()) {
      if (cursor_.LineEnd()) {
        cursor_.NextLine();
        continue;
      }
      Step();
    }
    return std::move(found_);
  }

 private:
  void Complete() { (void)buffer_.Complete(found_, cursor_.Line()); }

  void Step() {
    const char c = cursor_.At();
    if (cursor_.SkipInert()) {
      previous_ = c;
      return;
    }
    if (c == ';' || c == '=') {
      if (open_) Complete();
      // After "=" the buffer is kept, since a comma may bring another name for the same
      // declaration.
      if (c == ';') buffer_.Clear();
      init_ = c == '=';  // an initialiser runs to the next "," or ";"
      open_ = false;
      cursor_.Advance();
    } else if (c == '#') {
      open_ = false;
      cursor_.EndLine();
    } else if (c == '(') {
      if (!init_) open_ = false;
      cursor_.Advance();
    } else if (c == ',') {
      if (init_) {
        open_ = true;
        init_ = false;
      }
      cursor_.Advance();
    } else if (c == '*' || c == '[' || c == ']') {
      Bracket(c);
    } else if (IsWordStart(c)) {
      Word();
    } else {
      cursor_.Advance();
    }
    previous_ = c;
  }

  // Step skips numbers before they can be pushed, so `int a[2][3];` adds "[", "]", "[", "]" and
  // completes at the second "]".
  void Bracket(char c) {
    cursor_.Advance();
    if (!open_) return;
    buffer_.Push(std::string(1, c));
    // An array of arrays completes at its last bracket.
    if (c != ']' || cursor_.At() == '[') return;
    Complete();
    if (cursor_.At() == ';') {
      buffer_.Clear();
      open_ = false;
    }
  }

  void Word() {
    const bool member = previous_ == '.' || previous_ == '>';
    const std::size_t start = cursor_.Pos();
    std::string word = cursor_.Word();
    previous_ = 'a';
    if (IsCKeyword(word)) {
      const bool opens = IsDeclarationKeyword(word, false) || IsQualifier(word);
      open_ = false;
      // A type followed by nothing but stars and ")" is a cast or a sizeof operand, as in `(char
      // *)p`, and must not open a declaration.
      if (opens && cursor_.PeekPast("*") != ')') {
        open_ = true;
        buffer_.Push(std::move(word));
      }
      return;
    }
    if (open_) {
      buffer_.Push(word);
    } else if (!member) {
      // There is no break, so each entry of that name gets the use; a name met before its
      // declaration is not counted.
      for (auto& d : found_)
        if (d.name == word) {
          d.flags |= kDeclaratorUsed;
          ++d.uses;
        }
    }
    AfterWord(word, start);
  }

  void AfterWord(const std::string& word, std::size_t start) {
    const char next = cursor_.PeekPast("*");
    if (IsWordStart(next)) {
      // Two words in a row, as in `size_t n`, reveal a type name that is no keyword.
      if (!open_ && HeadUpTo(start)) {
        open_ = true;
        buffer_.Clear();
        buffer_.Push(word);
      }
    } else if (next == ';' || next == '=') {
      if (open_) {
        Complete();
        if (next == ';') buffer_.Clear();
        if (next == '=') init_ = true;
      }
      open_ = false;
    } else if (next == ',') {
      if (open_) Complete();
    } else if (next != '[' && next != ']') {
      // Anything else, such as "(" or the end of the line, drops the pending words, so `int f(`
      // yields no local.
      if (open_) buffer_.Clear();
      open_ = false;
    }
  }

  // Whether everything before `end` on the line could stand in a function head.
  bool HeadUpTo(std::size_t end) const {
    const std::string_view text = cursor_.Text();
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), IsHeadChar);
  }

  LineCursor cursor_;
  DeclaratorBuffer buffer_;
  std::vector<Declarator> found_;
  bool open_ = false, init_ = false;
  char previous_ = 0;
};

}  // namespace

std::vector<Declarator> FindLocals(const LineSource& src, const FunctionEntry& f) {
  return LocalsReader(src, f).Run();
}

}  // namespace vexal::analysis
