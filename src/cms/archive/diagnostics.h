// What reading or changing a CMS file reports: errors end the operation, warnings are counted
// (an operation that would rewrite the CMS file then leaves it alone), notices are only shown.
#pragma once
#include <string>
#include <vector>

namespace vexal::cms {

enum class CmsMessageKind { Error, Warning, Notice };

struct CmsMessage {
  CmsMessageKind kind;
  std::string text;
};

struct CmsDiagnostics {
  std::vector<CmsMessage> messages;
  int counted = 0;      // warnings and errors
  bool failed = false;  // an error was reported

  void Error(std::string text) {
    ++counted;
    failed = true;
    messages.push_back({CmsMessageKind::Error, std::move(text)});
  }
  void Warning(std::string text) {
    ++counted;
    messages.push_back({CmsMessageKind::Warning, std::move(text)});
  }
  void Notice(std::string text) {
    if (notices_++ < kMaxNotices) messages.push_back({CmsMessageKind::Notice, std::move(text)});
  }
  std::string FirstError() const {
    for (const auto& m : messages)
      if (m.kind == CmsMessageKind::Error) return m.text;
    return {};
  }

 private:
  static constexpr int kMaxNotices = 20;  // a garbage file must not flood the user
  int notices_ = 0;
};

}  // namespace vexal::cms
