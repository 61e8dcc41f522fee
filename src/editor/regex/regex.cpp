// Compiling and matching. The matcher simulates all paths of the program at once, one text
// position at a time, keeping the threads in priority order; the first thread to reach Match
// is the match a backtracking matcher would have found (leftmost, greedy, first alternative
// first). Each position costs at most one visit per instruction, so the time is bounded by
// program size times text length and the memory by the program size.
//
// Speed: threads carry only the group slots the expression has (an expression without groups
// carries two); while no thread is alive the matcher jumps to the next place where a match can
// begin (the pattern's literal prefix, or its first character); and a text without the
// literal every match contains is turned down before any simulation.
#include "editor/regex/regex.h"

#include <array>
#include <cstring>

#include "editor/regex/lazy_dfa.h"
#include "editor/regex/program.h"

namespace vexal::regex {

namespace {

template <std::size_t N>
struct Thread {
  int pc;
  std::array<int, N> slots;
};

// The threads alive at one text position, in priority order, each instruction at most once.
template <std::size_t N>
class ThreadList {
 public:
  explicit ThreadList(std::size_t size) : mark_(size, 0) {}
  void Clear() {
    threads_.clear();
    ++generation_;
  }
  bool Visit(int pc) {
    if (mark_[pc] == generation_) return false;
    mark_[pc] = generation_;
    return true;
  }
  std::vector<Thread<N>>& Threads() { return threads_; }

