// The build's capture buffer (see build_capture.h).
#include "shell/output/build_capture.h"

namespace vexal::output {

namespace {

constexpr std::string_view kDriver = "ocm.exe";

// "C:\ocm\bin\ocm.exe -c file.c" shows as "file.c"; "ocm.exe ..." alone stays as it is.
void StripCompilerDriver(std::string& buffer) {
  const std::size_t blank = buffer.find(' ');
  if (blank == std::string::npos || blank < kDriver.size() + 1) return;
  if (std::string_view(buffer).substr(blank - kDriver.size(), kDriver.size()) != kDriver) return;
  std::size_t start = buffer.find_first_not_of(' ', blank);
  if (start == std::string::npos) start = buffer.size();
  if (buffer.compare(start, 2, "-c") == 0) start = std::min(buffer.size(), start + 3);
  buffer.erase(0, start);
}

void AddPieces(std::string_view line, std::vector<std::string>& lines) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  for (std::size_t at = 0; at < line.size(); at += kCapturePiece) lines.emplace_back(line.substr(at, kCapturePiece));
}

}  // namespace

std::vector<std::string> BuildCapture::Take(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() > kCaptureLimit) buffer_.erase(0, buffer_.size() - kCaptureLimit);
  std::vector<std::string> lines;
  // Every complete line goes to the list; the text after the last line feed waits for more,
  // unless it is already long.
  for (;;) {
    StripCompilerDriver(buffer_);
    const std::size_t lineEnd = buffer_.find('\n');
    if (lineEnd == std::string::npos) break;
    AddPieces(std::string_view(buffer_).substr(0, lineEnd), lines);
    buffer_.erase(0, lineEnd + 1);
  }
  if (buffer_.size() > kCaptureFlushLength) {
    AddPieces(buffer_, lines);
    buffer_.clear();
  }
  return lines;
}

}  // namespace vexal::output
