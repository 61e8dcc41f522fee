// The C formatter's layout. The token list comes from the lexical reader; the layout walks it
// once, keeping a stack of brace contexts (file level, blocks, function bodies, structure
// bodies, initialisers), in each the statement heads waiting for their statement, the open
// parentheses and the statement being read. A line is built from a label part, a code part and
// a trailing comment, and written when the input line ends or the layout forces a new line
// (lazily: only when the next token arrives, so the input's own line end is not doubled).
#include "analysis/format/c_formatter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/format/c_format_lexer.h"
#include "analysis/format/format_output.h"

namespace vexal::analysis::format {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// OnOpenBrace compares this with the whole context stack, the file context included. OnOpen
// compares it with the open parentheses of the current context alone.
constexpr std::size_t kMaxNesting = 2000;       // contexts or parentheses before the run stops
// FindFunctionDefinition makes two scans, one for the closing parenthesis and one over the
// parameter declarations, and each has this limit to itself.
constexpr std::size_t kKnrScanLimit = 4000;     // tokens looked at for old-style parameters
constexpr unsigned kSmallFontSize = 20;
constexpr unsigned kNormalFontSize = 24;
constexpr unsigned kSmallMargin = 120;
constexpr unsigned kRtfNormalMargin = 70;
// Used for reading tabs in the input, by the lexer and by ExpandTabs. Trailing comments pushed
// past their column are rounded to kTabWidth in both font sizes.
constexpr unsigned kSmallTabWidth = 6;
constexpr unsigned kTabWidth = 4;

// Initializer also serves enum bodies, since both are comma lists without statements. Extern
// differs from the other bodies in that its content is not indented.
enum class ContextKind { File, Block, Function, Struct, Initializer, Extern };
// DoTail is the "while" that ends a do statement. It occurs only in Statement::head and is never
// pushed on Context::heads, because no body follows it.
enum class HeadKind { If, While, For, Switch, Else, Do, DoTail };

// What the previous token leaves for the next one's spacing.
enum class Prev { None, Open, Close, CastClose, Operand, Keyword, Binary, Unary, Postfix, Comma, Semicolon,
                  Member, BlockOpen, InitOpen, CloseBrace, Comment, LabelColon, BitColon };

// A head that has been read while its body has not yet ended. The level is that of the head
// itself, so the body stands at level + 1.
struct Head {
  HeadKind kind;
  int level;
};

// The line serial and the offset together give the parenthesis's column, but only once that line
// is written and its start is in codeColumns_. StartLineColumn uses them to align continuation
// lines.
struct Paren {
  std::size_t lineSerial = 0;  // the output line it was written on
  std::size_t offset = 0;      // its place in that line's code part
  std::size_t openIndex = 0;   // its token
  bool compoundOpener = false; // written where an operand is expected: "(type){...}" is a literal
  bool head = false;           // the parenthesis of an if/while/for/switch
  bool afterSizeof = false;    // "sizeof(int) * n": not a cast
};

// Reset as a whole by assigning Statement{}, which clears started, so the next token outside
// parentheses opens a new statement. The positions in it are indexes into tokens_.
struct Statement {
  bool started = false;
  int level = 0;
  // Parentheses content is not counted, and the first token makes it 1. OnWord accepts a head such
  // as "if" only at 1, and OnColon accepts a plain label only at 2, the name and its colon.
  std::size_t tokens = 0;  // tokens read at this statement's own depth
  bool declaration = false;
  bool afterEquals = false;
  bool caseLabel = false;
  bool firstIsWord = false;
  bool structWord = false;
  bool enumWord = false;
  bool externWord = false;
  bool literalSeen = false;
  std::optional<HeadKind> head;  // a head whose parenthesis is awaited or being read
  std::size_t declaratorStart = kNone;  // token padded to the declaration column
  std::size_t functionName = kNone;     // the name of a function being defined
  std::size_t parameterClose = kNone;   // the ")" of that function's parameters
  bool oldStyleParameters = false;
};

struct Context {
  ContextKind kind = ContextKind::File;
  int base = 0;  // the level of the statements directly inside
  // Outermost first. For "if (a) while (b) x;" at level 1 the stack holds levels 1 and 2, and x is
  // written at level 3.
  std::vector<Head> heads;
  // Innermost first, the opposite order to heads, so the front entry is the one that the next
  // "else" belongs to.
  std::vector<int> danglingIfs;  // levels of complete if statements that may take an "else"
  // Set when the body of a do has ended. The next statement then either is its "while" or shows
  // that there is none; doLevel keeps the level for the former.
  bool awaitingDoWhile = false;
  int doLevel = 0;
  bool switchBody = false;
  bool oldStyleParameters = false;  // between a head's ")" and its body's "{"
  bool lastWasDeclaration = false;
  bool insideParens = false;  // a statement expression "({ ... })"
  // Conditional operators still waiting for their ":". While this is above zero a colon belongs to
  // one of them and cannot end a label or start a bit-field width.
  int questions = 0;
  std::vector<Paren> parens;
  Statement stmt;
};

struct Piece {
  std::string text;
  enum Kind { Code, Keyword, Comment } kind = Code;
};

// Full copies of the context stack. afterFirstBranch stays empty until an "#else" or "#elif" form
// is met, so an "#if" without one simply carries on with the state its branch produced.
struct ConditionalState {
  std::vector<Context> atStart;
  std::optional<std::vector<Context>> afterFirstBranch;
};

// These words end the run of type words in AnalyseDeclaration and rule out a cast in IsCastLike.
// "sizeof" is listed because it begins an expression, never a type.
bool IsControlWord(std::string_view w) {
  return w == "return" || w == "goto" || w == "case" || w == "default" || w == "break" || w == "continue" ||
         w == "sizeof" || w == "if" || w == "else" || w == "while" || w == "for" || w == "do" || w == "switch";
}
bool IsQualifier(std::string_view w) { return w == "const" || w == "volatile" || w == "restrict"; }
bool IsPunct(const Token& t, std::string_view p) { return t.kind == TokenKind::Punct && t.text == p; }
// Directives, form feeds and line continuations are not skipped, so they stop a lookahead. A "{"
// that stands behind a directive, for instance, is not pulled up by BraceSearch.
bool IsLayoutFree(TokenKind k) {
  return k == TokenKind::Newline || k == TokenKind::Comment || k == TokenKind::LineComment;
}
bool IsAssignment(std::string_view p) {
  return p == "=" || p == "*=" || p == "/=" || p == "%=" || p == "+=" || p == "-=" || p == "<<=" || p == ">>=" ||
         p == "&=" || p == "^=" || p == "|=";
}

// The start column matters because tab stops count from the line's start, not from the text's.
// With width 4, a tab at column 5 gives (5 / 4 + 1) * 4 = 8, so three blanks; at column 8 it gives
// four. The count restarts after each line end.
std::string ExpandTabs(std::string_view s, unsigned startColumn, unsigned tabWidth) {
  std::string out;
  out.reserve(s.size());
  unsigned col = startColumn;
  for (const char c : s) {
    if (c == '\t') {
      const unsigned next = (col / tabWidth + 1) * tabWidth;
      out.append(next - col, ' ');
      col = next;
    } else {
      out += c;
      col = c == '\n' ? 0 : col + 1;
    }
  }
  return out;
}

std::string_view StripRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\v')) s.remove_suffix(1);
  return s;
}
std::string_view StripLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Returns at least one line, even for empty text, so callers may read the first element unchecked.
// Text ending in a line end yields a last empty line: "a\n" gives "a" and "". The views point into
// the argument's storage, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t nl = s.find('\n');
    lines.push_back(StripRight(s.substr(0, nl)));
    if (nl == std::string_view::npos) return lines;
    s.remove_prefix(nl + 1);
  }
}

