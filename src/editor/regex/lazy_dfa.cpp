// The automaton behind Regex::HasMatch; see lazy_dfa.h.
#include "editor/regex/lazy_dfa.h"

#include <algorithm>

#include "editor/regex/program.h"

namespace vexal::regex {

// Answers match or no match by walking memoised states: HasMatch follows the next tables, Step
// works out a missing entry from the state's waiting instructions, and StateFor turns the
// resulting kernel into a numbered state, expanding it through Close. States stay in place between
// calls, so later texts reuse them. The program is held by reference and must outlive this object.
LazyDfa::LazyDfa(const Program& program) : program_(program), mark_(program.code.size(), 0) {}

void LazyDfa::Close(const std::vector<int>& pcs, bool bol, bool eol, std::vector<int>* waiting, bool& match) {
  // A new generation unmarks every instruction without touching mark_. When the counter wraps to
  // 0, stale marks could equal a coming generation, so they are cleared once.
  if (++generation_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0);
    generation_ = 1;
  }
  stack_.assign(pcs.rbegin(), pcs.rend());
  while (!stack_.empty()) {
    const int pc = stack_.back();
    stack_.pop_back();
    if (mark_[static_cast<std::size_t>(pc)] == generation_) continue;
    mark_[static_cast<std::size_t>(pc)] = generation_;
    const Inst& in = program_.code[static_cast<std::size_t>(pc)];
    switch (in.op) {
      case Op::Jmp: stack_.push_back(in.x); break;
      case Op::Split:
        stack_.push_back(in.y);
        stack_.push_back(in.x);
        break;
      case Op::Save: stack_.push_back(pc + 1); break;
      case Op::Bol:
        if (bol) stack_.push_back(pc + 1);
        break;
      case Op::Eol:
        if (eol) stack_.push_back(pc + 1);
        break;
      case Op::Match: match = true; break;
      default:
        if (waiting) waiting->push_back(pc);
        break;
    }
  }
  if (waiting) std::sort(waiting->begin(), waiting->end());
}

std::int32_t LazyDfa::StateFor(std::vector<int> kernel, bool atStart) {
  auto key = std::make_pair(atStart, kernel);
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  // Checked after the lookup, so a full table still serves the states it has.
  if (states_.size() >= kMaxStates) return kFull;
  State s;
  s.kernel = std::move(kernel);
  s.atStart = atStart;
  s.next.fill(kUnknown);
  // Alive here: what the last byte led to, and a match starting here (instruction 0).
  std::vector<int> entered = s.kernel;
  entered.push_back(0);
  // "$" is false here because matchHere is read only while another byte follows.
  Close(entered, atStart, false, &s.waiting, s.matchHere);
  // At the text's end no match may start, so only the kernel counts there.
  Close(s.kernel, atStart, true, nullptr, s.matchAtEnd);
  const auto id = static_cast<std::int32_t>(states_.size());
  states_.push_back(std::move(s));
  known_.emplace(std::move(key), id);
  return id;
}

std::int32_t LazyDfa::Step(std::int32_t state, unsigned char byte) {
  std::vector<int> kernel;
  for (int pc : states_[static_cast<std::size_t>(state)].waiting) {
    const Inst& in = program_.code[static_cast<std::size_t>(pc)];
    const bool takes = in.op == Op::Any || (in.op == Op::Char && in.c == byte) ||
                       (in.op == Op::Set && program_.sets[static_cast<std::size_t>(in.arg)].test(byte));
    if (takes) kernel.push_back(pc + 1);
  }
  // Sorted and without duplicates, equal sets give equal keys in known_ and share one state.
  std::sort(kernel.begin(), kernel.end());
  kernel.erase(std::unique(kernel.begin(), kernel.end()), kernel.end());
  const std::int32_t to = StateFor(std::move(kernel), false);
  // StateFor may have reallocated states_, so the entry is indexed afresh. A kFull answer is not
  // stored; the entry stays kUnknown.
  if (to != kFull) states_[static_cast<std::size_t>(state)].next[byte] = to;
  return to;
}

std::optional<bool> LazyDfa::HasMatch(std::string_view text) {
  if (text.empty()) return false;  // a match starting at the end counts as none
  if (start_ == kUnknown) start_ = StateFor({}, true);
  std::int32_t s = start_;
  if (s == kFull) return std::nullopt;
  for (const char ch : text) {
    const State& here = states_[static_cast<std::size_t>(s)];
    if (here.matchHere) return true;
    const auto byte = static_cast<unsigned char>(ch);
    std::int32_t to = here.next[byte];
    // Step can grow states_ and leave `here` dangling, so `here` is not read after this call.
    if (to == kUnknown) to = Step(s, byte);
    if (to == kFull) return std::nullopt;
    s = to;
  }
  return states_[static_cast<std::size_t>(s)].matchAtEnd;
}

}  // namespace vexal::regex
