// Writes the text form of the debug information (see report.h).
#include "debugger/dbginfo/report.h"

#include <cstdio>

namespace vexal::dbginfo {

namespace {

// Fixed width keeps addresses aligned and comparable as text: 0x401000 prints as 0x00401000.
std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// Quotes, backslashes and bytes outside printable ASCII are escaped, so a line stays a line.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  // The bytes must be unsigned here: 0xE9 as a negative char would be sign-extended when passed to
  // snprintf and print as more than two digits.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The + flag writes the sign in both directions, so 8 gives [ebp+8] and -4 gives [ebp-4].
std::string Frame(std::int32_t offset) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[ebp%+d]", offset);
  return buf;
}

// The line table belongs to the whole module, so each function scans all of it and keeps the
// addresses from start up to but not including end. An address equal to end is left for whatever
// code follows.
void PrintFunction(const DbgTypes& types, const DbgModule& m,
                   const DbgFunction& f, std::ostream& out) {
  out << "  function " << f.name << " " << Hex(f.start) << "-" << Hex(f.end) << " body "
      << Hex(f.bodyStart) << "-" << Hex(f.bodyEnd) << "\n";
  // lineAddress and lineNumber are parallel arrays: entry i of one goes with entry i of the other,
  // so they must have equal lengths.
  for (std::size_t i = 0; i < m.lineAddress.size(); ++i)
    if (m.lineAddress[i] >= f.start && m.lineAddress[i] < f.end)
      out << "    line " << m.lineNumber[i] << " " << Hex(m.lineAddress[i]) << "\n";
  for (const DbgLocal& l : f.locals) {
    // InRegister decides what value means: a register number, or an offset from EBP. For offsets
    // the sign tells the kinds apart, so 8 prints as a param and -4 as a local.
    if (l.InRegister())
      out << "    register " << l.name << " : " << types.Describe(l.type) << " reg " << l.value << "\n";
    else
      out << "    " << (l.value > 0 ? "param " : "local ") << l.name << " : "
          << types.Describe(l.type) << " " << Frame(l.value) << "\n";
  }
}

}  // namespace

void WriteReport(const DebugInfo& info, const std::string& path, std::ostream& out) {
  const DbgTypes& types = info.ProgramTypes();
  out << "image " << path << " base " << Hex(info.Program().imageBase) << " modules "
      << info.ModuleCount() << "\n";
  // Module numbers start at 1, and the result of Module is dereferenced at once, so n must stay
  // within 1 to ModuleCount().
  for (int n = 1; n <= info.ModuleCount(); ++n) {
    const DbgModule& m = *info.Module(n);
    // Type indices in a module's symbols are described with that module's own types; the globals
    // below use the program's.
    const DbgTypes& moduleTypes = info.TypesOf(n);
    out << "module " << n << " " << (m.name.empty() ? "<unnamed>" : m.name) << "\n";
    out << "  source " << (m.sourceFile.empty() ? "<none>" : m.sourceFile) << "\n";
    // Without code there is no range to print, but the line count still appears.
    if (m.codeSize == 0)
      out << "  code none lines " << m.lineNumber.size() << "\n";
    else
      out << "  code " << Hex(m.codeStart) << "-" << Hex(m.codeEnd) << " lines " << m.lineNumber.size()
          << "\n";
    for (const DbgFunction& f : m.functions) PrintFunction(moduleTypes, m, f, out);
    for (const DbgSymbol& s : m.statics.Symbols())
      out << "  static " << s.name << " : " << moduleTypes.Describe(s.type) << " " << Hex(s.value) << "\n";
    // A constant has text instead of an address, and escaping keeps a newline in it from splitting
    // the item.
    for (const DbgSymbol& s : m.constants.Symbols())
      out << "  constant " << s.name << " = " << Quoted(s.text) << "\n";
  }
  out << "globals\n";
  for (const DbgSymbol& s : info.Globals().Symbols()) {
    // Functions are listed under their modules, with ranges and locals, so they are left out here.
    if (s.IsFunction()) continue;
    // 0x203 is the CodeView record kind of a public symbol; any other kind, such as 0x202, prints
    // as data.
    out << "  " << (s.kind == 0x203 ? "public " : "data ") << s.name << " : "
        << types.Describe(s.type) << " " << Hex(s.value) << "\n";
  }
}

}  // namespace vexal::dbginfo