// Run passes the tokens to Process, whose handlers update the context stack and append pieces to
// code_. WriteLine turns the finished line into output. The token vector is held by reference and
// must outlive the object.
class Formatter {
 public:
  Formatter(const std::vector<Token>& tokens, const FormatSettings& settings)
      : tokens_(tokens), options_(settings.options), sizes_(UnpackSizes(settings.sizes)), out_(StyleOf(settings.options)) {
    const bool decorated = (options_ & (kRtfOutput | kMarkupOutput)) != 0;
    // The setting is first raised to the minimum. The RTF and small-font cases then replace it
    // altogether, so there the caller's margin has no effect.
    margin_ = std::max<int>(static_cast<int>(sizes_.rightMargin), static_cast<int>(kMinimumRightMargin));
    if (decorated && (options_ & kSmallCharacters))
      margin_ = kSmallMargin;
    else if (options_ & kRtfOutput)
      margin_ = kRtfNormalMargin;
    step_ = static_cast<int>(sizes_.indentStep);
    // Columns in the settings count from 1 while the layout counts from 0, hence the "- 1"
    // wherever this or the declaration column is used.
    commentColumn_ = std::max(2, static_cast<int>(sizes_.commentColumn));
    declarationColumn_ = static_cast<int>(sizes_.declarationColumn);
    // The file context stays at the bottom of the stack for the whole run. ctx() relies on it, and
    // OnCloseBrace refuses to pop it.
    contexts_.push_back(Context{});
    // One entry for the line being built. WriteLine adds the next, so codeColumns_[lineSerial_] is
    // a valid place at any time.
    codeColumns_.push_back(0);
  }

  // Static because FormatText needs the width for the lexer before a Formatter exists. Both must
  // use the same width, or the comment columns that the lexer reports would not match ExpandTabs.
  static unsigned TabWidthOf(std::uint32_t options) {
    return (options & (kRtfOutput | kMarkupOutput)) && (options & kSmallCharacters) ? kSmallTabWidth : kTabWidth;
  }

  FormatOutput& output() { return out_; }

  // False when the run stopped early; then stopLine_ and reason_ say why.
  bool Run() {
    // The index is a member because handlers move it: some swallow the line end after their token,
    // and BraceSearch jumps ahead to a brace. The increment here then steps past what they
    // consumed.
    for (i_ = 0; i_ < tokens_.size(); ++i_) {
      if (!Process(i_)) return false;
    }
    // Input whose last line has no line end leaves that line unwritten until here.
    if (LineHasContent()) WriteLine();
    return true;
  }

  std::uint32_t stopLine_ = 0;
  std::string reason_;

 private:
  // RTF wins when both decorated forms are asked for. Line numbers are dropped for plain text.
  static OutputStyle StyleOf(std::uint32_t options) {
    OutputStyle s;
    s.form = options & kRtfOutput ? OutputForm::Rtf : options & kMarkupOutput ? OutputForm::Markup : OutputForm::Text;
    s.fontSize = options & kSmallCharacters ? kSmallFontSize : kNormalFontSize;
    s.lineNumbers = (options & kLineNumbers) && s.form != OutputForm::Text;
    s.italicComments = (options & kCommentsInItalics) != 0;
    s.boldKeywords = (options & kKeywordsInBold) != 0;
    return s;
  }

  Context& ctx() { return contexts_.back(); }
  const Context& ctx() const { return contexts_.back(); }
  const Token& tok(std::size_t i) const { return tokens_[i]; }

  // Returns false so that a handler can stop with a single return statement; the false travels
  // through Process and ends Run.
  bool Stop(std::uint32_t line, std::string reason) {
    stopLine_ = line;
    reason_ = std::move(reason);
    return false;
  }

  // The next token from i on that is not a line end or a comment; kNone at the end.
  std::size_t NextSignificant(std::size_t i) const {
    while (i < tokens_.size() && IsLayoutFree(tokens_[i].kind)) ++i;
    return i < tokens_.size() ? i : kNone;
  }
  bool NextIs(std::size_t i, std::string_view p) const {
    const std::size_t j = NextSignificant(i);
    return j != kNone && IsPunct(tok(j), p);
  }

  bool LineHasContent() const { return !label_.empty() || !code_.empty() || trailing_.has_value(); }
  // The innermost head's level is absolute, so only the last one is needed. With base 1 and a
  // pending "if" at level 1 the result is 2.
  int CurrentLevel(const Context& c) const { return c.heads.empty() ? c.base : c.heads.back().level + 1; }

  // ---- the token loop ----

  bool Process(std::size_t i) {
    const Token& t = tok(i);
    // Used as the number of output lines. Tokens that BraceSearch handles ahead of the loop do not
    // pass here, so they keep the number of the head's last token.
    inputLine_ = t.line;
    switch (t.kind) {
      case TokenKind::Newline: return OnNewline(i);
      case TokenKind::FormFeed:
        WriteLine(true);
        return true;
      case TokenKind::Comment:
      case TokenKind::LineComment: return OnComment(i, FollowedByCode(i));
      case TokenKind::Directive: return OnDirective(i);
      case TokenKind::Splice: return OnSplice(i);
      default: return OnSignificant(i);
    }
  }

  bool FollowedByCode(std::size_t i) const {
    return i + 1 < tokens_.size() && tok(i + 1).kind != TokenKind::Newline && tok(i + 1).kind != TokenKind::FormFeed &&
           tok(i + 1).line == tok(i).line + static_cast<std::uint32_t>(std::count(tok(i).text.begin(), tok(i).text.end(), '\n'));
  }

  // When a line is joined after a declaration comma the flag stays set, so further line ends in a
  // row, empty lines included, are swallowed too. Otherwise a line end writes the pending line, or
  // an empty one if nothing is pending.
  bool OnNewline(std::size_t i) {
    Context& c = ctx();
    // A line end after a comma of a declaration list joins the next line, unless every comma
    // is to end its line.
    if (!(options_ & kBreakAtCommas) && lastWasDeclarationComma_ && !trailing_ && c.stmt.declaration) return true;
    (void)i;
    WriteLine();
    // The input's line end has done what the flag asked for. Left set, it would break the next
    // line after its first token's neighbours were already placed on it.
    forceNewline_ = false;
    return true;
  }

  bool OnSplice(std::size_t i) {
    // When the tokens on both sides touch the backslash and would form one word, the blank written
    // before it would split that word, so the run stops.
    if (tok(i).glued && i > 0 && i + 1 < tokens_.size() && WouldJoin(tok(i - 1).text, tok(i + 1).text))
      return Stop(tok(i).line, "a line continuation inside a word");
    // Unlike AppendToken this leaves prev_ alone, so the token after the continuation is
    // classified as if the backslash were not there. The line is then written at once, since a
    // continuation must be the last thing on it.
    AppendRaw("\\");
    WriteLine();
    return true;
  }

  bool OnDirective(std::size_t i) {
    // Directive lines go straight to the output and not through code_, so a line still being built
    // has to be written first to keep the order.
    if (LineHasContent()) WriteLine();
    const std::string_view text = tok(i).text;
    for (const std::string_view line : SplitLines(text)) {
      out_.LineNumber(inputLine_);
      out_.Text(line);
      out_.EndLine();
    }
    blankSinceCode_ = false;
    TrackConditional(text);
    // Without this the line end would reach OnNewline with nothing pending and come out as an
    // extra empty line.
    if (i + 1 < tokens_.size() && tok(i + 1).kind == TokenKind::Newline) ++i_;  // its own line end
    return true;
  }

  // "#if" branches are read from the same state, so braces opened in both branches count once.
  void TrackConditional(std::string_view text) {
    // Drops the "#", so the text must not be empty. Blanks between "#" and the word are allowed.
    std::string_view word = StripLeft(text.substr(1));
    // Counts leading letters. Setting bit 0x20 folds the two cases together, and the unsigned
    // subtraction turns characters below 'a' into large numbers that fail the test. "ifdef X"
    // gives "ifdef" and "if(A)" gives "if". The word itself is not folded, so only lower-case
    // directives match below.
    std::size_t n = 0;
    while (n < word.size() && static_cast<unsigned>((word[n] | 0x20) - 'a') < 26u) ++n;
    word = word.substr(0, n);
    if (word == "if" || word == "ifdef" || word == "ifndef") {
      conditionals_.push_back({contexts_, std::nullopt});
    } else if ((word == "else" || word == "elif" || word == "elifdef" || word == "elifndef") && !conditionals_.empty()) {
      ConditionalState& s = conditionals_.back();
      // Kept for the first branch alone; later branches are laid out from atStart and their end
      // state is dropped. If "#if" and "#else" each contain "if (x) {", both start at depth n, and
      // after "#endif" the depth is n + 1, so the single "}" that follows closes it. An "#else" or
      // "#endif" without an "#if" is ignored.
      if (!s.afterFirstBranch) s.afterFirstBranch = contexts_;
      contexts_ = s.atStart;
    } else if (word == "endif" && !conditionals_.empty()) {
      if (conditionals_.back().afterFirstBranch) contexts_ = std::move(*conditionals_.back().afterFirstBranch);
      conditionals_.pop_back();
    }
  }

  // ---- comments ----

