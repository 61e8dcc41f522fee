// The words of the declaration being read and the completion of a declarator from them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "analysis/declarations/declarations.h"

namespace vexal::analysis {

inline constexpr std::size_t kDeclarationWords = 10;

[[nodiscard]] bool IsCKeyword(std::string_view word);

class DeclaratorBuffer {
 public:
  // Adds a word; when the buffer is full the word overwrites the last slot.
  void Push(std::string word);
  void Clear() { words_.clear(); }
  [[nodiscard]] std::size_t Size() const { return words_.size(); }
  [[nodiscard]] const std::vector<std::string>& Words() const { return words_; }
  // Completes a declarator into `out`: false when the words do not make one. The type
  // keywords stay in the buffer for the next declarator of the same declaration.
  bool Complete(std::vector<Declarator>& out, std::int32_t line);

 private:
  std::vector<std::string> words_;
};

}  // namespace vexal::analysis
