// ocmlnk.exe: the linker driver. Links objects, resources and libraries into a program or DLL
// with the embedded compiler's linker and, unless -s, adds a COFF symbol table and NB09
// debug information converted from the compiler's stabs records. Inputs are checked before the
// link; the program is written to a temporary file and moved into place only when complete.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "libtcc.h"
#include "toolchain/core/elf_object.h"
#include "toolchain/core/link_options.h"
#include "toolchain/core/link_symbols.h"
#include "toolchain/core/resource_object.h"
#include "toolchain/win32/debug_info.h"
#include "toolchain/win32/driver_support.h"
#include "toolchain/win32/tcc_bridge.h"

using namespace vexal::toolchain;

namespace {

struct LinkSink {
  std::string output;  // the full path of the program
  int errors = 0;
};

void OnMessage(void* opaque, const char* message) {
  auto* sink = static_cast<LinkSink*>(opaque);
  Diagnostic d = ReadCompilerMessage(message, sink->output, [](const std::string& p) { return FullPath(p); });
  if (d.severity == Severity::Error) ++sink->errors;
  Report(d);
}

void OnSymbol(void* opaque, const char* name, unsigned long value, int section, int type, int binding) {
  static_cast<std::vector<LinkedSymbol>*>(opaque)->push_back(
      LinkedSymbol{name, static_cast<std::uint32_t>(value), section, type, binding});
}

// Every input must be there and be what its name says, before the linker sees it.
bool CheckInputs(const LinkOptions& o) {
  bool ok = true;
  auto check = [&](const std::string& path, const char* kind) {
    std::string bytes, error;
    if (!ReadWhole(path, bytes, error)) {
      ReportError(FullPath(path), error);
      ok = false;
      return;
    }
    std::string problem;
    if (kind[0] == 'o') {
      problem = ReadElfObject(bytes).error;
    } else if (kind[0] == 'l') {
      if (!LooksLikeArchive(bytes) && !LooksLikeDefinitions(bytes)) problem = "not a library";
    } else if (kind[0] == 'r') {
      problem = ReadResFile(bytes).error;
    }
    if (!problem.empty()) {
      ReportError(FullPath(path), problem);
      ok = false;
    }
  };
  for (const std::string& p : o.objects) check(p, "object");
  for (const std::string& p : o.resources) check(p, "resource");
  for (const std::string& p : o.libraries) check(p, "library");
  return ok;
}

bool WantsStackTrace(const LinkOptions& o) {
  for (const std::string& p : o.objects) {
    std::string bytes, error;
    if (!ReadWhole(p, bytes, error)) continue;
    for (const std::string& name : ReadElfObject(bytes).object.DefinedGlobals())
      if (name == "__ocm_stack_trace") return true;
  }
  return false;
}

// A library named without a folder is looked for in the current folder, the -L folders and the
// compiler root's lib folder, in that order.
bool FindLibraries(LinkOptions& o) {
  bool ok = true;
  for (std::string& lib : o.libraries) {
    if (FileExists(lib) || lib.find_first_of("\\/:") != std::string::npos) continue;
    std::vector<std::string> dirs = o.libraryDirs;
    dirs.push_back(CompilerRoot() + "\\lib");
    bool found = false;
    for (const std::string& dir : dirs)
      if (FileExists(dir + "\\" + lib)) {
        lib = dir + "\\" + lib;
        found = true;
        break;
      }
    if (!found) {
      ReportError(FullPath(lib), "library not found");
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  LinkParse parse = ParseLinkArguments(Arguments(argc, argv));
  if (!parse.error.empty()) {
    ReportError("ocmlnk", parse.error);
    return 2;
  }
  LinkOptions& o = parse.options;
  // A program from an earlier link must not outlive a failed one.
  RemoveFile(o.output);
  if (!FindLibraries(o) || !CheckInputs(o)) return 1;

  LinkSink sink;
  sink.output = FullPath(o.output);
  std::string options = o.strip ? "" : "-g";
  // Objects compiled with -g3 or -g4 carry a mark; their program gets the run-time stack trace.
  if (!o.strip && WantsStackTrace(o)) options += " -bt";
  if (o.subsystem == Subsystem::Console) options += " -Wl,-subsystem=console";
  if (o.subsystem == Subsystem::Windows) options += " -Wl,-subsystem=windows";
  TCCState* s = ocm_bridge_new(CompilerRoot().c_str(), options.c_str(), o.dll ? TCC_OUTPUT_DLL : TCC_OUTPUT_EXE,
                               &sink, OnMessage);
  if (!s) {
    ReportError(sink.output, "the linker could not start");
    return 1;
  }
  struct StateGuard {
    TCCState* s;
    ~StateGuard() { ocm_bridge_delete(s); }
  } guard{s};

  // The linker writes into a folder of its own under the program's own name (the name goes into
  // a DLL's export directory and its import definitions); the files move into place at the end.
  std::string base = o.output.substr(o.output.find_last_of("\\/") == std::string::npos ? 0 : o.output.find_last_of("\\/") + 1);
  std::string stem = base.rfind('.') == std::string::npos ? base : base.substr(0, base.rfind('.'));
  std::string outDir = o.output.substr(0, o.output.size() - base.size());
  std::string tempDir = o.output + ".~lnk";
  struct TempDirGuard {
    std::string dir, files[2];
    ~TempDirGuard() {
      for (const std::string& f : files) RemoveFile(f);
      RemoveFolder(dir);
    }
  } tempGuard{tempDir, {tempDir + "\\" + base, tempDir + "\\" + stem + ".def"}};
  if (!MakeFolder(tempDir)) {
    ReportError(FullPath(tempDir), "cannot create the linker's temporary folder");
    return 1;
  }
  for (const std::string& dir : o.libraryDirs) tcc_add_library_path(s, dir.c_str());
  auto add = [&](const std::string& path) {
    if (tcc_add_file(s, path.c_str()) < 0) ++sink.errors;
  };
  for (const std::string& p : o.objects) add(p);
  // The linker takes resources as one object holding the ".rsrc" section.
  std::string resourceObject;
  struct TempGuard {
    std::string path;
    ~TempGuard() {
      if (!path.empty()) RemoveFile(path);
    }
  } resourceGuard;
  if (!o.resources.empty()) {
    std::vector<CompiledResource> all;
    for (const std::string& p : o.resources) {
      std::string bytes, error;
      ReadWhole(p, bytes, error);
      ResRead res = ReadResFile(bytes);
      all.insert(all.end(), res.resources.begin(), res.resources.end());
    }
    resourceObject = tempDir + "\\resources.obj";
    std::string error;
    if (!WriteWhole(resourceObject, BuildResourceObject(all), error)) {
      ReportError(FullPath(resourceObject), error);
      return 1;
    }
    resourceGuard.path = resourceObject;
    add(resourceObject);
  }
  std::vector<std::string> definitionCopies;
  struct CopiesGuard {
    std::vector<std::string>& files;
    ~CopiesGuard() {
      for (const std::string& f : files) RemoveFile(f);
    }
  } copiesGuard{definitionCopies};
  for (const std::string& p : o.libraries) {
    std::string bytes, error;
    if (LowerExtension(p) != "def" && ReadWhole(p, bytes, error) && LooksLikeDefinitions(bytes)) {
      // The linker knows import definitions by their extension.
      std::string copy = tempDir + "\\lib" + std::to_string(definitionCopies.size()) + ".def";
      if (!WriteWhole(copy, bytes, error)) {
        ReportError(FullPath(copy), error);
        return 1;
      }
      definitionCopies.push_back(copy);
      add(copy);
    } else {
      add(p);
    }
  }
  for (const std::string& name : o.libraryNames)
    if (tcc_add_library(s, name.c_str()) < 0) {
      ReportError(sink.output, "library not found: " + name);
      ++sink.errors;
    }
  if (o.dll) {
    // The run-time's DLL start calls DllMain; another entry name is reached through a stub.
    std::string entry = o.entry.empty() ? "LibMain" : o.entry;
    if (entry != "DllMain" && !ocm_bridge_defines(s, "DllMain@12") && !ocm_bridge_defines(s, "_DllMain@12")) {
      std::string stub = "int __attribute__((__stdcall__)) " + entry + "(void*, unsigned long, void*);\n"
                         "int __attribute__((__stdcall__)) DllMain(void* h, unsigned long r, void* p)"
                         " { return " + entry + "(h, r, p); }\n";
      if (tcc_compile_string(s, stub.c_str()) < 0) ++sink.errors;
    }
  }
  if (sink.errors) return 1;

  std::string temp = tempGuard.files[0];
  if (tcc_output_file(s, temp.c_str()) < 0 || sink.errors) return 1;
  std::vector<LinkedSymbol> symbols;
  ocm_bridge_symbols(s, &symbols, OnSymbol);
  std::string error;
  if (!o.strip && !AddDebugInfo(temp, symbols, error)) {
    ReportError(sink.output, error);
    return 1;
  }
  if (!o.mapFile.empty() && !WriteWhole(o.mapFile, FormatMap(sink.output, symbols), error)) {
    ReportError(FullPath(o.mapFile), error);
    return 1;
  }
  if (!MoveOver(temp, o.output, error)) {
    ReportError(sink.output, error);
    return 1;
  }
  if (o.dll && FileExists(tempGuard.files[1]) && !MoveOver(tempGuard.files[1], outDir + stem + ".def", error)) {
    ReportError(FullPath(outDir + stem + ".def"), error);
    return 1;
  }
  return 0;
}
