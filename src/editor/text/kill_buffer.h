// The kill buffer: the editor's internal clipboard. A line end inside it is the byte 10. Its
// version grows with every change, so the clipboard is only written when there is news.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vexal {

class KillBuffer {
 public:
  void Clear() {
    bytes_.clear();
    ++version_;
  }
  void Append(char c) {
    bytes_.push_back(c);
    ++version_;
  }
  void Append(std::string_view s) {
    bytes_.append(s);
    ++version_;
  }
  void Assign(std::string_view s) {
    bytes_.assign(s);
    ++version_;
  }
  const std::string& bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }
  std::uint64_t version() const { return version_; }

 private:
  std::string bytes_;
  std::uint64_t version_ = 0;
};

// The kill buffer's bytes as clipboard text: every byte 10 becomes 13, 10; nothing is cut.
std::string KillBufferToClipboardText(std::string_view kill);
// Clipboard text as kill buffer bytes: every byte 13 is dropped.
std::string ClipboardTextToKillBuffer(std::string_view text);

}  // namespace vexal
