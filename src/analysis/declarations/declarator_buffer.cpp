/*
 * Collects the words of a C declaration and turns them into declarators, and decides from a
 * keyword alone whether it can open one. Words are pushed in text order; Complete finds the name
 * among them, copies them all into the result and cuts the buffer back to its leading type words.
 * The next name after a comma is then pushed onto the same type. Clear has to come between
 * declarations, or the old type words would lead the next one.
 */
#include "analysis/declarations/declarator_buffer.h"

#include <algorithm>
#include <cctype>

#include "editor/language/language.h"

namespace vexal::analysis {
namespace {

// The C keywords that never open a declaration ("sizeof" does for parameters).
constexpr std::string_view kNotDeclaring[] = {"if",    "for",      "else",   "do",   "while",   "break",
                                              "switch", "case",     "continue", "return", "goto", "default",
                                              "entry", "const",    "class",  "enum", "sizeof"};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

bool IsCKeyword(std::string_view word) {
  const auto& words = CKeywords();
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool IsDeclarationKeyword(std::string_view k, bool forParameters) {
  if (IsCKeyword(k)) {
    if (forParameters && k == "sizeof") return true;
    return std::find(std::begin(kNotDeclaring), std::end(kNotDeclaring), k) == std::end(kNotDeclaring);
  }
  // A keyword the user added counts by its first letters.
  if (k.empty()) return false;
  // The first test that hits rejects the word and the rest is accepted: `uint8` passes, `byte`
  // fails on its `b`, and `dword` fails because its third letter is not `u`.
  const char c = k[0];
  if (c == 'b' || c == 'g' || c == 'w') return false;
  if (c == 'f' && k != "float") return false;
  if (c == 'c' && !StartsWith(k, "ch")) return false;
  if (c == 'd' && !(k.size() > 2 && k[2] == 'u')) return false;
  if (c == 'e' && !StartsWith(k, "ex")) return false;
  // The two modes differ here: `i64` is refused for parameters, which want `in`, but accepted in a
  // body, where only `if` is refused.
  if (forParameters ? (c == 'i' && !StartsWith(k, "in")) : StartsWith(k, "if")) return false;
  if (c == 'r' && !(k.size() > 2 && k[2] == 'g')) return false;
  if (StartsWith(k, "sw") || (!forParameters && StartsWith(k, "si"))) return false;
  return true;
}

void DeclaratorBuffer::Push(std::string word) {
  if (words_.size() < kDeclarationWords)
    words_.push_back(std::move(word));
  else
    words_.back() = std::move(word);
}

bool DeclaratorBuffer::Complete(std::vector<Declarator>& out, std::int32_t line) {
  if (words_.size() < 2) {
    // A lone word is a name of type int, but only as the first declarator ("void" is none).
    if (words_.size() != 1 || !out.empty() || words_[0] == "void") return false;
    words_.insert(words_.begin(), "int");
  }
  // The first word counts as the type even when it is no keyword: `FILE * fp` gives first 1 and at
  // 2, the name `fp`.
  std::size_t first = 1;  // the first word that is no keyword, from the second on
  while (first < words_.size() && IsCKeyword(words_[first])) ++first;
  std::size_t at = first;
  while (at < words_.size() && (words_[at] == "*" || words_[at] == "(" || words_[at] == "(*")) ++at;
  if (at >= words_.size()) return false;
  const std::string& lead = words_[0];
  // After these words the name found so far may be a tag or type: in `struct node * next`, at
  // moves from `node` to `next`. The letter test keeps `static count [` at `count`.
  if ((lead == "struct" || lead == "static" || lead == "register" || lead == "extern") && at + 1 < words_.size()) {
    std::size_t next = at + 1;
    while (next < words_.size() && words_[next] == "*") ++next;
    if (next < words_.size() && std::isalpha(static_cast<unsigned char>(words_[next][0]))) at = next;
  }
  Declarator d;
  d.name = words_[at];
  d.words = words_;
  d.line = line;
  out.push_back(std::move(d));
  // Stars and the name belong to one declarator only: after `unsigned int * p`, `unsigned int`
  // stays for the next.
  words_.resize(std::min(first, words_.size()));
  return true;
}

}  // namespace vexal::analysis
