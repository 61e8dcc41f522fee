// What the CMS benchmarks give a session: an output that shows nothing and a prompt that
// answers yes to every question and prints errors, so that a failed step is seen.
#pragma once
#include <cstdio>
#include <string_view>

#include "cms/ops/cms_session.h"
#include "platform/prompt.h"

namespace vexal::bench {

class Silent : public cms::CmsOutput {
 public:
  void Line(std::string_view) override {}
};

class YesPrompt : public Prompt {
 public:
  void ShowError(std::string_view text) override { std::fprintf(stderr, "error: %.*s\n", int(text.size()), text.data()); }
  void ShowInfo(std::string_view) override {}
  Answer Ask(std::string_view, Buttons) override { return Answer::Yes; }
};

}  // namespace vexal::bench
