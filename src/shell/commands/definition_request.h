// Another process asks for the definition of a function by sending its prototype: the current
// document's function index answers where it stands; a function not there yet is added at the
// end as an empty body under the prototype's head.
#pragma once

namespace vexal {

class Editor;
struct PrototypeRequest;
namespace analysis {
class DocumentScanner;
}

enum class DefinitionRequestResult { Found, Added };

// Moves the current view's dot to the definition, or appends the new function (the dot stays
// on its line and the document is marked changed).
DefinitionRequestResult GoToOrAddDefinition(Editor& editor, analysis::DocumentScanner& scanner,
                                            const PrototypeRequest& request);

}  // namespace vexal
