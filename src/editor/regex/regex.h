// The regular-expression engine used by search and replace, grep and the language patterns.
//
// Syntax: literal characters, "." (any character), "^" (start of the text), "$" (end of the
// text), "[...]" sets with ranges and "^" negation, "(...)" groups (at most 9), "|" alternatives,
// "*", "+", "?" after an atom, and "\" quoting the next character. Matching returns the leftmost
// match with greedy repetition, as a backtracking matcher would, but it runs as a breadth-first
// simulation over the compiled program: its time is bounded by pattern size times text length
// and it never recurses, whatever the pattern.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::regex {

// Where a match lies: offsets into the text handed to Match. Group 0 is the whole match;
// groups that took no part in the match have start -1.
struct MatchResult {
  static constexpr int kMaxGroups = 10;
  int start[kMaxGroups];
  int end[kMaxGroups];
  int Length() const { return end[0] - start[0]; }
};

struct Program;
class LazyDfa;

// One Regex must not be used by two threads at once: matching keeps scratch state in it.
class Regex {
 public:
  Regex();
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // Compiles `pattern`. On failure returns false and Error() holds the message for the user;
  // the previous program is dropped either way. With `ignoreCase` the letters of the text
  // match in either case (the pattern is not rewritten, so ranges keep their meaning).
  bool Compile(std::string_view pattern, bool ignoreCase = false);
  bool IgnoresCase() const;
  // Text every match contains (empty when the expression guarantees none). Search uses it to
  // turn down texts without it at once; grep uses it to skip whole stretches of a file.
  const std::string& RequiredLiteral() const;
  bool Compiled() const { return program_ != nullptr; }
  const std::string& Error() const { return error_; }
  const std::string& Source() const { return source_; }

  // The leftmost match in `text`, searching from offset `from`. "^" matches only at offset 0 of
  // `text`, "$" only at its end. A match that starts at the end of the text (an empty match
  // there) counts as none. Returns false when there is no match or nothing is compiled.
  bool Search(std::string_view text, MatchResult& result, std::size_t from = 0) const;

  // The offset of the leftmost match and its length, or -1.
  int Match(std::string_view text, int& length) const;

  // Whether Search(text) would find a match, without its place: quicker on long runs of
  // texts, as grep asks (see lazy_dfa.h).
  bool HasMatch(std::string_view text) const;

 private:
  struct Scratch;  // the matcher's thread lists, kept between searches
  bool Run(std::string_view text, MatchResult& result, std::size_t from) const;
  std::unique_ptr<Program> program_;
  mutable std::unique_ptr<Scratch> scratch_;
  mutable std::unique_ptr<LazyDfa> dfa_;
  std::string error_;
  std::string source_;
};

}  // namespace vexal::regex
