// An autosave copy: its name in the autosave folder, its header line "Autosaved <path> <date>"
// and its text. Each document gets its own copy: the lower-cased file name, then "~" and a
// hash of the whole upper-cased path, so equal names in different folders never share one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vexal {

class Document;

inline constexpr std::string_view kAutosaveFolderName = "vexalautosave";
inline constexpr std::string_view kCopyHeaderWord = "Autosaved ";

// "%s\\vexalautosave" under the compiler root.
[[nodiscard]] std::string AutosaveFolder(std::string_view compilerRoot);
// The copy's file name (without folder) for a document path.
[[nodiscard]] std::string CopyFileName(std::string_view documentPath);
// "%d.%d.%d.%d.%d.%d": year, month, day, hour, minute, second.
[[nodiscard]] std::string CopyDate(const LocalTime& time);
// The whole copy: the header line, then every line of the document, each ended by CR LF.
[[nodiscard]] std::string BuildCopy(const Document& doc, std::string_view path, const LocalTime& time);

struct ParsedCopy {
  std::string path;  // the document's path as written in the header
  std::string date;  // the date text, empty when the header has none
  std::string text;  // the document's lines joined by "\n" (no final line end)
};

// A copy's parts; nothing when the bytes do not begin with the copy header.
[[nodiscard]] std::optional<ParsedCopy> ParseCopy(std::string_view bytes);
// The header line alone (at most 511 characters read), for listing without reading everything.
[[nodiscard]] std::optional<ParsedCopy> ParseCopyHeader(std::string_view firstLine);

}  // namespace vexal
