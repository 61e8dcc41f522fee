/*
 * Answers the definition search's questions about a name with callables, each of which reads the
 * declarations again when it is called, not when it is built. Parameters and locals can be asked
 * for only if the starting line lies in a function; globals can be asked for from anywhere. Each
 * hit becomes a DefinitionPlace with a 1-based line and the declaration's text.
 */
#include "analysis/declarations/definition_sources.h"

#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/navigation.h"
#include "editor/text/document.h"

namespace vexal::analysis {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

std::optional<DefinitionPlace> Named(const std::vector<Declarator>& found, std::size_t from, std::string_view name,
                                     const Document& doc) {
  for (std::size_t i = from; i < found.size(); ++i)
    if (found[i].name == name) return DefinitionPlace{doc.name(), &doc, found[i].line + 1, Joined(found[i].words)};
  return std::nullopt;
}

}  // namespace

IncludeReader IncludeReaderFor(const IncludeOptions& options, std::string including) {
  // The options and the including path are held by value, so the reader can be kept after this
  // call returns.
  return [options, including = std::move(including)](const std::string& name, bool quoted) -> std::optional<IncludedFile> {
    // ReadInclude works on an #include line, so the bare name is put back into one, with the marks
    // that tell the two kinds apart.
    const std::string line = quoted ? "#include \"" + name + "\"" : "#include <" + name + ">";
    auto file = ReadInclude(line, 0, including, options);
    if (!file) return std::nullopt;
    return IncludedFile{file->path, TextLines(std::move(file->bytes), file->path)};
  };
}

DefinitionSources DeclarationSources(const Document& doc, const std::vector<FunctionEntry>& functions,
                                     std::int32_t dotLine, IncludeReader includes) {
  DefinitionSources s;
  const int at = FunctionAt(functions, dotLine);
  if (at >= 0) {
    // This points into the caller's vector, so the index must not be rebuilt or grown while the
    // callables are in use.
    const FunctionEntry* f = &functions[static_cast<std::size_t>(at)];
    s.parameter = [&doc, f](std::string_view name) {
      DocumentLines lines(doc);
      auto found = FindParameters(lines, *f);
      // The first declarator is the function itself when it has a return type.
      const std::size_t from = !found.empty() && found.front().name == f->name ? 1 : 0;
      return Named(found, from, name, doc);
    };
    s.local = [&doc, f](std::string_view name) {
      DocumentLines lines(doc);
      return Named(FindLocals(lines, *f), 0, name, doc);
    };
  }
  s.global = [&doc, &functions, includes = std::move(includes)](std::string_view name) -> std::optional<DefinitionPlace> {
    DocumentLines lines(doc);
    for (const auto& g : FindGlobals(lines, doc.name(), functions, includes))
      if (g.name == name) {
        // Globals of the document itself carry the path passed to FindGlobals. One from an
        // included file gets a null document, and its path alone tells where it is.
        const bool here = g.path == doc.name();
        return DefinitionPlace{g.path, here ? &doc : nullptr, g.lineNumber, g.declaration};
      }
    return std::nullopt;
  };
  return s;
}

}  // namespace vexal::analysis
