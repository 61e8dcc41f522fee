// Parsing of ocm.exe's command line.
#include "toolchain/core/ocm_options.h"

#include <cctype>

namespace vexal::toolchain {

// Turns the compiler driver's arguments into an options struct and stops at the first bad option
// with a message in the result's error field. Arguments starting with '-' or '/' are options; the
// others are collected as sources in the order given. Conditions on the whole line, such as -M
// needing a file, are tested after the loop, so they do not depend on argument order. Object names
// are worked out separately from each source name.
OcmParse ParseOcmArguments(const std::vector<std::string>& args) {
  OcmParse r;
  OcmOptions& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The prefix length includes the switch character: 2 for "-I", 3 for "-Fo". "-Iinc" gives
    // "inc" from the same argument, while a bare "-I" takes the next one and moves i past it.
    auto valueOf = [&](std::size_t prefix, std::string& out) {
      if (a.size() > prefix) {
        out = a.substr(prefix);
        return true;
      }
      if (i + 1 < args.size()) {
        out = args[++i];
        return true;
      }
      r.error = "option " + a + " needs a value";
      return false;
    };
    if (a.empty()) continue;
    if (a[0] != '-' && a[0] != '/') {
      o.sources.push_back(a);
      continue;
    }
    std::string opt = a.substr(1);
    if (opt == "c") {
      o.compileOnly = true;
    } else if (opt == "M") {
      o.dependencies = true;
    } else if (opt.rfind("Fo", 0) == 0) {
      if (!valueOf(3, o.dependencyFile)) return r;
    } else if (opt[0] == 'I') {
      std::string dir;
      if (!valueOf(2, dir)) return r;
      o.includes.push_back(dir);
    } else if (opt[0] == 'D') {
      std::string def;
      if (!valueOf(2, def)) return r;
      // The first '=' splits the definition, so "A=b=c" becomes name "A" and value "b=c". The name
      // test below catches "-D=1".
      std::size_t eq = def.find('=');
      if (eq == std::string::npos)
        o.defines.emplace_back(def, "");
      else
        o.defines.emplace_back(def.substr(0, eq), def.substr(eq + 1));
      if (o.defines.back().first.empty()) {
        r.error = "option -D needs a name";
        return r;
      }
    } else if (opt == "O") {
      o.optimize = true;
    } else if (opt == "g2" || opt == "g3" || opt == "g4") {
      o.debugLevel = opt[1] - '0';
    } else if (opt == "g") {
      o.debugLevel = 2;
    } else if (opt.rfind("Zp", 0) == 0) {
      std::string n = opt.substr(2);
      // Comparing with the permitted texts first means stoi cannot meet something that is not a
      // number and throw.
      if (n == "1" || n == "2" || n == "4" || n == "8" || n == "16") {
        o.packing = std::stoi(n);
      } else {
        r.error = "structure alignment must be 1, 2, 4, 8 or 16: " + a;
        return r;
      }
    } else if (opt == "A") {
      o.allWarnings = true;
    } else if (opt == "x") {
      o.browseInfo = true;
    } else if (opt == "S") {
      o.assemblyListing = true;
    } else if (opt == "z") {
      o.intermediate = true;
    } else if (opt == "p6") {
      o.pentiumPro = true;
    } else {
      r.error = "unknown option " + a;
      return r;
    }
  }
  if (o.sources.empty()) r.error = "no source file given";
  else if (o.dependencies && o.dependencyFile.empty()) r.error = "option -M needs -Fo<file>";
  return r;
}

// The folder is removed before the dot is sought, so a dot in a folder name is not taken for an
// extension: "lib.d\start" gives "start.obj".
std::string ObjectNameFor(const std::string& source) {
  std::size_t slash = source.find_last_of("\\/");
  std::string base = slash == std::string::npos ? source : source.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base + ".obj";
}

}  // namespace vexal::toolchain
