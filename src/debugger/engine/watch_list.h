// The watched expressions: each keeps its text, where its value lives and a copy of its bytes,
// so that after every halt the changed ones can be marked. Newest first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/engine/evaluator.h"

namespace vexal::debugger {

inline constexpr std::uint32_t kMaxWatchBytes = 1024;

struct Watch {
  std::string text;
  std::uint32_t address = 0, size = 0, type = 0;
  std::vector<std::uint8_t> bytes;
  std::string valueText;
  bool changed = false;
};

class WatchList {
 public:
  // Evaluates the text and watches it; "" on success, else the text for the user. A watch of
  // the same text is replaced.
  [[nodiscard]] std::string Add(EvalContext& c, const std::string& text);
  // After a halt: every watch evaluated again and marked when its bytes changed.
  void Refresh(EvalContext& c);
  [[nodiscard]] const std::vector<Watch>& Watches() const { return watches_; }

 private:
  std::vector<Watch> watches_;
};

}  // namespace vexal::debugger
