// The structure index: the struct, union and class definitions at file level of the scanned
// sources and of the files they include, shared by all documents, newest first.
#pragma once
#include <cstdint>
#include <functional>
#include <deque>
#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include "analysis/scanner/include_files.h"
#include "editor/language/line_source.h"

namespace vexal::analysis {

struct StructureEntry {
  std::string name;  // empty for an unnamed structure without a declared name
  std::uint16_t hash = 0;
  std::int32_t firstLine = -1, lastLine = -1;  // 0-based; -1 once the text is kept instead
  std::int32_t firstLineNumber = 0, lastLineNumber = 0;
  const void* document = nullptr;  // the open document the lines belong to; null for include files
  std::string keptText;            // the definition's lines joined by "\r\n", once the lines are gone
  std::string keptFile;            // the file the kept text came from
};

class StructureIndex {
 public:
  // Adds the structures of one source. `document` identifies it (null for a file read here);
  // `path` names it, and quoted includes are searched first beside it.
  void Scan(const LineSource& src, const void* document, const std::string& path, const IncludeOptions& includes);
  void Clear() {
    entries_.clear();
    names_.clear();
    visited_.clear();
  }
  // A document is closing: its entries keep their definition text (at most about 4096
  // characters) and the file name, and lose their lines and document.
  void KeepText(const void* document, const LineSource& src, const std::string& path);

  const StructureEntry* Find(std::string_view name) const;
  const std::deque<StructureEntry>& Entries() const { return entries_; }  // newest first

 private:
  void ScanOne(const LineSource& src, const void* document, const std::string& path,
               const IncludeOptions& includes, int depth);
  void Add(StructureEntry e);
  std::deque<StructureEntry> entries_;
  std::unordered_set<std::string> names_;
  std::set<std::string> visited_;  // include files already read (upper-cased paths)
};

// The text kept for a structure: lines first..last joined by "\r\n", stopping once more than
// 4095 characters are gathered.
std::string KeptDefinitionText(const LineSource& src, std::int32_t first, std::int32_t last);

}  // namespace vexal::analysis
