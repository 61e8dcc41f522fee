// The definition asked for by another process, found through the function index.
#include "shell/commands/definition_request.h"

#include "analysis/scanner/document_scanner.h"
#include "editor/text/editor.h"
#include "shell/core/shared_text.h"

namespace vexal {

namespace {
constexpr std::uint32_t kChangedByInsertion = 8;
}

DefinitionRequestResult GoToOrAddDefinition(Editor& editor, analysis::DocumentScanner& scanner,
                                            const PrototypeRequest& request) {
  Document& doc = editor.document();
  (void)scanner.Scan(doc);  // an empty index is answered below by adding the function
  for (const analysis::FunctionEntry& f : scanner.Functions(doc)) {
    if (f.name != request.name) continue;
    const auto number = f.headLine > 0 ? static_cast<std::uint32_t>(f.headLine) : static_cast<std::uint32_t>(f.startLine) + 1;
    editor.SetDot(doc.LineAt(number), 0);
    return DefinitionRequestResult::Found;
  }
  const std::uint32_t line = editor.DotLineNumber();
  editor.SetDot(doc.header(), 0);
  editor.InsertText(request.line + "\n{\n}");
  editor.GoToLineColumn(line, 0);
  editor.MarkChanged(kChangedByInsertion);
  return DefinitionRequestResult::Added;
}

}  // namespace vexal