  bool OnComment(std::size_t i, bool followedByCode) {
    // A comment ends up in one of four places: copied unchanged from column one, inline among the
    // code, held in trailing_ for the end of the line, or on lines of its own. The tests below are
    // in that order.
    const Token& t = tok(i);
    lastWasDeclarationComma_ = false;
    const bool multiLine = t.text.find('\n') != std::string_view::npos;
    const bool block = t.kind == TokenKind::Comment;
    if (block && (t.text.size() < 4 || t.text.substr(t.text.size() - 2) != "*/"))
      return Stop(t.line, "a comment is still open at the end of the input");
    const std::string text = ExpandTabs(t.text, t.column, TabWidthOf(options_));

    if ((options_ & kKeepColumnOneComments) && t.firstOnLine && t.column == 0) {
      if (LineHasContent()) WriteLine();
      for (const std::string_view line : SplitLines(text)) {
        out_.LineNumber(inputLine_);
        out_.Comment(line);
        out_.EndLine();
      }
      blankSinceCode_ = false;
      if (i + 1 < tokens_.size() && tok(i + 1).kind == TokenKind::Newline) ++i_;
      return true;
    }
    // With forceNewline_ set the code on this line is finished, so a comment after "x = 1;" is
    // kept as trailing even if more code follows it in the input.
    if (followedByCode && !multiLine && block && !forceNewline_) {
      AppendPiece(text, Piece::Comment, BlankBefore(Prev::Comment));
      prev_ = Prev::Comment;
      prevText_ = t.text;
      return true;
    }
    // A line holds one trailing comment. A second one writes the line out first and then, with
    // nothing pending, goes on a line of its own.
    if (trailing_) WriteLine();
    if (!label_.empty() || !code_.empty()) {
      trailing_ = text;
      // Nothing may follow a trailing comment on its line; after a "//" comment the code would
      // become part of it.
      if (followedByCode) forceNewline_ = true;
      return true;
    }
    // Alone on its line: at the level of the code around it, or in the comment column at the
    // outermost level.
    const Context& c = ctx();
    const int level = c.stmt.started ? c.stmt.level : CurrentLevel(c);
    // With comment column 33 a comment at level 0 starts at offset 32; at level 2 with a step of 4
    // it starts at offset 8.
    const int col = level == 0 ? commentColumn_ - 1 : level * step_;
    const auto lines = CommentLines(col, text);
    for (const auto& [lineCol, lineText] : lines) {
      out_.LineNumber(inputLine_);
      if (!lineText.empty()) {
        out_.Text(std::string(static_cast<std::size_t>(lineCol), ' '));
        out_.Comment(lineText);
      }
      out_.EndLine();
    }
    blankSinceCode_ = false;
    if (i + 1 < tokens_.size() && tok(i + 1).kind == TokenKind::Newline) ++i_;
    return true;
  }

  // The lines of a comment that starts at `col`: the first line's text, then each further line
  // with its column. Block comments are filled at the margin; continuation lines line up under
  // the opening, with " * " when asked (never a second one).
  std::vector<std::pair<int, std::string>> CommentLines(int col, const std::string& text) const {
    // An entry with empty text stands for an empty line, and its column is then 0.
    std::vector<std::pair<int, std::string>> out;
    const bool block = text.size() >= 2 && text[1] == '*';
    const auto raw = SplitLines(text);
    // Line comments are not filled at the margin, because a part moved to a new line without its
    // own "//" would be read as code. Further lines can occur only where the comment was itself
    // continued.
    if (!block) {
      out.emplace_back(col, std::string(raw[0]));
      for (std::size_t k = 1; k < raw.size(); ++k) out.emplace_back(col, std::string(StripLeft(raw[k])));
      return out;
    }
    const bool asterisk = (options_ & kContinueWithAsterisk) != 0;
    auto continuation = [&](std::string_view content) -> std::pair<int, std::string> {
      content = StripLeft(content);
      if (content.empty()) return {0, std::string()};
      if (content.front() == '*') return {col + 1, std::string(content)};
      if (asterisk) return {col + 1, "* " + std::string(content)};
      return {col + 3, std::string(content)};
    };
    // Breaks `line` (written at `at`) at the last blank that keeps it inside `limit`.
    auto fill = [&](int at, std::string line, int limit) {
      for (;;) {
        if (at + static_cast<int>(line.size()) <= limit) {
          out.emplace_back(at, std::move(line));
          return;
        }
        std::size_t cut = kNone;
        const std::size_t firstText = line.find_first_not_of("*/ ");
        // The blank itself may stand exactly at the limit, since it is dropped. From column 32
        // with limit 76, up to 44 characters stay on the line.
        for (std::size_t p = 0; p < line.size() && at + static_cast<int>(p) <= limit; ++p)
          if (line[p] == ' ' && firstText != std::string::npos && p > firstText) cut = p;
        if (cut == kNone) {  // one word longer than the room: left whole
          out.emplace_back(at, std::move(line));
          return;
        }
        out.emplace_back(at, std::string(StripRight(std::string_view(line).substr(0, cut))));
        auto next = continuation(std::string_view(line).substr(cut + 1));
        at = next.first;
        line = std::move(next.second);
        // The first line of a comment may end at margin - 2, the lines after it at margin - 3.
        limit = margin_ - 3;
        if (line.empty()) return;
      }
    };
    std::string first(raw[0]);
    if (asterisk && col + static_cast<int>(first.size()) > margin_ - 2 && first.size() > 2) {
      out.emplace_back(col, "/*");
      auto rest = continuation(std::string_view(first).substr(2));
      if (!rest.second.empty()) fill(rest.first, std::move(rest.second), margin_ - 3);
    } else {
      fill(col, std::move(first), margin_ - 2);
    }
    for (std::size_t k = 1; k < raw.size(); ++k) {
      auto next = continuation(raw[k]);
      if (next.second.empty())
        out.emplace_back(0, std::string());
      else
        fill(next.first, std::move(next.second), margin_ - 3);
    }
    return out;
  }

  // ---- significant tokens ----

  bool OnSignificant(std::size_t i) {
    const Token& t = tok(i);
    Context& c = ctx();
    // A semicolon stays on the line even when a new one is due, so an empty body comes out as
    // "while (x);". A brace that BraceSearch pulls up stays for the same reason.
    const bool semicolon = IsPunct(t, ";");
    const bool joinedBrace = braceJoin_ && IsPunct(t, "{");
    if (forceNewline_ && LineHasContent() && !semicolon && !joinedBrace) WriteLine();
    forceNewline_ = false;
    braceJoin_ = false;
    lastWasDeclarationComma_ = false;

    // Taken only between statements and with a completed "if" to belong to. Any other "else" goes
    // on to OnWord as an ordinary keyword.
    if (t.kind == TokenKind::Word && t.text == "else" && !c.danglingIfs.empty() && c.parens.empty() && !c.stmt.started)
      return OnElse(i);
    // Braces do not start a statement here, because OnOpenBrace must tell a body that continues a
    // statement, as in "struct s {", from a block that stands alone.
    const bool brace = IsPunct(t, "{") || IsPunct(t, "}");
    if (!c.stmt.started && c.parens.empty() && !brace) StartStatement(i);
    Context& cc = ctx();
    if (cc.parens.empty()) ++cc.stmt.tokens;

    switch (t.kind) {
      case TokenKind::Word: return OnWord(i);
      case TokenKind::Number:
      case TokenKind::Literal:
        if (t.kind == TokenKind::Literal) cc.stmt.literalSeen = true;
        AppendToken(t.text, Piece::Code, Prev::Operand);
        return true;
      case TokenKind::Punct: return OnPunct(i);
      default: AppendToken(t.text, Piece::Code, Prev::Binary); return true;
    }
  }

