// What the recognisers read: numbered lines of text. Plain text (tests, the command line) and
// the editor's documents both provide it, so every recogniser works the same on either.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::analysis {

class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::int32_t LineCount() const = 0;
  // The text of a line by 0-based index, without its line end. Sequential access is the fast
  // path; the view stays valid until the next call.
  virtual std::string_view Line(std::int32_t index) const = 0;
  virtual std::string Name() const { return {}; }  // for messages
};

// Lines cut from a buffer at LF (a CR before the LF is dropped, as files are read); a last line
// without a line end is kept.
class TextLines : public LineSource {
 public:
  TextLines() = default;
  explicit TextLines(std::string text, std::string name = {});
  static TextLines FromLines(std::vector<std::string> lines, std::string name = {});

  std::int32_t LineCount() const override { return static_cast<std::int32_t>(starts_.size()); }
  std::string_view Line(std::int32_t index) const override;
  std::string Name() const override { return name_; }

 private:
  std::string text_;
  std::vector<std::uint32_t> starts_, lengths_;
  std::string name_;
};

}  // namespace vexal::analysis
