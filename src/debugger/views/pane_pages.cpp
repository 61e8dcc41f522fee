/*
 * Produces the text lines of the pane's pages and works out which list rows must be rewritten.
 * LocalLines evaluates the locals, and LocalsPage compares such lines with those it kept from the
 * last call. For the automatic values, AutoLineNumbers picks source lines, and AutoValueLines
 * takes source text, evaluates the expressions in it and adds the recorded return values. A local
 * that fails to evaluate keeps its row, while a failed automatic expression is dropped.
 */
#include "debugger/views/pane_pages.h"

#include <algorithm>
#include <cstdio>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/views/expression_extract.h"

namespace vexal::debugger {

std::vector<std::string> LocalLines(EvalContext& c) {
  std::vector<std::string> out;
  if (!c.function || c.regs.eip < c.function->bodyStart) return out;
  for (const dbginfo::DbgLocal& l : c.function->locals) {
    EvalResult e = Evaluate(c, l.name);
    std::string line = e.ok ? e.line : l.name + " = <evaluation failed>";
    std::replace(line.begin(), line.end(), '\n', ' ');
    out.push_back(std::move(line));
  }
  return out;
}

// For the same function, old lines "a = 1", "b = 2" and new lines "a = 1", "b = 3" give one
// replacement at index 1, which is also selected. If nothing differs, select stays -1.
PageChange LocalsPage::Update(const void* function, std::vector<std::string> lines) {
  PageChange change;
  // A null function takes this path even when the last one was null too, so the list is cleared
  // again.
  if (function != function_ || !function) {
    function_ = function;
    change.clear = true;
    lines_ = std::move(lines);
    for (std::size_t i = 0; i < lines_.size(); ++i) change.replace.emplace_back(static_cast<int>(i), lines_[i]);
    return change;
  }
  if (lines.size() < lines_.size()) {  // the function is the same, its local count too; be safe
    change.clear = true;
    lines_ = std::move(lines);
    for (std::size_t i = 0; i < lines_.size(); ++i) change.replace.emplace_back(static_cast<int>(i), lines_[i]);
    return change;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An index past the old end counts as changed, which is how extra lines get appended.
    if (i < lines_.size() && lines_[i] == lines[i]) continue;
    change.replace.emplace_back(static_cast<int>(i), lines[i]);
    change.select = static_cast<int>(i);
  }
  lines_ = std::move(lines);
  return change;
}

std::vector<std::uint32_t> AutoLineNumbers(dbginfo::DebugInfo& info, dbginfo::DbgFunction& f, std::uint32_t currentLine) {
  std::vector<std::uint32_t> out;
  dbginfo::DbgModule* m = info.Module(f.module);
  if (!m || !info.BuildLineSlice(f)) return out;
  std::vector<std::uint32_t> lines;
  for (std::size_t k = 0; k < f.lineSlice.count; ++k) {
    std::size_t at = f.lineSlice.first + k;
    if (at >= m->lineNumber.size()) break;
    std::uint32_t n = m->lineNumber[at];
    if (std::find(lines.begin(), lines.end(), n) == lines.end()) lines.push_back(n);
  }
  std::sort(lines.begin(), lines.end());
  auto it = std::find(lines.begin(), lines.end(), currentLine);
  // A current line without an entry is returned alone; zero stands for no line and gives an empty
  // list.
  if (it == lines.end()) return currentLine ? std::vector<std::uint32_t>{currentLine} : out;
  std::size_t i = static_cast<std::size_t>(it - lines.begin());
  if (i > 0) out.push_back(lines[i - 1]);
  for (std::size_t k = i; k < lines.size() && k <= i + 2; ++k) out.push_back(lines[k]);
  return out;
}

// The limit counts the whole text, line feeds included, so exactly 40 characters still become one
// row.
std::vector<std::string> BreakResultLine(const std::string& line) {
  std::vector<std::string> out;
  if (line.size() <= kAutoBreakLength) {
    std::string flat = line;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    out.push_back(std::move(flat));
    return out;
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t end = line.find('\n', start);
    std::string piece = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out.push_back(out.empty() ? piece : "     " + piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::vector<std::string> AutoValueLines(EvalContext& c, const std::string& sourceText,
                                        const std::vector<ReturnValue>& returns) {
  std::vector<std::string> out;
  // A name counts as a type tag only when no local and no global symbol has it, so a variable
  // hides a structure of the same name.
  auto isTag = [&](std::string_view name) {
    return c.function && !dbginfo::DebugInfo::FindLocal(*c.function, name) && !c.info.FindSymbol(name) &&
           c.info.TypesOf(c.function->module).NamedAggregate(name) != 0;
  };
  for (const std::string& expr : ExtractExpressions(sourceText, kAutoExpressions, isTag)) {
    EvalResult r = Evaluate(c, expr);
    if (!r.ok) continue;
    for (std::string& l : BreakResultLine(r.line)) out.push_back(std::move(l));
  }
  for (const ReturnValue& rv : returns) {
    std::string name = "unknown";
    if (rv.function) {
      std::string n = c.info.FunctionNameAtOrAfter(rv.function);
      if (!n.empty()) name = SourceFunctionName(n);
    }
    char text[256];
    // The value is shown signed and in hexadecimal: 0xFFFFFFFF prints as "-1 (0xffffffff)".
    std::snprintf(text, sizeof text, "%s() returns %d (0x%x)", name.c_str(), static_cast<int>(rv.value), rv.value);
    out.push_back(text);
  }
  return out;
}

}  // namespace vexal::debugger