  void StartStatement(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    // After the body of a do, a "while" is its tail and returns to the level of the do. Anything
    // else means the tail is absent, so the heads around the do are completed now.
    const bool doTail = c.awaitingDoWhile && t.kind == TokenKind::Word && t.text == "while";
    if (c.awaitingDoWhile && !doTail) {
      c.awaitingDoWhile = false;
      PopHeads(c);
    }
    // A new statement that is not an "else" closes the possibility of one for the ifs before it.
    c.danglingIfs.clear();
    const bool wasDeclaration = c.lastWasDeclaration;
    c.stmt = Statement{};
    c.stmt.started = true;
    // Old-style parameter declarations stand between the function's ")" and its "{", one step
    // inside the file level.
    c.stmt.level = c.oldStyleParameters ? c.base + 1 : CurrentLevel(c);
    if (doTail) {
      c.awaitingDoWhile = false;
      c.stmt.level = c.doLevel;
      c.stmt.head = HeadKind::DoTail;
    }
    c.stmt.firstIsWord = t.kind == TokenKind::Word && !IsCKeyword(t.text);
    if (t.kind == TokenKind::Word && (t.text == "case" || t.text == "default")) c.stmt.caseLabel = true;
    if (c.kind != ContextKind::Initializer) AnalyseDeclaration(i);
    if ((options_ & kEmptyLineAfterDeclarations) && wasDeclaration && !c.stmt.declaration &&
        (c.kind == ContextKind::Block || c.kind == ContextKind::Function))
      requestBlank_ = true;
  }

  // The end of a statement also ends the heads it was the body of. For "if (a) if (b) x;" with
  // levels 1 and 2, danglingIfs becomes 2, 1. A do stops the walk, because its own statement lasts
  // until its "while"; the heads outside it stay on the stack.
  void PopHeads(Context& c) {
    c.danglingIfs.clear();
    while (!c.heads.empty()) {
      const Head h = c.heads.back();
      c.heads.pop_back();
      if (h.kind == HeadKind::Do) {
        c.awaitingDoWhile = true;
        c.doLevel = h.level;
        return;
      }
      if (h.kind == HeadKind::If) c.danglingIfs.push_back(h.level);
    }
  }

  void CompleteStatement(Context& c) {
    // Copied before the reset below. StartStatement needs it to see where a group of declarations
    // ends.
    c.lastWasDeclaration = c.stmt.declaration;
    c.stmt = Statement{};
    c.questions = 0;
    PopHeads(c);
  }

  // Whether the statement starting at i declares something, and which token then starts the
  // first declarator (it is padded to the declaration column).
  void AnalyseDeclaration(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    if (t.kind != TokenKind::Word || IsControlWord(t.text)) return;
    const bool keyword = IsDeclarationKeyword(t.text);
    // Collects the words and stars up to the first other token; that token decides whether the
    // whole can be a declaration. In "unsigned long n = 0;" the run has three words and stops at
    // "=".
    std::vector<std::size_t> run;
    std::size_t j = i;
    for (; j < tokens_.size(); ++j) {
      const Token& u = tok(j);
      if (IsLayoutFree(u.kind)) continue;
      if ((u.kind == TokenKind::Word && !IsControlWord(u.text)) || IsPunct(u, "*")) {
        run.push_back(j);
        continue;
      }
      break;
    }
    if (j >= tokens_.size() || run.empty()) return;
    const Token& next = tok(j);
    const bool nextFits = next.kind == TokenKind::Punct &&
                          (next.text == "(" || next.text == "[" || next.text == "=" || next.text == "," ||
                           next.text == ";" || next.text == ":" || next.text == ")" || next.text == "{");
    if (!nextFits && !(next.kind == TokenKind::Literal && t.text == "extern")) return;
    // A first word that is no declaration keyword may still name a type, but only if something
    // follows it: "x = 1;" has a run of one and is an expression.
    if (!keyword && run.size() < 2) return;
    // The declarator at the end of the run: the name, with its stars (and their qualifiers).
    std::size_t k = run.size();
    std::size_t name = kNone;
    const Token& last = tok(run[k - 1]);
    if (last.kind == TokenKind::Word && !IsDeclarationKeyword(last.text)) name = run[--k];
    // Walks back from the name over stars and qualifiers, then forward to the first star. In
    // "const char *const p" the declarator starts at the star. In "char const x" no star is found,
    // so "const" returns to the type and the declarator starts at x.
    std::size_t start = k;
    while (start > 0 && (IsPunct(tok(run[start - 1]), "*") || IsQualifier(tok(run[start - 1]).text))) --start;
    while (start < k && !IsPunct(tok(run[start]), "*")) ++start;
    if (start == 0) return;  // nothing before the declarator: an expression
    bool specifierWord = false;
    for (std::size_t s = 0; s < start; ++s) specifierWord |= tok(run[s]).kind == TokenKind::Word;
    if (!specifierWord) return;
    c.stmt.declaration = true;
    if (IsPunct(next, "{") && name == kNone) return;  // "struct s {", "enum {"
    if (IsPunct(next, "{")) return;
    // Without a name at the end of the run, as in "int (*f)(void)", the parenthesis itself starts
    // the declarator.
    c.stmt.declaratorStart = start < k ? run[start] : name != kNone ? name : (IsPunct(next, "(") ? j : kNone);
    if (name != kNone && IsPunct(next, "(") && c.kind != ContextKind::Struct) FindFunctionDefinition(name, j);
  }

  // A name followed by its parameters, then "{" (or old-style parameter declarations and "{").
  void FindFunctionDefinition(std::size_t name, std::size_t open) {
    // Only looks ahead and records what it finds in the statement. OnWord later breaks the line at
    // functionName, OnClose reacts to parameterClose, and OnOpenBrace takes the body for a
    // function's.
    Context& c = ctx();
    if (c.kind != ContextKind::File && c.kind != ContextKind::Extern) return;
    int depth = 0;
    std::size_t close = kNone;
    // Stays true only for a list of bare names such as "(a, b)", the form that old-style
    // parameters need. A type keyword, an inner parenthesis or other punctuation clears it.
    bool onlyNames = true;
    bool anyName = false;
    for (std::size_t j = open; j < tokens_.size() && j < open + kKnrScanLimit; ++j) {
      const Token& u = tok(j);
      if (IsLayoutFree(u.kind)) continue;
      if (u.kind == TokenKind::Directive) return;
      if (IsPunct(u, "(")) {
        if (++depth > 1) onlyNames = false;
      } else if (IsPunct(u, ")")) {
        if (--depth == 0) {
          close = j;
          break;
        }
      } else if (u.kind == TokenKind::Word && !IsDeclarationKeyword(u.text)) {
        anyName = true;
      } else if (!IsPunct(u, ",")) {
        onlyNames = false;
      }
      if (u.kind == TokenKind::Word && IsDeclarationKeyword(u.text)) onlyNames = false;
    }
    if (close == kNone) return;
    const std::size_t after = NextSignificant(close + 1);
    if (after == kNone) return;
    if (IsPunct(tok(after), "{")) {
      c.stmt.functionName = name;
      c.stmt.parameterClose = close;
      return;
    }
    if (!onlyNames || !anyName || tok(after).kind != TokenKind::Word) return;
    // At least one ";" must come before the "{", as in "int f(a, b) int a; char *b; {". A token
    // that cannot belong to simple parameter declarations, such as "=", ends the search without a
    // match.
    bool semicolonSeen = false;
    for (std::size_t j = after; j < tokens_.size() && j < after + kKnrScanLimit; ++j) {
      const Token& u = tok(j);
      if (IsLayoutFree(u.kind)) continue;
      if (IsPunct(u, "{")) {
        if (!semicolonSeen) return;
        c.stmt.functionName = name;
        c.stmt.parameterClose = close;
        c.stmt.oldStyleParameters = true;
        return;
      }
      if (IsPunct(u, ";")) {
        semicolonSeen = true;
        continue;
      }
      if (u.kind == TokenKind::Word || u.kind == TokenKind::Number || IsPunct(u, "*") || IsPunct(u, ",") ||
          IsPunct(u, "[") || IsPunct(u, "]") || IsPunct(u, "(") || IsPunct(u, ")"))
        continue;
      return;
    }
  }

  // Pads the code so the first declarator starts in the declaration column (its stars just
  // left of the name).
  void PadDeclarator(std::size_t i) {
    Context& c = ctx();
    if (i != c.stmt.declaratorStart || !c.parens.empty()) return;
    if (i == c.stmt.functionName && (options_ & kBreakAtProcedureName)) return;
    // Positions here are offsets within the code part, so indentation does not count. With
    // declaration column 16, "int" (length 3) and "*p", the target is 15 and one star makes it 14.
    // The padding is 11, the star lands at offset 14 and the name at 15. A type that already
    // reaches that far gets the ordinary blank, and so does a column setting of 0.
    std::size_t stars = 0;
    for (std::size_t j = i; j < tokens_.size() && IsPunct(tok(j), "*"); ++j) ++stars;
    const int target = declarationColumn_ > 0 ? declarationColumn_ - 1 : static_cast<int>(codeLength_) + 1;
    const int want = target - static_cast<int>(stars);
    if (!code_.empty() && static_cast<int>(codeLength_) + 1 < want) {
      padding_ = static_cast<std::size_t>(want) - codeLength_;
    }
  }

