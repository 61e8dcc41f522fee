// vexal-cli dbginfo FILE: prints the debug information of an executable or DLL — modules,
// source files, functions with their address ranges, lines and locals, and globals — in a
// stable text form. Exit 2 with a message when the file has no usable debug information.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "debugger/dbginfo/debug_info.h"
#include "platform/file_system.h"

namespace {

using namespace vexal::dbginfo;

std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

std::string Frame(std::int32_t offset) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[ebp%+d]", offset);
  return buf;
}

void PrintFunction(const DebugInfo& info, const DbgTypes& types, const DbgModule& m,
                   const DbgFunction& f, std::ostream& out) {
  out << "  function " << f.name << " " << Hex(f.start) << "-" << Hex(f.end) << " body "
      << Hex(f.bodyStart) << "-" << Hex(f.bodyEnd) << "\n";
  for (std::size_t i = 0; i < m.lineAddress.size(); ++i)
    if (m.lineAddress[i] >= f.start && m.lineAddress[i] < f.end)
      out << "    line " << m.lineNumber[i] << " " << Hex(m.lineAddress[i]) << "\n";
  for (const DbgLocal& l : f.locals) {
    if (l.InRegister())
      out << "    register " << l.name << " : " << types.Describe(l.type) << " reg " << l.value << "\n";
    else
      out << "    " << (l.value > 0 ? "param " : "local ") << l.name << " : "
          << types.Describe(l.type) << " " << Frame(l.value) << "\n";
  }
}

int RunDbgInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << "usage: vexal-cli dbginfo FILE\n";
    return 2;
  }
  const std::string& path = args[0];
  std::string bytes;
  if (vexal::FileError e = vexal::RealFileSystem().ReadFile(path, bytes)) {
    std::cerr << "Cannot read " << path << ": " << e.message << "\n";
    return 2;
  }
  DebugInfo info;
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ReadOutcome r = info.ReadProgram(span, path);
  for (const std::string& m : info.Messages()) std::cerr << m << "\n";
  if (!r.ok) {
    std::cerr << r.message << "\n";
    return 2;
  }
  if (!info.HasCodeView() || info.ModuleCount() <= 0) {
    std::cerr << "No debugging information in " << path << "\n";
    return 2;
  }
  std::ostream& out = std::cout;
  const DbgTypes& types = info.ProgramTypes();
  out << "image " << path << " base " << Hex(info.Program().imageBase) << " modules "
      << info.ModuleCount() << "\n";
  for (int n = 1; n <= info.ModuleCount(); ++n) {
    const DbgModule& m = *info.Module(n);
    out << "module " << n << " " << (m.name.empty() ? "<unnamed>" : m.name) << "\n";
    out << "  source " << (m.sourceFile.empty() ? "<none>" : m.sourceFile) << "\n";
    if (m.codeSize == 0)
      out << "  code none lines " << m.lineNumber.size() << "\n";
    else
      out << "  code " << Hex(m.codeStart) << "-" << Hex(m.codeEnd) << " lines " << m.lineNumber.size()
          << "\n";
    for (const DbgFunction& f : m.functions) PrintFunction(info, types, m, f, out);
    for (const DbgSymbol& s : m.statics.Symbols())
      out << "  static " << s.name << " : " << types.Describe(s.type) << " " << Hex(s.value) << "\n";
    for (const DbgSymbol& s : m.constants.Symbols())
      out << "  constant " << s.name << " = \"" << s.text << "\"\n";
  }
  out << "globals\n";
  for (const DbgSymbol& s : info.Globals().Symbols()) {
    if (s.IsFunction()) continue;
    out << "  " << (s.kind == 0x203 ? "public " : "data ") << s.name << " : "
        << types.Describe(s.type) << " " << Hex(s.value) << "\n";
  }
  return 0;
}

}  // namespace

VEXAL_CLI_COMMAND("dbginfo", "dbginfo FILE   modules, lines, functions, locals and globals of an executable", RunDbgInfo);
