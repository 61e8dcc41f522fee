// vexal-cli dbginfo FILE: prints the debug information of an executable or DLL — modules,
// source files, functions with their address ranges, lines and locals, and globals — in a
// stable text form. Exit 2 with a message when the file has no usable debug information.
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "debugger/dbginfo/debug_info.h"
#include "debugger/dbginfo/report.h"
#include "platform/file_system.h"

namespace {

using namespace vexal::dbginfo;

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
  WriteReport(info, path, std::cout);
  return 0;
}

}  // namespace

VEXAL_CLI_COMMAND("dbginfo", "dbginfo FILE   modules, lines, functions, locals and globals of an executable", RunDbgInfo);
