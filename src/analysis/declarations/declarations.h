// C declaration analysis. The reader works on lines with the lexical rules of C (comments,
// strings, character constants, preprocessor lines) and recognises declarations from the shape
// of the words; it never fails on text that does not compile, it only finds fewer or odd
// declarations.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal::analysis {

inline constexpr std::uint16_t kDeclaratorUsed = 1;

// One declared name: its words (type keywords, type names, "*", "[", "]", qualifiers, the name;
// a pointer-to-function parameter also "(*", ")" and its parameter list as one word).
struct Declarator {
  std::string name;
  std::vector<std::string> words;
  std::int32_t line = 0;  // 0-based index of the line where the declarator was completed
  std::uint16_t flags = 0;
  std::uint16_t uses = 0;
};

struct GlobalVariable {
  std::string name;
  std::int32_t lineNumber = 0;  // 1-based, in its own file
  std::int32_t column = 0;      // just after the character that follows the name
  std::string declaration;      // the whole line
  std::string path;             // the file it was found in
};

// Whether a keyword opens a declaration (built-in C keywords by the list of those that do not,
// keywords the user added by their first letters).
[[nodiscard]] bool IsDeclarationKeyword(std::string_view keyword, bool forParameters);

// The declarators of a function body, with their use counts.
[[nodiscard]] std::vector<Declarator> FindLocals(const LineSource& src, const FunctionEntry& f);

// The declarators of a function head in parameter order; the first is the function itself when
// it has a return type. `error` receives the message for a pointer-to-function parameter that is
// too complicated to read.
[[nodiscard]] std::vector<Declarator> FindParameters(const LineSource& src, const FunctionEntry& f,
                                                     const std::function<void(const std::string&)>& error = {});

// An included file, found and read: its path and lines, or nothing when it is not found.
struct IncludedFile {
  std::string path;
  TextLines lines;
};
// Finds "name" (quoted: true for "...", false for <...>); nothing when that kind is not followed
// or the file is not found.
using IncludeReader = std::function<std::optional<IncludedFile>(const std::string& name, bool quoted)>;

// The global variables of a file (its functions' heads and bodies left out) and of the files it
// includes, each included file read once; in text order, a name only once.
[[nodiscard]] std::vector<GlobalVariable> FindGlobals(const LineSource& src, const std::string& path,
                                                      const std::vector<FunctionEntry>& functions,
                                                      const IncludeReader& includes = {});

// The distinct names of the file and its includes that begin with `prefix` and differ from it
// (words outside parentheses that are no keyword and have two characters or more, and
// "#define" names), the newest first.
[[nodiscard]] std::vector<std::string> NamesWithPrefix(const LineSource& src, const std::string& path,
                                                       std::string_view prefix, const IncludeReader& includes = {});

// A variable of a given type: a global, or a local or parameter of the function at `function`.
struct TypedVariable {
  std::string name;
  std::optional<GlobalVariable> global;
  std::optional<Declarator> declarator;
  int function = -1;  // index into the function index
};
// The globals whose declaration names the type, then the locals and parameters of each
// function whose words hold it; the newest first.
[[nodiscard]] std::vector<TypedVariable> VariablesOfType(const LineSource& src, const std::string& path,
                                                         const std::vector<FunctionEntry>& functions,
                                                         std::string_view typeName, const IncludeReader& includes = {});

// The prototype header of a file.
struct PrototypeOptions {
  bool ignoreStatic = false;
  std::string staticKeyword = "static";
};
[[nodiscard]] std::string PrototypeHeader(const LineSource& src, const std::vector<FunctionEntry>& functions,
                                          std::string_view documentPath, std::string_view outputPath,
                                          std::string_view dateTime, const PrototypeOptions& options);
// The identifier of the include guard made from an output file's name.
[[nodiscard]] std::string IncludeGuardName(std::string_view outputPath);

}  // namespace vexal::analysis
