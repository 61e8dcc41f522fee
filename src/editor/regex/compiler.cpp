// Parses a regular expression and emits its program. The parser follows the classic
// recursive-descent shape (expression, branch, piece, atom); its recursion depth is bounded by
// the group limit, so no pattern can exhaust the stack. The width rules decide the
// "could be empty" error: an atom has width when it always consumes a character.
#include <memory>

#include "editor/regex/program.h"

namespace vexal::regex {
namespace {

// Turns a pattern into a program in two passes with a syntax tree between them. The parser builds
// the tree and stores character sets in the program as it meets them; the emitter then walks the
// tree and appends instructions, adding more sets when case is ignored. Between the two, the tree
// is read for text that a match must contain or start with. A null node means failure all the way
// up, with the message kept in the parser.
constexpr int kMaxGroups = 10;  // group 0 is the whole match

const char kErrFollowsNothing[] = "?*+ followed by nothing";
const char kErrTooManyGroups[] = "Too many () in reg exp";
const char kErrMismatched[] = "Mismatched ()";
const char kErrEmptyOperand[] = "Operand of +? could be empty";
const char kErrRange[] = "Invalid [] range";
const char kErrTrailingBackslash[] = "Trailing backslash";
const char kErrBad[] = "Bad regular expression";

// Kids depend on the kind: an Alt has one per branch, a Concat one per piece and possibly none, a
// Group or a repetition exactly one, the others none.
struct Node {
  enum Kind { Char, Any, Set, Bol, Eol, Group, Alt, Concat, Star, Plus, Quest } kind;
  unsigned char c = 0;
  int arg = 0;  // set index or group number
  std::vector<std::unique_ptr<Node>> kids;
  explicit Node(Kind k) : kind(k) {}
};
using NodePtr = std::unique_ptr<Node>;

bool IsRepeat(char c) { return c == '*' || c == '+' || c == '?'; }

// Letters of a set in either case.
void FoldCase(std::bitset<256>& set) {
  for (int ch = 'a'; ch <= 'z'; ++ch)
    if (set.test(ch) || set.test(ch - 'a' + 'A')) set.set(ch), set.set(ch - 'a' + 'A');
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class Parser {
 public:
  Parser(std::string_view p, Program& prog, bool ignoreCase) : p_(p), prog_(prog), ignoreCase_(ignoreCase) {}

  NodePtr ParseAll(std::string& error) {
    bool width = false;
    NodePtr n = Expression(false, width);
    // The outermost expression stops only at the end or at a ")" that no group opened, as in
    // "a)b", which is reported as mismatched. The error string is written on failure only.
    if (n && pos_ < p_.size()) Fail(p_[pos_] == ')' ? kErrMismatched : kErrBad), n.reset();
    if (!n) error = error_;
    return n;
  }
  int Groups() const { return groups_; }

 private:
  bool AtEnd() const { return pos_ >= p_.size(); }
  // A pattern may itself contain a NUL, so AtEnd, not the value returned here, tells where the
  // pattern ends.
  char Peek() const { return AtEnd() ? '\0' : p_[pos_]; }
  void Fail(const char* msg) {
    // The first message is the one reported.
    if (error_.empty()) error_ = msg;
  }

  // Alternatives; inside a group when `paren` is set. `width`: every branch always consumes.
  NodePtr Expression(bool paren, bool& width) {
    int group = 0;
    if (paren) {
      // The number is taken at the opening parenthesis, so in "((a)b)" the outer group is 1 and
      // the inner 2. Counting starts at 1, which leaves nine groups; a tenth fails here, and that
      // also limits how deep the parser can recurse.
      if (groups_ >= kMaxGroups) return Fail(kErrTooManyGroups), nullptr;
      group = groups_++;
    }
    auto alt = std::make_unique<Node>(Node::Alt);
    width = true;
    for (;;) {
      bool branchWidth = false;
      NodePtr b = Branch(branchWidth);
      if (!b) return nullptr;
      // One branch that may be empty makes the whole expression so: in "(a|)*" the second branch
      // has no pieces, and the star is refused.
      if (!branchWidth) width = false;
      alt->kids.push_back(std::move(b));
      if (Peek() != '|' || AtEnd()) break;
      ++pos_;
    }
    if (paren) {
      if (Peek() != ')' || AtEnd()) return Fail(kErrMismatched), nullptr;
      ++pos_;
      auto g = std::make_unique<Node>(Node::Group);
      g->arg = group;
      g->kids.push_back(std::move(alt));
      return g;
    }
    return alt;
  }

  NodePtr Branch(bool& width) {
    // An empty branch is valid and returns a Concat without kids, not null, which would mean
    // failure.
    auto cat = std::make_unique<Node>(Node::Concat);
    width = false;
    while (!AtEnd() && Peek() != '|' && Peek() != ')') {
      bool w = false;
      NodePtr piece = Piece(w);
      if (!piece) return nullptr;
      // One piece that consumes is enough: "a*b" has width through the b.
      width = width || w;
      cat->kids.push_back(std::move(piece));
    }
    return cat;
  }

  NodePtr Piece(bool& width) {
    bool atomWidth = false;
    NodePtr atom = Atom(atomWidth);
    if (!atom) return nullptr;
    char op = Peek();
    if (AtEnd() || !IsRepeat(op)) {
      width = atomWidth;
      return atom;
    }
    // A loop around something that can match nothing could go round without advancing, so "(a*)*"
    // and "^*" are refused. With "?" the operand is passed at most once, so "(a*)?" is accepted.
    if (!atomWidth && op != '?') return Fail(kErrEmptyOperand), nullptr;
    ++pos_;
    auto rep = std::make_unique<Node>(op == '*' ? Node::Star : op == '+' ? Node::Plus : Node::Quest);
    rep->kids.push_back(std::move(atom));
    // The operand of "+" is known to have width here and is passed at least once; "*" and "?" can
    // be skipped.
    width = op == '+';
    if (!AtEnd() && IsRepeat(Peek())) return Fail(kErrBad), nullptr;
    return rep;
  }

  NodePtr Atom(bool& width) {
    // Needs a character to read; Branch has checked that the pattern is not at its end.
    char c = p_[pos_++];
    width = false;
    switch (c) {
      case '^': return std::make_unique<Node>(Node::Bol);
      case '$': return std::make_unique<Node>(Node::Eol);
      case '.': width = true; return std::make_unique<Node>(Node::Any);
      case '[': width = true; return SetAtom();
      case '(': return Expression(true, width);
      case '|':
      case ')': return Fail(kErrBad), nullptr;
      case '?':
      case '+':
      case '*': return Fail(kErrFollowsNothing), nullptr;
      case '\\':
        if (AtEnd()) return Fail(kErrTrailingBackslash), nullptr;
        // The character after a backslash stands for itself, whatever it is: "\." is a dot and
        // "\n" is the letter n.
        c = p_[pos_++];
        [[fallthrough]];
      default: {
        width = true;
        auto n = std::make_unique<Node>(Node::Char);
        n->c = static_cast<unsigned char>(c);
        return n;
      }
    }
  }

  NodePtr SetAtom() {
    std::bitset<256> set;
    bool negate = false;
    if (Peek() == '^' && !AtEnd()) negate = true, ++pos_;
    // A "]" or "-" in first place is a plain member, so "[]a]" holds both "]" and "a". It also
    // means that a hyphen met in the loop below has a character before it.
    if (!AtEnd() && (Peek() == ']' || Peek() == '-')) set.set(static_cast<unsigned char>(p_[pos_++]));
    while (!AtEnd() && Peek() != ']') {
      if (Peek() == '-') {
        ++pos_;
        // A hyphen just before the closing bracket is a plain member, as in "[a-]".
        if (AtEnd() || Peek() == ']') {
          set.set('-');
          continue;
        }
        // The lower end was already added as a single character, so the range starts one past it:
        // in "[a-c]" from is 98 and to is 99. That is why the check allows to + 1: "[a-a]" gives
        // 98 and 97 and adds nothing, while "[c-a]" gives 100 and 97 and fails.
        int from = static_cast<unsigned char>(p_[pos_ - 2]) + 1;
        int to = static_cast<unsigned char>(p_[pos_]);
        if (from > to + 1) return Fail(kErrRange), nullptr;
        for (int ch = from; ch <= to; ++ch) set.set(ch);
        ++pos_;
      } else {
        set.set(static_cast<unsigned char>(p_[pos_++]));
      }
    }
    if (AtEnd()) return Fail(kErrBad), nullptr;  // no closing "]"
    ++pos_;
    // Folding has to come before negation. "[^a]" then excludes both a and A; the other way round,
    // the A left in the negated set would bring a back.
    if (ignoreCase_) FoldCase(set);
    if (negate) set.flip();
    auto n = std::make_unique<Node>(Node::Set);
    n->arg = static_cast<int>(prog_.sets.size());
    prog_.sets.push_back(set);
    return n;
  }

  std::string_view p_;
  std::size_t pos_ = 0;
  Program& prog_;
  bool ignoreCase_;
  int groups_ = 1;
  std::string error_;
};

// The literal every match must contain: the longest run of plain characters met in sequence
// on the one path all matches take (through single-branch groups; a repetition, a set or an
// alternative ends a run).
class LiteralFinder {
 public:
  std::string Find(const Node& root) {
    Walk(root);
    // The last run has not been compared yet; in "ab(cd)?xyz" this is what makes "xyz" win over
    // "ab".
    Flush();
    return best_;
  }

 private:
  void Walk(const Node& n) {
    switch (n.kind) {
      case Node::Char: run_ += static_cast<char>(n.c); break;
      case Node::Concat:
        for (const auto& k : n.kids) Walk(*k);
        break;
      // A group does not break the run: "a(bc)d" gives "abcd".
      case Node::Group: Walk(*n.kids[0]); break;
      case Node::Alt:
        if (n.kids.size() == 1) Walk(*n.kids[0]);
        else Flush();
        break;
      case Node::Plus:  // its operand is passed at least once
        Flush();
        Walk(*n.kids[0]);
        Flush();
        break;
      // Sets, the any-character, anchors, "*" and "?" add no certain text, so the run ends here.
      default: Flush(); break;
    }
  }
  void Flush() {
    // Only a longer run replaces the best, so among equals the earliest stays.
    if (run_.size() > best_.size()) best_ = run_;
    run_.clear();
  }
  std::string run_, best_;
};

// The run of plain characters at the very start of every match: the leading characters of the
// expression when it is one branch (groups of one branch looked into).
std::string LeadingLiteral(const Node& root) {
  std::string prefix;
  const Node* n = &root;
  for (;;) {
    if (n->kind == Node::Alt && n->kids.size() == 1) n = n->kids[0].get();
    else if (n->kind == Node::Group) n = n->kids[0].get();
    else break;
  }
  // Several alternatives give no prefix, even when they begin alike, as in "ab|ac".
  if (n->kind != Node::Concat) return prefix;
  for (const auto& k : n->kids) {
    // A repeated character is not a plain one: "ab*c" gives "a", since the b may be missing.
    if (k->kind != Node::Char) break;
    prefix += static_cast<char>(k->c);
  }
  return prefix;
}

// Appends instructions to the program and refers to them by index, since the vector may move its
// elements as it grows. Jump targets that lie ahead are filled in once the code before them has
// been emitted.
class Emitter {
 public:
  Emitter(Program& prog, bool ignoreCase) : code_(prog.code), sets_(prog.sets), ignoreCase_(ignoreCase) {}

  // Iterative over concatenations and alternatives; recursion only enters groups and
  // repetitions, whose depth the parser has bounded by the pattern's nesting.
  void Emit(const Node& n) {
    switch (n.kind) {
      case Node::Char:
        // A letter becomes a set of its two cases, b giving {b, B}. Its index is the size before
        // the push, so sets stored by the parser keep theirs.
        if (ignoreCase_ && IsLetter(n.c)) {
          std::bitset<256> both;
          both.set(n.c);
          FoldCase(both);
          Add({Op::Set, 0, 0, 0, static_cast<int>(sets_.size())});
          sets_.push_back(both);
        } else {
          Add({Op::Char, n.c});
        }
        break;
      case Node::Any: Add({Op::Any}); break;
      case Node::Set: Add({Op::Set, 0, 0, 0, n.arg}); break;
      case Node::Bol: Add({Op::Bol}); break;
      case Node::Eol: Add({Op::Eol}); break;
      case Node::Group:
        // Group n uses slots 2n and 2n + 1 for its start and end: group 3 has 6 and 7.
        Add({Op::Save, 0, 0, 0, 2 * n.arg});
        Emit(*n.kids[0]);
        Add({Op::Save, 0, 0, 0, 2 * n.arg + 1});
        break;
      case Node::Concat:
        for (const auto& k : n.kids) Emit(*k);
        break;
      case Node::Alt: {
        std::vector<int> jumps;
        for (std::size_t i = 0; i < n.kids.size(); ++i) {
          // Each branch but the last gets a Split before it and a Jmp after it. For "a|b" emitted
          // at 1: Split to 2 or 4, Char a, Jmp to 5, Char b.
          if (i + 1 < n.kids.size()) {
            int split = Add({Op::Split});
            code_[split].x = Here();
            Emit(*n.kids[i]);
            jumps.push_back(Add({Op::Jmp}));
            code_[split].y = Here();
          } else {
            Emit(*n.kids[i]);
          }
        }
        // The common end is known only after the last branch, so the jumps are collected and set
        // here.
        for (int j : jumps) code_[j].x = Here();
        break;
      }
      case Node::Star: {
        int split = Add({Op::Split});
        code_[split].x = Here();
        Emit(*n.kids[0]);
        int jmp = Add({Op::Jmp});
        // Jumping back to the Split, not to the operand, offers the way out before each pass. "a*"
        // at 1 is Split to 2 or 4, Char a, Jmp to 1.
        code_[jmp].x = split;
        code_[split].y = Here();
        break;
      }
      case Node::Plus: {
        // The operand stands before the Split, so it is passed once before leaving becomes
        // possible.
        int top = Here();
        Emit(*n.kids[0]);
        int split = Add({Op::Split});
        code_[split].x = top;
        code_[split].y = Here();
        break;
      }
      case Node::Quest: {
        int split = Add({Op::Split});
        code_[split].x = Here();
        Emit(*n.kids[0]);
        // Both ways meet after the operand; with no jump back it is passed at most once.
        code_[split].y = Here();
        break;
      }
    }
  }
  int Add(Inst i) {
    code_.push_back(i);
    return static_cast<int>(code_.size()) - 1;
  }

 private:
  int Here() const { return static_cast<int>(code_.size()); }
  std::vector<Inst>& code_;
  std::vector<std::bitset<256>>& sets_;
  bool ignoreCase_;
};

}  // namespace

bool CompilePattern(std::string_view pattern, Program& program, std::string& error, bool ignoreCase) {
  // Parser and Emitter only append, so code and sets from an earlier pattern have to be cleared
  // first. After a failure the program holds no instructions.
  program = Program{};
  Parser parser(pattern, program, ignoreCase);
  NodePtr root = parser.ParseAll(error);
  if (!root) return false;
  // The count includes group 0: "(a)(b)" gives 3.
  program.groups = parser.Groups();
  program.literal = LiteralFinder().Find(*root);
  // When case is ignored a match may begin with the other case of a letter, so no prefix is set.
  // The literal is set either way, in the pattern's own spelling.
  if (!ignoreCase) program.prefix = LeadingLiteral(*root);
  program.ignoreCase = ignoreCase;
  Emitter e(program, ignoreCase);
  // Slots 0 and 1 enclose the whole expression and record the full match as group 0.
  e.Add({Op::Save, 0, 0, 0, 0});
  e.Emit(*root);
  e.Add({Op::Save, 0, 0, 0, 1});
  e.Add({Op::Match});
  return true;
}

}  // namespace vexal::regex