  bool OnElse(std::size_t i) {
    Context& c = ctx();
    // The front entry is the innermost "if". The others go back on the heads from the outermost
    // in, since this "else" may complete them later. Loops that stood between them are not
    // restored, which does not matter for the indentation because the levels are absolute.
    const int level = c.danglingIfs.front();
    for (std::size_t k = c.danglingIfs.size(); k-- > 1;) c.heads.push_back({HeadKind::If, c.danglingIfs[k]});
    c.danglingIfs.clear();
    c.heads.push_back({HeadKind::Else, level});
    // An "else" begins a new line even directly after "}".
    if (LineHasContent()) WriteLine();
    fixedColumn_ = level * step_;
    AppendToken(tok(i).text, Piece::Keyword, Prev::Keyword);
    // Lets OnWord recognise an "if" that comes straight after this word, so that "else if" can
    // share one level.
    lastHeadWord_ = i;
    const std::size_t next = NextSignificant(i + 1);
    const bool elseIf = next != kNone && tok(next).kind == TokenKind::Word && tok(next).text == "if";
    if (!elseIf && !BraceSearch(i)) forceNewline_ = true;
    return true;
  }

  bool OnWord(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    const std::string_view w = t.text;
    // Inside parentheses these words describe a parameter or a cast and say nothing about the
    // brace that follows the statement.
    if (c.parens.empty()) {
      if (w == "struct" || w == "union") c.stmt.structWord = true;
      if (w == "enum") c.stmt.enumWord = true;
      if (w == "extern") c.stmt.externWord = true;
    }
    if (c.parens.empty() && c.stmt.tokens == 1) {
      std::optional<HeadKind> head;
      if (w == "if") head = HeadKind::If;
      if (w == "while" && c.stmt.head != HeadKind::DoTail) head = HeadKind::While;
      if (w == "for") head = HeadKind::For;
      if (w == "switch") head = HeadKind::Switch;
      if (head) {
        // "else if" stays on the level of its "else".
        if (*head == HeadKind::If && !c.heads.empty() && c.heads.back().kind == HeadKind::Else &&
            lastHeadWord_ != kNone && NextSignificant(lastHeadWord_ + 1) == i) {
          // The statement started one step deeper, as the body of the "else". It is moved back and
          // the Else head is replaced by the new If, so a long "else if" chain does not drift to
          // the right.
          c.stmt.level = c.heads.back().level;
          c.heads.pop_back();
        }
        c.stmt.head = head;
      }
      // A do has no parenthesis to wait for, so its head is pushed at once and its body begins as
      // a new statement.
      if (w == "do") {
        c.heads.push_back({HeadKind::Do, c.stmt.level});
        // The head is already on the stack and the statement is about to be reset, so
        // StartLineColumn would place the word one step too deep.
        if (code_.empty()) fixedColumn_ = c.stmt.level * step_;
        c.stmt = Statement{};
        AppendToken(w, Piece::Keyword, Prev::Keyword);
        lastHeadWord_ = i;
        if (!BraceSearch(i)) forceNewline_ = true;
        return true;
      }
    }
    if (i == c.stmt.functionName && (options_ & kBreakAtProcedureName)) {
      if (!code_.empty()) WriteLine();
      fixedColumn_ = 0;
    }
    PadDeclarator(i);
    const bool keyword = IsCKeyword(w);
    Prev kind = Prev::Operand;
    if (keyword) kind = Prev::Keyword;
    AppendToken(w, keyword ? Piece::Keyword : Piece::Code, kind);
    // Valid for the next token only, as AppendToken clears it for any other text. OnOpen reads it
    // before appending its parenthesis, to write "sizeof(" without a blank and to keep "(int)"
    // there from counting as a cast.
    if (w == "sizeof") sizeofJustWritten_ = true;
    return true;
  }

  // After a statement head: with braces in the K&R place, a "{" that comes next (past line ends
  // and comments) joins the head's line, the comments following it. True when it did.
  bool BraceSearch(std::size_t head) {
    if (options_ & kAlignBracesVertically) return false;
    const std::size_t j = NextSignificant(head + 1);
    if (j == kNone || !IsPunct(tok(j), "{")) return false;
    // Must be set before the call, as it keeps OnSignificant from starting a new line for this
    // brace.
    braceJoin_ = true;
    if (!OnSignificant(j)) return false;
    // Comments between the head and the brace were passed over and are handed in now. With
    // followedByCode false they become trailing comments after the "{".
    for (std::size_t k = head + 1; k < j; ++k)
      if (tok(k).kind != TokenKind::Newline) OnComment(k, false);
    // The brace and everything before it are done, so the loop in Run continues with the token
    // after it.
    i_ = j;
    return true;
  }

  bool OnPunct(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    const std::string_view p = t.text;
    if (p == "(" || p == "[") return OnOpen(i);
    if (p == ")" || p == "]") return OnClose(i);
    if (p == "{") return OnOpenBrace(i);
    if (p == "}") return OnCloseBrace(i);
    if (p == ";") return OnSemicolon(i);
    if (p == ",") {
      AppendToken(p, Piece::Code, Prev::Comma);
      if (c.parens.empty() && c.stmt.declaration && c.kind != ContextKind::Initializer) {
        if (options_ & kBreakAtCommas) {
          // The next declarator starts a new line, and continuationDeclarator_ makes
          // StartLineColumn put it in the declaration column.
          forceNewline_ = true;
          continuationDeclarator_ = true;
        }
        // Set after the append because OnSignificant clears it for each token; it tells OnNewline
        // that the very next line end may be joined.
        lastWasDeclarationComma_ = true;
      }
      return true;
    }
    if (p == "?") {
      ++c.questions;
      AppendToken(p, Piece::Code, Prev::Binary);
      return true;
    }
    if (p == ":") return OnColon(i);
    if (p == "." || p == "->") {
      // A "." without an operand before it is a designator, as in "{ .x = 1, .y = 2}". It gets a
      // blank, which BlankBefore would refuse for a member access.
      const bool member = prev_ == Prev::Operand || prev_ == Prev::Close || prev_ == Prev::Postfix;
      AppendToken(p, Piece::Code, Prev::Member, !member && p == ".");
      return true;
    }
    if (p == "++" || p == "--") {
      const bool postfix = prev_ == Prev::Operand || prev_ == Prev::Close || prev_ == Prev::Postfix;
      AppendToken(p, Piece::Code, postfix ? Prev::Postfix : Prev::Unary);
      return true;
    }
    if (p == "!" || p == "~") {
      AppendToken(p, Piece::Code, Prev::Unary);
      return true;
    }
    if (p == "*" || p == "&" || p == "-" || p == "+") {
      bool unary = OperandExpected();
      // In "FILE *f" the star follows an operand and would look like a multiplication. Treating it
      // as unary keeps it next to the name.
      if (p == "*" && !unary && DeclaratorStar(i)) unary = true;
      if (unary) PadDeclarator(i);
      AppendToken(p, Piece::Code, unary ? Prev::Unary : Prev::Binary);
      return true;
    }
    // From here to the end of the statement a "{" opens an initialiser and a star after an operand
    // multiplies. An assignment inside parentheses does not count.
    if (IsAssignment(p) && c.parens.empty()) c.stmt.afterEquals = true;
    if (p == "...") {
      AppendToken(p, Piece::Code, Prev::Operand);
      return true;
    }
    AppendToken(p, Piece::Code, Prev::Binary);
    return true;
  }

  // A closed cast is not an operand, so in "(int)-x" the minus is unary, while after an ordinary
  // ")" it is binary.
  bool OperandExpected() const {
    switch (prev_) {
      case Prev::Operand:
      case Prev::Close:
      case Prev::Postfix: return false;
      default: return true;
    }
  }

  // A "*" after a type name in a declaration ("FILE *f", "size_t *n" among parameters).
  bool DeclaratorStar(std::size_t i) const {
    const Context& c = ctx();
    if (!c.stmt.declaration || c.stmt.afterEquals) return false;
    if (c.parens.empty()) return true;
    // Inside parentheses the star belongs to a parameter if a ")" or "," follows it, or a name and
    // then ",", ")" or "[". In "int a[n * m]" the name is followed by "]", so the star stays a
    // multiplication.
    std::size_t j = i;
    while (j < tokens_.size() && (IsPunct(tok(j), "*") || IsLayoutFree(tok(j).kind) ||
                                  (tok(j).kind == TokenKind::Word && IsQualifier(tok(j).text))))
      ++j;
    if (j >= tokens_.size()) return false;
    const Token& u = tok(j);
    if (IsPunct(u, ")") || IsPunct(u, ",")) return true;
    if (u.kind != TokenKind::Word) return false;
    const std::size_t after = NextSignificant(j + 1);
    return after != kNone && (IsPunct(tok(after), ",") || IsPunct(tok(after), ")") || IsPunct(tok(after), "["));
  }

