// ocmlib.exe: the librarian. "ocmlib /OUT:T.lib a.obj b.obj" writes a library of the objects
// with the symbol index the linker reads. Every object is checked first; the library is written
// whole or not at all.
#include <string>
#include <vector>

#include "toolchain/core/archive_writer.h"
#include "toolchain/core/elf_object.h"
#include "toolchain/core/link_options.h"
#include "toolchain/win32/driver_support.h"

using namespace vexal::toolchain;

int main(int argc, char** argv) {
  LibParse parse = ParseLibArguments(Arguments(argc, argv));
  if (!parse.error.empty()) {
    ReportError("ocmlib", parse.error);
    return 2;
  }
  std::vector<ArchiveMember> members;
  bool ok = true;
  for (const std::string& path : parse.options.objects) {
    ArchiveMember m;
    m.name = path;
    std::string error;
    if (!ReadWhole(path, m.bytes, error)) {
      ReportError(FullPath(path), error);
      ok = false;
      continue;
    }
    ElfRead obj = ReadElfObject(m.bytes);
    if (!obj.error.empty()) {
      ReportError(FullPath(path), obj.error);
      ok = false;
      continue;
    }
    m.symbols = obj.object.DefinedGlobals();
    members.push_back(std::move(m));
  }
  if (!ok) return 1;
  std::string error;
  if (!WriteWhole(parse.options.output, WriteArchive(members), error)) {
    ReportError(FullPath(parse.options.output), error);
    return 1;
  }
  return 0;
}
