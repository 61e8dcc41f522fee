// vexal-cli grep [-i] [-w] [-r] [-E] PATTERN MASKS DIR: the grep of the editor on a folder
// tree. Prints the title line and one line per hit as the output window shows them. Exit
// code 0 with hits, 1 without, 2 on an error (a malformed expression, a missing folder, a
// bad argument); files that cannot be read are named on standard error.
#include <algorithm>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <string>
#include <system_error>

#include "command.h"
#include "platform/file_system.h"
#include "utils/grep/grep.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vexal-cli grep [-i] [-w] [-r] [-E] PATTERN MASKS DIR\n");
  return 2;
}

int RunGrep(const std::vector<std::string>& args) {
  vexal::grep::GrepRequest request;
  std::vector<std::string> words;
  bool options = true;
  for (const auto& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      for (std::size_t k = 1; k < a.size(); ++k) {
        switch (a[k]) {
          case 'i': request.flags &= static_cast<std::uint16_t>(~vexal::grep::kGrepCaseSensitive); break;
          case 'w': request.flags |= vexal::grep::kGrepWholeWords; break;
          case 'r': request.flags |= vexal::grep::kGrepSubfolders; break;
          case 'E': request.flags |= vexal::grep::kGrepRegex; break;
          default: return Usage();
        }
      }
    } else {
      words.push_back(a);
    }
  }
  if (words.size() != 3) return Usage();
  request.text = words[0];
  request.masks = words[1];
  request.directory = words[2];
  if (request.text.empty()) {
    std::fprintf(stderr, "vexal-cli grep: Empty search string?\n");
    return 2;
  }
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  auto result = vexal::grep::RunGrep(vexal::RealFileSystem(), request, {}, threads);
  if (result.malformed || !result.error.empty()) {
    std::fprintf(stderr, "vexal-cli grep: %s\n", result.error.c_str());
    return 2;
  }
  for (const auto& u : result.unreadable) std::fprintf(stderr, "vexal-cli grep: %s\n", u.c_str());
  std::error_code ec;
  const std::string current = std::filesystem::current_path(ec).string();
  const std::string masks = request.masks.empty() ? vexal::grep::kDefaultMasks : request.masks;
  std::string out = vexal::grep::FormatTitle(request.text, masks, result.hits.size()) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  out.clear();
  for (const auto& hit : result.hits) {
    out += vexal::grep::FormatHit(hit, ec ? std::string() : current);
    out += '\n';
    if (out.size() > 65536) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return result.hits.empty() ? 1 : 0;
}

}  // namespace

VEXAL_CLI_COMMAND("grep", "grep [-i] [-w] [-r] [-E] PATTERN MASKS DIR   search a text in the files of a folder tree",
                  RunGrep);