  bool OnOpen(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    if (c.parens.size() >= kMaxNesting) return Stop(t.line, "the parentheses are nested too deeply");
    const bool call = prev_ == Prev::Operand || prev_ == Prev::Close || prev_ == Prev::CastClose || sizeofJustWritten_;
    const bool compound = !call && prev_ != Prev::Keyword;
    PadDeclarator(i);
    Paren paren;
    paren.openIndex = i;
    // After "return" the previous token is a keyword, so compound is false, yet "return (struct
    // s){...}" still opens a literal.
    paren.compoundOpener = compound || prevText_ == "return";
    paren.head = t.text == "(" && c.parens.empty() && c.stmt.head.has_value();
    paren.afterSizeof = sizeofJustWritten_ || prevText_ == "_Alignof" || prevText_ == "__alignof__";
    AppendToken(t.text, Piece::Code, Prev::Open, call ? false : BlankBefore(Prev::Open));
    // Recorded after the append, since a blank or padding in front shifts the parenthesis. The
    // length then ends just behind it, so length - 1 is its own offset.
    paren.lineSerial = lineSerial_;
    paren.offset = codeLength_ - 1;
    c.parens.push_back(paren);
    return true;
  }

  bool OnClose(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    if (c.parens.empty()) {
      AppendToken(t.text, Piece::Code, Prev::Close);
      return true;
    }
    const Paren paren = c.parens.back();
    c.parens.pop_back();
    const bool cast = t.text == ")" && !paren.afterSizeof && IsCastLike(paren.openIndex, i);
    AppendToken(t.text, Piece::Code, cast ? Prev::CastClose : Prev::Close);
    // A type in parentheses and then "{" is a compound literal. The flag makes OnOpenBrace open an
    // initialiser there and not a block.
    compoundLiteralNext_ = cast && paren.compoundOpener && NextIs(i + 1, "{");
    // The head is complete: it moves from the statement to the heads, and its body starts as a
    // fresh statement one level deeper. The tail of a do has no body and merely runs on to its
    // ";".
    if (paren.head && c.parens.empty()) {
      const HeadKind kind = *c.stmt.head;
      c.stmt.head.reset();
      if (kind == HeadKind::DoTail) return true;
      const int level = c.stmt.level;
      c.stmt = Statement{};
      c.heads.push_back({kind, level});
      prev_ = Prev::Semicolon;  // a statement follows: "if (x) *p = 0;"
      if (!BraceSearch(i)) forceNewline_ = true;
      return true;
    }
    if (i == c.stmt.parameterClose && c.stmt.oldStyleParameters) {
      // The parameter declarations that follow are statements of their own; OnOpenBrace ends this
      // state at the "{".
      c.stmt = Statement{};
      c.oldStyleParameters = true;
      forceNewline_ = true;
    }
    return true;
  }

  // "(int)", "(char *)", "(struct s *)": a type in parentheses.
  bool IsCastLike(std::size_t open, std::size_t close) const {
    // A word and either a type keyword or a star are needed. "(T *)" passes through its star even
    // if T is unknown, while "(a + b)" fails at the "+".
    bool typeWord = false;
    bool star = false;
    std::size_t words = 0;
    for (std::size_t j = open + 1; j < close; ++j) {
      const Token& u = tok(j);
      if (IsLayoutFree(u.kind)) continue;
      if (u.kind == TokenKind::Word) {
        if (IsControlWord(u.text)) return false;
        typeWord |= IsDeclarationKeyword(u.text);
        ++words;
      } else if (IsPunct(u, "*")) {
        star = true;
      } else {
        return false;
      }
    }
    return words > 0 && (typeWord || star);
  }

  bool OnOpenBrace(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    if (contexts_.size() >= kMaxNesting) return Stop(t.line, "the braces are nested too deeply");
    Context next;
    // Inside parentheses a brace directly after "(" begins a statement expression, "({ ... })"; in
    // another position there it is a list of values.
    const bool initializer = c.kind == ContextKind::Initializer || (c.parens.empty() && c.stmt.afterEquals) ||
                             compoundLiteralNext_ || (!c.parens.empty() && prev_ != Prev::Open);
    compoundLiteralNext_ = false;
    if (initializer) {
      next.kind = ContextKind::Initializer;
      next.base = (c.kind == ContextKind::Initializer ? c.base : (c.stmt.started ? c.stmt.level : CurrentLevel(c))) + 1;
      AppendToken(t.text, Piece::Code, Prev::InitOpen);
      contexts_.push_back(std::move(next));
      return true;
    }
    // A brace that is the body of a head stands at the head's level, not one step in as a simple
    // statement would.
    const bool afterHead = !c.stmt.started && !c.heads.empty();
    if (c.oldStyleParameters) {
      next.kind = ContextKind::Function;
      if (LineHasContent()) WriteLine();
      next.base = c.base + 1;
      c.oldStyleParameters = false;
      c.stmt = Statement{};
      c.stmt.started = true;
      c.stmt.level = c.base;
    } else if (!c.parens.empty()) {
      next.kind = ContextKind::Block;
      next.insideParens = true;
      next.base = (c.stmt.started ? c.stmt.level : CurrentLevel(c)) + 1;
    } else if (c.stmt.started && c.stmt.functionName != kNone) {
      // Decided before the struct test, because "struct s *f(void) {" sets both marks and its
      // brace opens a function.
      next.kind = ContextKind::Function;
    } else if (c.stmt.started && c.stmt.structWord) {
      next.kind = ContextKind::Struct;
    } else if (c.stmt.started && c.stmt.enumWord) {
      next.kind = ContextKind::Initializer;
    } else if (c.stmt.started && c.stmt.externWord && c.stmt.literalSeen && c.kind == ContextKind::File) {
      next.kind = ContextKind::Extern;
    } else if (c.kind == ContextKind::File || c.kind == ContextKind::Extern) {
      next.kind = ContextKind::Function;
    } else {
      next.kind = ContextKind::Block;
    }
    if (next.kind == ContextKind::Initializer) {
      // An enum's list continues its statement, so the brace stays on the line and the enumerators
      // that start new lines are one step in.
      next.base = c.stmt.level + 1;
      AppendToken(t.text, Piece::Code, Prev::InitOpen, BlankBefore(Prev::BlockOpen));
      contexts_.push_back(std::move(next));
      return true;
    }
    int level;
    if (afterHead)
      level = c.heads.back().level;
    else if (c.stmt.started)
      level = c.stmt.level;
    else
      level = CurrentLevel(c);
    if (!next.insideParens && (options_ & kAlignBracesVertically) && !code_.empty()) WriteLine();
    if (!LineHasContent()) fixedColumn_ = level * step_;
    if (next.kind != ContextKind::Function || next.base == 0) next.base = level + 1;
    // Declarations inside extern "C" { } keep the level of the line around them. OnCloseBrace
    // allows for this when it places the "}".
    if (next.kind == ContextKind::Extern) next.base = level;
    next.switchBody = afterHead && c.heads.back().kind == HeadKind::Switch;
    if (!c.stmt.started) {
      c.stmt.started = true;
      c.stmt.level = level;
    }
    AppendToken(t.text, Piece::Code, Prev::BlockOpen, BlankBefore(Prev::BlockOpen));
    contexts_.push_back(std::move(next));
    if (!contexts_.back().insideParens) forceNewline_ = true;
    return true;
  }

