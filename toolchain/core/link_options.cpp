// Parsing of the linker's and the librarian's command lines.
#include "toolchain/core/link_options.h"

#include <cctype>

namespace vexal::toolchain {

// Turns the two argument lists into option structs in one left-to-right pass, reporting a problem
// as text in the result's error field. The linker's parser sorts plain arguments by the lower-case
// extension computed here, while the librarian's takes each plain argument as an object. Both test
// for an output name and an object only after the loop, so these may come in any order. The
// options are complete only when error is empty.
std::string LowerExtension(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "lib.d/start" the dot is at 3 and the
  // slash at 5, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

LinkParse ParseLinkArguments(const std::vector<std::string>& args) {
  LinkParse r;
  LinkOptions& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty()) continue;
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // again as an option or a file. When nothing follows, it sets the error and the caller returns
    // at once.
    auto next = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a[0] == '-') {
      std::string opt = a.substr(1);
      if (opt == "s") {
        o.strip = true;
      } else if (opt == "dll") {
        o.dll = true;
      } else if (opt == "entry") {
        if (!next(o.entry)) return r;
      } else if (opt == "subsystem") {
        std::string v;
        if (!next(v)) return r;
        v = Lower(v);
        if (v == "console") o.subsystem = Subsystem::Console;
        else if (v == "windows") o.subsystem = Subsystem::Windows;
        else {
          r.error = "unknown subsystem " + v + " (console or windows)";
          return r;
        }
      } else if (opt == "map") {
        if (!next(o.mapFile)) return r;
      } else if (opt == "o") {
        if (!next(o.output)) return r;
      } else if (opt.size() > 1 && opt[0] == 'L') {
        // The folder must be attached: "-Llib" adds "lib", while a bare "-L" is too short for this
        // branch and ends as an unknown option.
        o.libraryDirs.push_back(opt.substr(1));
      } else if (opt.size() > 1 && opt[0] == 'l') {
        o.libraryNames.push_back(opt.substr(1));
      } else {
        r.error = "unknown option " + a;
        return r;
      }
      continue;
    }
    std::string ext = LowerExtension(a);
    if (ext == "res") o.resources.push_back(a);
    else if (ext == "lib" || ext == "a" || ext == "def") o.libraries.push_back(a);
    else o.objects.push_back(a);
  }
  if (o.output.empty()) r.error = "no output file given (-o)";
  else if (o.objects.empty()) r.error = "no object file given";
  return r;
}

LibParse ParseLibArguments(const std::vector<std::string>& args) {
  LibParse r;
  for (const std::string& a : args) {
    if (a.empty()) continue;
    // Only the first five characters are upper-cased, so the switch matches in either case and the
    // file name keeps its spelling: "/out:My.lib" gives "My.lib".
    std::string up = a.substr(0, 5);
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if ((a[0] == '/' || a[0] == '-') && up.substr(1) == "OUT:") {
      r.options.output = a.substr(5);
    } else if (a[0] == '/' || a[0] == '-') {
      r.error = "unknown option " + a;
      return r;
    } else {
      r.options.objects.push_back(a);
    }
  }
  if (r.options.output.empty()) r.error = "no library named (/OUT:<file>)";
  else if (r.options.objects.empty()) r.error = "no object file given";
  return r;
}

}  // namespace vexal::toolchain
