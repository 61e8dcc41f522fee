// Compiling and matching. The matcher simulates all paths of the program at once, one text
// position at a time, keeping the threads in priority order; the first thread to reach Match
// is the match a backtracking matcher would have found (leftmost, greedy, first alternative
// first). Each position costs at most one visit per instruction, so the time is bounded by
// program size times text length and the memory by the program size.
#include "editor/regex/regex.h"

#include <array>
#include <cstring>

#include "editor/regex/program.h"

namespace vexal::regex {

namespace {

using Slots = std::array<int, 2 * MatchResult::kMaxGroups>;

struct Thread {
  int pc;
  Slots slots;
};

// The threads alive at one text position, in priority order, each instruction at most once.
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
  std::vector<Thread>& Threads() { return threads_; }

 private:
  std::vector<Thread> threads_;
  std::vector<unsigned> mark_;
  unsigned generation_ = 1;
};

// Follows every jump, split and assertion from `pc` at text position `pos`, appending the
// threads that wait for a character (or have matched) to `list` in priority order. An explicit
// stack replaces recursion.
void AddThread(const Program& prog, ThreadList& list, std::vector<Thread>& stack, int pc,
               const Slots& slots, std::size_t pos, std::size_t len) {
  stack.clear();
  stack.push_back({pc, slots});
  while (!stack.empty()) {
    Thread t = stack.back();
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
        t.slots[in.arg] = static_cast<int>(pos);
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

}  // namespace

struct Regex::Scratch {
  explicit Scratch(std::size_t size) : current(size), next(size) {}
  ThreadList current, next;
  std::vector<Thread> stack;
};

Regex::Regex() = default;
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Compile(std::string_view pattern, bool ignoreCase) {
  program_.reset();
  scratch_.reset();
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
  const std::size_t len = text.size();
  if (!scratch_) scratch_ = std::make_unique<Scratch>(prog.code.size());
  ThreadList& current = scratch_->current;
  ThreadList& next = scratch_->next;
  std::vector<Thread>& stack = scratch_->stack;
  Slots none;
  none.fill(-1);
  bool matched = false;
  Slots best = none;

  // A literal first character lets the search skip ahead to its next occurrence.
  int firstChar = -1;
  if (prog.code.size() > 1 && prog.code[1].op == Op::Char) firstChar = prog.code[1].c;

  current.Clear();
  for (std::size_t pos = from;; ++pos) {
    if (!matched) {
      if (current.Threads().empty() && firstChar >= 0) {
        const void* hit = pos < len ? std::memchr(text.data() + pos, firstChar, len - pos) : nullptr;
        if (!hit) break;
        pos = static_cast<const char*>(hit) - text.data();
      }
      AddThread(prog, current, stack, 0, none, pos, len);
    }
    if (current.Threads().empty()) break;
    next.Clear();
    const int ch = pos < len ? static_cast<unsigned char>(text[pos]) : -1;
    auto& threads = current.Threads();
    for (std::size_t i = 0; i < threads.size(); ++i) {
      const Thread& t = threads[i];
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
      if (step) AddThread(prog, next, stack, t.pc + 1, t.slots, pos + 1, len);
    }
    std::swap(current, next);
    if (pos >= len) break;
  }
  if (!matched || best[0] < 0 || static_cast<std::size_t>(best[0]) >= len) return false;
  for (int g = 0; g < MatchResult::kMaxGroups; ++g) {
    result.start[g] = best[2 * g];
    result.end[g] = best[2 * g + 1];
    if (result.start[g] < 0 || result.end[g] < 0) result.start[g] = result.end[g] = -1;
  }
  return true;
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