  bool OnCloseBrace(std::size_t i) {
    const Token& t = tok(i);
    if (contexts_.size() == 1) {  // unbalanced: written where it is
      AppendToken(t.text, Piece::Code, Prev::CloseBrace);
      return true;
    }
    const Context closing = std::move(contexts_.back());
    contexts_.pop_back();
    Context& c = ctx();
    if (closing.kind == ContextKind::Initializer) {
      // A list's content is at base, and the line that opened it is one step further left. The
      // statement is not completed here; that happens at its ";".
      if (!LineHasContent()) fixedColumn_ = (closing.base - 1) * step_;
      AppendToken(t.text, Piece::Code, Prev::CloseBrace, false);
      return true;
    }
    if (LineHasContent() && !closing.insideParens) WriteLine();
    if (!LineHasContent()) fixedColumn_ = std::max(0, closing.kind == ContextKind::Extern ? closing.base : closing.base - 1) * step_;
    AppendToken(t.text, Piece::Code, Prev::CloseBrace);
    if (closing.insideParens) return true;
    // A structure's statement goes on after the brace, as in "} s;". With the declarator mark
    // cleared, that name is not padded to the declaration column.
    if (closing.kind == ContextKind::Struct) {
      c.stmt.declaratorStart = kNone;
      return true;
    }
    if (closing.kind == ContextKind::Function && (options_ & kEmptyLineAfterFunction)) blankAfterLine_ = true;
    // The block was the body of any heads before it, so they end with it. No new line is forced,
    // which lets "} while (x);" stay together.
    CompleteStatement(c);
    return true;
  }

  bool OnSemicolon(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    // A ";" in parentheses other than a for head's: the parentheses were never closed.
    if (!c.parens.empty() && !(c.stmt.head == HeadKind::For && c.parens.size() == 1)) c.parens.clear();
    AppendToken(t.text, Piece::Code, Prev::Semicolon, false);
    // The two semicolons in a "for" head separate its parts and do not end the statement.
    if (!c.parens.empty() || c.kind == ContextKind::Initializer) return true;
    CompleteStatement(c);
    forceNewline_ = true;
    return true;
  }

  bool OnColon(std::size_t i) {
    Context& c = ctx();
    const Token& t = tok(i);
    if (c.questions > 0) {
      --c.questions;
      AppendToken(t.text, Piece::Code, Prev::Binary);
      return true;
    }
    if (!c.parens.empty() || c.kind == ContextKind::Initializer) {
      AppendToken(t.text, Piece::Code, Prev::Binary);
      return true;
    }
    if (c.stmt.caseLabel || (c.stmt.firstIsWord && c.stmt.tokens == 2 && c.kind != ContextKind::Struct &&
                             c.kind != ContextKind::File && !c.stmt.declaration)) {
      // A label: the code so far and the colon become the label part.
      AppendToken(t.text, Piece::Code, Prev::LabelColon, false);
      std::string label;
      for (const Piece& piece : code_) label += piece.text;
      label_ += label;
      labelIsCase_ = c.stmt.caseLabel;
      // A "case" stands one step left of the statements in its switch: with base 2 it is at level
      // 1. Other labels go two steps left of their statement, but not past the margin.
      labelLevel_ = std::max(0, c.stmt.caseLabel ? c.base - 1 : c.stmt.level - 2);
      code_.clear();
      codeLength_ = 0;
      const bool caseLabel = c.stmt.caseLabel;
      // Only the statement is reset. The heads stay, so a labelled statement is still the body of
      // the "if" or loop before it.
      c.stmt = Statement{};
      c.danglingIfs.clear();
      if (caseLabel) forceNewline_ = true;
      return true;
    }
    // In a declaration a bit-field is written without blanks, "int a:3;", as BlankBefore allows
    // none after a BitColon either.
    AppendToken(t.text, Piece::Code, Prev::BitColon, c.stmt.declaration ? false : BlankBefore(Prev::Binary));
    return true;
  }

  // ---- building the line ----

  bool BlankBefore(Prev current) const {
    // The previous token is asked first and can only forbid the blank: nothing is put after "(", a
    // cast or a unary operator, whatever follows. Only then does the current token decide.
    switch (prev_) {
      case Prev::None:
      case Prev::Open:
      case Prev::CastClose:
      case Prev::Unary:
      case Prev::Member:
      case Prev::InitOpen:
      case Prev::BitColon: return false;
      default: break;
    }
    switch (current) {
      case Prev::Close:
      case Prev::Comma:
      case Prev::Semicolon:
      case Prev::Postfix:
      case Prev::Member:
      case Prev::LabelColon: return false;
      default: return true;
    }
  }

  void AppendToken(std::string_view text, Piece::Kind kind, Prev now) {
    bool blank = BlankBefore(now);
    if (now == Prev::Close || now == Prev::CastClose) blank = false;
    // A list that ends in a comma is closed as "2,}".
    if (now == Prev::CloseBrace && prev_ == Prev::Comma) blank = false;
    AppendToken(text, kind, now, blank);
  }

  void AppendToken(std::string_view text, Piece::Kind kind, Prev now, bool blank) {
    // Gives "if (x)" and "return (x)" their blank even where the caller passed false, and leaves
    // "sizeof(x)" without one.
    if (now == Prev::Open && (prev_ == Prev::Keyword) && prevText_ != "sizeof") blank = true;
    AppendPiece(std::string(text), kind, blank);
    prev_ = now;
    prevText_ = text;
    if (now != Prev::Keyword || text != "sizeof") sizeofJustWritten_ = false;
  }

  void AppendRaw(std::string_view text) { AppendPiece(std::string(text), Piece::Code, true); }

  void AppendPiece(std::string text, Piece::Kind kind, bool blank) {
    if (code_.empty()) {
      // The first piece fixes the line's column from the state at this moment, so callers must
      // have set fixedColumn_ and the statement before appending. A blank asked for at the start
      // of a line is dropped.
      StartLineColumn();
    } else {
      // Blanks go into a plain piece, never inside a bold keyword or an italic comment.
      std::size_t blanks = 0;
      // Padding replaces the ordinary blank. Where no blank was asked for, one is still added if
      // the two texts would otherwise run together as one token.
      if (padding_ > 0)
        blanks = padding_;
      else if (blank || WouldJoin(lastPieceText_, text))
        blanks = 1;
      if (blanks > 0) {
        if (code_.back().kind != Piece::Code) code_.push_back({std::string(), Piece::Code});
        code_.back().text.append(blanks, ' ');
        codeLength_ += blanks;
      }
    }
    padding_ = 0;
    codeLength_ += text.size();
    lastPieceText_ = kind == Piece::Comment ? std::string("*/") : text;
    code_.push_back({std::move(text), kind});
  }

  // The column of a line's code: fixed by a brace or "else", the statement's level for its
  // first line, otherwise a continuation (the innermost open parenthesis, the declaration
  // column for further declarators, or one step more than the statement).
  void StartLineColumn() {
    const Context& c = ctx();
    continuation_ = false;
    // Also the leftmost column to which WriteLine may pull an overlong continuation line.
    levelColumn_ = (c.stmt.started ? c.stmt.level : CurrentLevel(c)) * step_;
    if (fixedColumn_) {
      lineColumn_ = *fixedColumn_;
      levelColumn_ = lineColumn_;
      fixedColumn_.reset();
      return;
    }
    if (!c.stmt.started || c.stmt.tokens <= 1) {
      lineColumn_ = levelColumn_;
      continuationDeclarator_ = false;
      return;
    }
    continuation_ = true;
    if (i_ == c.stmt.functionName && c.parens.empty()) {  // "int\nmain(void)": the name at the left
      lineColumn_ = levelColumn_;
      return;
    }
    if (c.kind == ContextKind::Initializer && c.parens.empty()) {  // lists keep their level
      lineColumn_ = c.base * step_;
      return;
    }
    if (!c.parens.empty()) {
      const Paren& p = c.parens.back();
      // If the earlier line's code began at column 4 and its parenthesis has offset 3, as in
      // "foo(a,", this line starts at 4 + 3 + 1 = 8, just under the a.
      lineColumn_ = p.lineSerial < codeColumns_.size() && p.lineSerial != lineSerial_
                        ? codeColumns_[p.lineSerial] + static_cast<int>(p.offset) + 1
                        : levelColumn_ + step_;
      return;
    }
    if (c.stmt.declaration && declarationColumn_ > 0 && continuationDeclarator_) {
      std::size_t stars = 0;
      for (std::size_t j = i_; j < tokens_.size() && IsPunct(tok(j), "*"); ++j) ++stars;
      // Repeats what PadDeclarator did for the first declarator. With column 16, level column 4
      // and "*q", the line starts at 4 + 15 - 1 = 18, so q is at 19, in line with the first name.
      lineColumn_ = levelColumn_ + std::max(0, declarationColumn_ - 1 - static_cast<int>(stars));
      continuationDeclarator_ = false;
      return;
    }
    lineColumn_ = levelColumn_ + step_;
  }

  void Spaces(int n) {
    if (n > 0) out_.Text(std::string(static_cast<std::size_t>(n), ' '));
  }

