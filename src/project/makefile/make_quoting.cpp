// Escaping and quoting for makefiles and the command lines make starts.
#include "project/makefile/make_quoting.h"

#include <vector>

#include "project/makefile/source_names.h"

namespace vexal::project {
namespace {

// Turns paths and arguments into text that make and the command line read back as the same value,
// or refuses them with a message naming the value. RulePath serves targets and prerequisites, and
// RecipeArgument serves recipe lines; AssignedArgument adds a second pass over RecipeArgument's
// result because a definition also needs "#" escaped. RecipeCommand leaves the user's own quoting
// alone. The functions share no state, and a refused result has empty text.
MakeText Refuse(const std::string& name, char c) {
  std::string shown = (static_cast<unsigned char>(c) < 32) ? "a control character" : std::string("'") + c + "'";
  return {{}, "The name '" + name + "' cannot be written into the makefile: it contains " + shown};
}

// The cast matters: with a signed char, bytes from 128 up in accented names would be negative and
// pass for control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// Characters make reads as syntax in a target or prerequisite list.
bool SpecialInRule(const std::string& p, std::size_t i) {
  char c = p[i];
  if (IsControl(c)) return true;
  if (c == ':') return i != 1;  // the drive's colon is understood
  return std::string_view(" #$%;=*?[]|\"()").find(c) != std::string_view::npos;
}

// Runs of separators count as one and a trailing one is ignored: "C:\a\\b/" gives "C:", "a", "b".
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::string RelativePath(const std::string& path, const std::string& base) {
  auto p = Components(path), b = Components(base);
  // Both paths must start with the same two-character drive part such as "C:". A network path
  // starts with its server name and so has no relative form here.
  if (p.empty() || b.empty() || !EqualNoCase(p[0], b[0]) || p[0].size() != 2 || p[0][1] != ':') return {};
  std::size_t common = 0;
  while (common < p.size() && common < b.size() && EqualNoCase(p[common], b[common])) ++common;
  // The path is the base itself or one of its parents, so no file name would be left to write.
  if (common == p.size()) return {};
  std::string rel;
  // One step up for each base folder not shared: "C:\P\src\a.c" seen from "C:\P\make" shares two
  // parts and gives "..\src\a.c".
  for (std::size_t i = common; i < b.size(); ++i) rel += "..\\";
  for (std::size_t i = common; i < p.size(); ++i) rel += p[i] + (i + 1 < p.size() ? "\\" : "");
  return rel;
}

MakeText RulePath(const std::string& path, const std::string& makeDir) {
  bool special = false;
  for (std::size_t i = 0; i < path.size(); ++i) special = special || SpecialInRule(path, i);
  if (!special) return {path, {}};
  std::string use = path;
  if (std::string rel = RelativePath(path, makeDir); !rel.empty()) use = rel;
  std::string out;
  for (std::size_t i = 0; i < use.size(); ++i) {
    char c = use[i];
    if (c == ' ') {
      out += "\\ ";
    } else if (c == '#') {
      // Escaping would put two backslashes before the "#"; make reads those as one backslash and
      // then starts a comment.
      if (i > 0 && use[i - 1] == '\\') return Refuse(path, c);
      out += "\\#";
    } else if (c == '$') {
      out += "$$";
    } else if (SpecialInRule(use, i)) {
      return Refuse(path, c);
    } else {
      out += c;
    }
  }
  return {out, {}};
}

MakeText RecipeArgument(const std::string& arg) {
  // An empty argument needs the quotes, or it would vanish from the command line.
  bool quote = arg.empty();
  std::string body;
  for (char c : arg) {
    if (IsControl(c) || c == '"' || c == '%') return Refuse(arg, c);
    if (std::string_view(" &|<>^()").find(c) != std::string_view::npos) quote = true;
    body += c == '$' ? std::string("$$") : std::string(1, c);
  }
  if (!quote) return {body, {}};
  // A backslash before the closing quote would escape it.
  std::size_t trailing = 0;
  while (trailing < body.size() && body[body.size() - 1 - trailing] == '\\') ++trailing;
  // "C:\a b\" has one trailing backslash, which is doubled to give "C:\a b\\" between the quotes.
  return {"\"" + body + std::string(trailing, '\\') + "\"", {}};
}

MakeText AssignedArgument(const std::string& arg) {
  MakeText t = RecipeArgument(arg);
  if (!t.ok()) return t;
  std::string out;
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    // This runs on text already quoted and with "$" doubled, so "a#b" becomes "a\#b" and the
    // quotes stay in place.
    if (t.text[i] == '#') {
      if (i > 0 && t.text[i - 1] == '\\') return Refuse(arg, '#');
      out += '\\';
    }
    out += t.text[i];
  }
  return {out, {}};
}

MakeText RecipeCommand(const std::string& command) {
  std::string out;
  for (char c : command) {
    if (c == '\n' || c == '\r' || c == '\0') return Refuse(command, c);
    out += c == '$' ? std::string("$$") : std::string(1, c);
  }
  return {out, {}};
}

}  // namespace vexal::project
