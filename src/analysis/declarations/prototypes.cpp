// The prototype header of a file: one prototype per function, from its parameter list.
#include <algorithm>
#include <cctype>

#include "analysis/declarations/declarations.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

namespace vexal::analysis {
namespace {


// Builds the text of a prototype header: a banner from the message table, an include guard named
// after the output file, and one line per function. FindParameters supplies the declarators, the
// function itself first, and AppendWords writes each one back word by word. Functions without
// declarators are passed over, and so are static ones when the options ask for it.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void AppendWords(std::string& out, const Declarator& d) {
  for (const auto& w : d.words) {
    out += w;
    out += ' ';
  }
}

}  // namespace

std::string IncludeGuardName(std::string_view outputPath) {
  const auto slash = outputPath.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? outputPath : outputPath.substr(slash + 1);
  // The cut is at the first dot, so "out\my-lib.v2.h" becomes "my-lib" and then "my_lib".
  name = name.substr(0, name.find('.'));
  // Only letters, digits and "_" make an identifier; anything else becomes "_".
  std::string guard(name);
  for (char& c : guard)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  return guard;
}

std::string PrototypeHeader(const LineSource& src, const std::vector<FunctionEntry>& functions,
                            std::string_view documentPath, std::string_view outputPath, std::string_view dateTime,
                            const PrototypeOptions& options) {
  std::string header = GetMessageText(msg::kPrototypesHeader);
  const std::string path = Lower(documentPath);
  const std::size_t first = header.find("%s");
  // The message must hold two "%s", the path's before the date's; with one missing, find gives
  // npos and replace throws.
  header.replace(first, 2, path);
  // The search resumes behind the inserted path, so a "%s" within the path itself is not replaced.
  header.replace(header.find("%s", first + path.size()), 2, std::string(dateTime));
  std::string out = header + "\n";
  const std::string guard = IncludeGuardName(outputPath);
  out += "#ifndef _T" + guard + "_H_ID_\n";
  out += "#define _T" + guard + "_H_ID_\n";
  for (const auto& f : functions) {
    const auto declarators = FindParameters(src, f);
    if (declarators.empty()) continue;
    const Declarator& self = declarators.front();
    if (options.ignoreStatic &&
        std::find(self.words.begin(), self.words.end(), options.staticKeyword) != self.words.end())
      continue;
    AppendWords(out, self);
    out += "(";
    // A lone declarator is the function itself; an empty list would leave the parameters
    // unspecified in older C, so "void" is written.
    if (declarators.size() == 1) out += "void";
    for (std::size_t i = 1; i < declarators.size(); ++i) {
      if (i > 1) out += ",";
      AppendWords(out, declarators[i]);
    }
    out += ");\n";
  }
  out += "#endif\n";
  return out;
}

}  // namespace vexal::analysis