  void WriteBlank() {
    if (options_ & kIgnoreEmptyLines) return;
    out_.LineNumber(inputLine_);
    out_.EndLine();
    blankSinceCode_ = true;
  }

  // A comment written between tokens that ends up last on its line goes to the comment column,
  // as it will when the line is read again.
  void EndingCommentToTrailing() {
    // At least two pieces are required, so a line that consists of the comment alone is left as it
    // is.
    if (trailing_ || code_.size() < 2 || code_.back().kind != Piece::Comment) return;
    trailing_ = std::move(code_.back().text);
    code_.pop_back();
    // The blank that separated the comment from the code would otherwise remain at the end of the
    // code and count in its length.
    while (!code_.empty() && code_.back().kind == Piece::Code && !code_.back().text.empty() &&
           code_.back().text.back() == ' ')
      code_.back().text.pop_back();
    codeLength_ = 0;
    for (const Piece& piece : code_) codeLength_ += piece.text.size();
  }

  void WriteLine(bool formFeed = false) {
    if (!LineHasContent()) {
      if (formFeed) {
        out_.LineNumber(inputLine_);
        out_.EndLine(true);
      } else {
        WriteBlank();
      }
      fixedColumn_.reset();
      return;
    }
    EndingCommentToTrailing();
    // A requested blank is skipped when the input already supplied one, so the options do not
    // double empty lines.
    if (requestBlank_ && !blankSinceCode_) WriteBlank();
    requestBlank_ = false;
    out_.LineNumber(inputLine_);
    int col = 0;
    if (!label_.empty()) {
      col = labelLevel_ * step_;
      Spaces(col);
      out_.Text(label_);
      col += static_cast<int>(label_.size());
    }
    if (!code_.empty()) {
      int start = lineColumn_;
      const int length = static_cast<int>(codeLength_);
      // A continuation that would pass the margin is moved left until it ends there. With margin
      // 78, start 60 and length 30 it starts at 48, unless the statement's own level is further
      // right.
      if (continuation_ && start + length > margin_) start = std::max(levelColumn_, margin_ - length);
      // Keeps at least one blank between a label and the code on its line: a label ending at 5
      // moves code from 4 to 6.
      if (col > 0 && start < col + 1) start = col + 1;
      Spaces(start - col);
      for (const Piece& piece : code_) {
        if (piece.kind == Piece::Keyword)
          out_.Keyword(piece.text);
        else if (piece.kind == Piece::Comment)
          out_.Comment(piece.text);
        else
          out_.Text(piece.text);
      }
      // Stored after the adjustments above, because later lines align with parentheses by the
      // column actually written.
      codeColumns_[lineSerial_] = start;
      col = start + length;
    }
    if (trailing_) {
      int at = commentColumn_ - 1;
      if (col >= at) {
        // Code that reaches the comment column pushes the comment to the next tab stop: from 41 to
        // (41 / 4 + 1) * 4 = 44. If that leaves no room for two characters before the margin, a
        // single blank has to do.
        at = (col / static_cast<int>(kTabWidth) + 1) * static_cast<int>(kTabWidth);
        if (at + 2 > margin_) at = col + 1;
      }
      if (out_.Decorated())
        out_.CommentTab();
      else
        Spaces(at - col);
      const auto lines = CommentLines(at, *trailing_);
      bool first = true;
      for (const auto& [lineCol, lineText] : lines) {
        if (!first) {
          out_.EndLine();
          out_.LineNumber(inputLine_);
          if (!lineText.empty()) {
            if (out_.Decorated())
              out_.CommentTab();
            else
              Spaces(lineCol);
          }
        }
        if (!lineText.empty()) out_.Comment(lineText);
        first = false;
      }
    }
    out_.EndLine(formFeed);
    blankSinceCode_ = false;
    label_.clear();
    code_.clear();
    codeLength_ = 0;
    trailing_.reset();
    padding_ = 0;
    fixedColumn_.reset();
    // The serial and the vector grow together, so the new line has its entry before anything is
    // appended to it.
    ++lineSerial_;
    codeColumns_.push_back(0);
    // The request is passed on only after the line with the function's "}" is out; made earlier,
    // it would put the empty line above that brace.
    if (blankAfterLine_) {
      blankAfterLine_ = false;
      requestBlank_ = true;
    }
  }

  const std::vector<Token>& tokens_;
  const std::uint32_t options_;
  const FormatSizes sizes_;
  FormatOutput out_;
  int margin_ = 78;
  int step_ = 4;
  int commentColumn_ = 33;
  int declarationColumn_ = 16;

  std::vector<Context> contexts_;
  std::vector<ConditionalState> conditionals_;
  std::size_t i_ = 0;
  std::uint32_t inputLine_ = 1;

  // The line being built.
  std::string label_;
  bool labelIsCase_ = false;
  int labelLevel_ = 0;
  std::vector<Piece> code_;
  std::size_t codeLength_ = 0;
  std::optional<std::string> trailing_;
  std::string lastPieceText_;
  std::size_t padding_ = 0;
  // Set by handlers that know better than the statement's level where a line starts. Used once by
  // StartLineColumn, and dropped by WriteLine if no code took it up.
  std::optional<int> fixedColumn_;
  int lineColumn_ = 0;
  int levelColumn_ = 0;
  bool continuation_ = false;
  std::size_t lineSerial_ = 0;
  std::vector<int> codeColumns_;  // the code column of every written line

  Prev prev_ = Prev::None;
  std::string_view prevText_;
  // A new line is due before the next token. OnSignificant, OnComment and OnNewline each decide
  // whether that token may still join the current one.
  bool forceNewline_ = false;
  bool braceJoin_ = false;
  bool requestBlank_ = false;
  bool blankAfterLine_ = false;
  // Starts true so that no requested blank can come before the first line.
  bool blankSinceCode_ = true;
  bool lastWasDeclarationComma_ = false;
  bool continuationDeclarator_ = false;
  bool compoundLiteralNext_ = false;
  bool sizeofJustWritten_ = false;
  std::size_t lastHeadWord_ = kNone;
};

// Only a carriage return directly before a line feed is dropped; a lone one stays in the text.
std::string NormaliseLineEnds(std::string_view input) {
  std::string text;
  text.reserve(input.size() + 2);
  for (std::size_t k = 0; k < input.size(); ++k) {
    if (input[k] == '\r' && k + 1 < input.size() && input[k + 1] == '\n') continue;
    text += input[k];
  }
  return text;
}

void CopyLines(std::string_view text, FormatOutput& out) {
  std::uint32_t number = 1;
  for (const std::string_view line : SplitLines(text)) {
    out.LineNumber(number++);
    out.Text(line);
    out.EndLine();
  }
}

}  // namespace

FormatResult FormatText(std::string_view input, const FormatSettings& settings) {
  FormatResult result;
  const std::uint32_t options = settings.options;
  const std::string text = NormaliseLineEnds(input);
  const LexResult lexed = LexC(text, Formatter::TabWidthOf(options));
  // The formatter refers to lexed.tokens and does not copy them, so text and lexed must stay alive
  // until the output has been taken.
  Formatter formatter(lexed.tokens, settings);
  FormatOutput& out = formatter.output();
  const bool rtf = (options & kRtfOutput) != 0;
  // With kFinishOnly nothing of the input is written; only the closing part below runs, for output
  // whose earlier parts came from other calls.
  if (!(options & kFinishOnly)) {
    if (rtf && !(options & kContinuation)) out.Prologue();
    if (options & kPrologueOnly) {
      out.HeaderAndFooter(settings.inputName, (options & kRtfHeader) != 0, (options & kRtfFooter) != 0);
      result.complete = true;
      result.text = out.Take();
      return result;
    }
    if (rtf) out.HeaderAndFooter(settings.inputName, (options & kRtfHeader) != 0, (options & kRtfFooter) != 0);
    if (options & (kCopyMode | kCopyModeToo)) {
      std::string_view body = text;
      // Otherwise SplitLines would return an empty line after the last one, and the copy would
      // gain a line.
      if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
      CopyLines(body, out);
    } else if (!formatter.Run()) {
      // The output built so far is not handed over; the caller gets the line and the reason.
      result.stopLine = formatter.stopLine_;
      result.reason = formatter.reason_;
      return result;
    }
  }
  if (rtf) out.FinishRtf((options & kContinuation) != 0);
  result.complete = true;
  result.text = out.Take();
  return result;
}

}  // namespace vexal::analysis::format