 private:
  std::vector<Thread<N>> threads_;
  std::vector<unsigned> mark_;
  unsigned generation_ = 1;
};

template <std::size_t N>
struct Lists {
  explicit Lists(std::size_t size) : current(size), next(size) {}
  ThreadList<N> current, next;
  std::vector<Thread<N>> stack;
};

// Follows every jump, split and assertion from `pc` at text position `pos`, appending the
// threads that wait for a character (or have matched) to `list` in priority order. An explicit
// stack replaces recursion.
template <std::size_t N>
void AddThread(const Program& prog, ThreadList<N>& list, std::vector<Thread<N>>& stack, int pc,
               const std::array<int, N>& slots, std::size_t pos, std::size_t len) {
  stack.clear();
  stack.push_back({pc, slots});
  while (!stack.empty()) {
    Thread<N> t = stack.back();
    stack.pop_back();
    for (;;) {
      if (!list.Visit(t.pc)) break;
      const Inst& in = prog.code[t.pc];
      if (in.op == Op::Jmp) {
        t.pc = in.x;
      } else if (in.op == Op::Split) {
        stack.push_back({in.y, t.slots});
        t.pc = in.x;
      } else if (in.op == Op::Save) {
        if (static_cast<std::size_t>(in.arg) < N) t.slots[in.arg] = static_cast<int>(pos);
        ++t.pc;
      } else if (in.op == Op::Bol) {
        if (pos != 0) break;
        ++t.pc;
      } else if (in.op == Op::Eol) {
        if (pos != len) break;
        ++t.pc;
      } else {
        list.Threads().push_back(t);
        break;
      }
    }
  }
}

// The next place at or after `pos` where a match can begin; npos when there is none.
std::size_t NextStart(const Program& prog, std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return std::string_view::npos;
  if (prog.prefix.size() > 1) return text.find(prog.prefix, pos);
  if (prog.code.size() > 1 && prog.code[1].op == Op::Char) {
    const void* hit = std::memchr(text.data() + pos, prog.code[1].c, text.size() - pos);
    return hit ? static_cast<const char*>(hit) - text.data() : std::string_view::npos;
  }
  return pos;
}

template <std::size_t N>
bool Simulate(const Program& prog, Lists<N>& lists, std::string_view text, MatchResult& result, std::size_t from) {
  const std::size_t len = text.size();
  ThreadList<N>& current = lists.current;
  ThreadList<N>& next = lists.next;
  std::array<int, N> none;
  none.fill(-1);
  bool matched = false;
  std::array<int, N> best = none;
  const bool canSkip = prog.prefix.size() > 1 || (prog.code.size() > 1 && prog.code[1].op == Op::Char);

  current.Clear();
  for (std::size_t pos = from;; ++pos) {
    if (!matched) {
      if (current.Threads().empty() && canSkip) {
        pos = NextStart(prog, text, pos);
        if (pos == std::string_view::npos) break;
      }
      AddThread(prog, current, lists.stack, 0, none, pos, len);
    }
    if (current.Threads().empty()) break;
    next.Clear();
    const int ch = pos < len ? static_cast<unsigned char>(text[pos]) : -1;
    auto& threads = current.Threads();
    for (std::size_t i = 0; i < threads.size(); ++i) {
      const Thread<N>& t = threads[i];
      const Inst& in = prog.code[t.pc];
      bool step = false;
      switch (in.op) {
        case Op::Match:
          matched = true;
          best = t.slots;
          i = threads.size();  // lower-priority threads lose
          continue;
        case Op::Char: step = ch == in.c; break;
        case Op::Any: step = ch >= 0; break;
        case Op::Set: step = ch >= 0 && prog.sets[in.arg].test(ch); break;
        default: break;
      }
      if (step) AddThread(prog, next, lists.stack, t.pc + 1, t.slots, pos + 1, len);
    }
    std::swap(current, next);
    if (pos >= len) break;
  }
  if (!matched || best[0] < 0 || static_cast<std::size_t>(best[0]) >= len) return false;
  for (int g = 0; g < MatchResult::kMaxGroups; ++g) {
    const std::size_t s = 2 * static_cast<std::size_t>(g);
    result.start[g] = s < N ? best[s] : -1;
    result.end[g] = s + 1 < N ? best[s + 1] : -1;
    if (result.start[g] < 0 || result.end[g] < 0) result.start[g] = result.end[g] = -1;
  }
  return true;
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` holds `literal`, letters compared in either case when asked.
bool Contains(std::string_view text, const std::string& literal, bool ignoreCase) {
  if (!ignoreCase) return text.find(literal) != std::string_view::npos;
  const char first = Fold(literal[0]);
  for (std::size_t at = 0; at + literal.size() <= text.size(); ++at) {
    if (Fold(text[at]) != first) continue;
    std::size_t k = 1;
    while (k < literal.size() && Fold(text[at + k]) == Fold(literal[k])) ++k;
    if (k == literal.size()) return true;
  }
  return false;
}

constexpr std::size_t kAllSlots = 2 * MatchResult::kMaxGroups;

}  // namespace

// Thread lists for expressions without groups and for those with, kept between searches.
struct Regex::Scratch {
  explicit Scratch(std::size_t size) : whole(size), groups(size) {}
  Lists<2> whole;
  Lists<kAllSlots> groups;
};

Regex::Regex() = default;
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Compile(std::string_view pattern, bool ignoreCase) {
  program_.reset();
  scratch_.reset();
  dfa_.reset();
  error_.clear();
  source_.assign(pattern);
  auto prog = std::make_unique<Program>();
  if (!CompilePattern(pattern, *prog, error_, ignoreCase)) return false;
  program_ = std::move(prog);
  return true;
}

bool Regex::IgnoresCase() const { return program_ && program_->ignoreCase; }

const std::string& Regex::RequiredLiteral() const {
  static const std::string kNone;
  return program_ ? program_->literal : kNone;
}

bool Regex::Search(std::string_view text, MatchResult& result, std::size_t from) const {
  if (!program_ || from > text.size()) return false;
  if (!program_->literal.empty() && !Contains(text.substr(from), program_->literal, program_->ignoreCase))
    return false;
  return Run(text, result, from);
}

bool Regex::Run(std::string_view text, MatchResult& result, std::size_t from) const {
  const Program& prog = *program_;
  if (!scratch_) scratch_ = std::make_unique<Scratch>(prog.code.size());
  if (prog.groups == 1) return Simulate(prog, scratch_->whole, text, result, from);
  return Simulate(prog, scratch_->groups, text, result, from);
}

bool Regex::HasMatch(std::string_view text) const {
  if (!program_) return false;
  if (!dfa_) dfa_ = std::make_unique<LazyDfa>(*program_);
  if (auto answer = dfa_->HasMatch(text)) return *answer;
  MatchResult ignored;
  return Search(text, ignored);
}

int Regex::Match(std::string_view text, int& length) const {
  MatchResult r;
  if (!Search(text, r)) {
    length = 0;
    return -1;
  }
  length = r.Length();
  return r.start[0];
}

}  // namespace vexal::regex
