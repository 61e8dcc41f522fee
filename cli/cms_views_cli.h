// vexal-cli cms journal, cms release and cms history: the views of the Versions menu on the
// command line (see cmd_cms_views.cpp).
#pragma once
#include <string>
#include <vector>

namespace vexal::cli {

bool IsCmsViewVerb(const std::string& verb);
int RunCmsView(const std::vector<std::string>& args);
extern const char* const kCmsViewUsage;

}  // namespace vexal::cli
