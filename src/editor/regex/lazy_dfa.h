// Whether a text holds a match at all, answered by a deterministic automaton built from the
// compiled program as the texts ask for its states: each state is the set of instructions the
// simulation would have alive, so a text costs one table look-up per byte once its states
// exist. It gives no positions; grep asks it first and keeps the simulation for positions.
// The states kept are capped; a text that needs more is answered by the simulation instead.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vexal::regex {

struct Program;

class LazyDfa {
 public:
  static constexpr std::size_t kMaxStates = 2048;

  explicit LazyDfa(const Program& program);
  // Whether `text` holds a match that starts before its end, as Regex::Search would find
  // one; nothing when the states needed outgrow the cap.
  std::optional<bool> HasMatch(std::string_view text);

 private:
  struct State {
    std::vector<int> kernel;  // instructions entered after the last byte, sorted
    bool atStart = false;     // the state of text offset 0 ("^" holds)
    bool matchHere = false;   // a match ends here (a new match may start here)
    bool matchAtEnd = false;  // a match ends here when this is the text's end ("$" holds)
    std::vector<int> waiting; // the byte-consuming instructions alive here
    std::array<std::int32_t, 256> next;
  };
  static constexpr std::int32_t kUnknown = -1;
  static constexpr std::int32_t kFull = -2;

  std::int32_t StateFor(std::vector<int> kernel, bool atStart);
  std::int32_t Step(std::int32_t state, unsigned char byte);
  // The instructions that wait for a byte from `pcs` on, and whether Match is reached.
  void Close(const std::vector<int>& pcs, bool bol, bool eol, std::vector<int>* waiting, bool& match);

  const Program& program_;
  std::vector<State> states_;
  std::map<std::pair<bool, std::vector<int>>, std::int32_t> known_;
  std::vector<unsigned> mark_;
  unsigned generation_ = 0;
  std::vector<int> stack_;
  std::int32_t start_ = kUnknown;
};

}  // namespace vexal::regex
