// ocmrc.exe: the resource compiler. "ocmrc [-I<dir>...] [-D<name>[=<value>]...] [-o <file.res>]
// script.rc" preprocesses the script with the embedded compiler (RC_INVOKED defined, the script's
// folder and the -I folders searched), compiles its resources and writes <base>.res in the
// current folder. Errors name the script line; nothing is written unless all went well.
#include <windows.h>

#include <string>
#include <vector>

#include "libtcc.h"
#include "toolchain/core/ocm_options.h"
#include "toolchain/core/resource_script.h"
#include "toolchain/win32/driver_support.h"
#include "toolchain/win32/tcc_bridge.h"

using namespace vexal::toolchain;

namespace {

// Turns one resource script into a .res file in two passes. ParseArguments fills an RcOptions,
// then main runs the embedded preprocessor into a temporary file, reads that text back and hands
// it to the resource compiler with a loader for the files the script names. Preprocessor messages
// reach OnMessage, which counts errors in an int owned by main, and a count above zero stops the
// run before the second pass.
struct RcOptions {
  std::vector<std::string> includes;
  std::vector<std::string> defines;
  std::string output;
  std::string script;
  std::string error;
};

// Parsing goes on after a mistake, so a later error replaces an earlier one; the caller must test
// error before using the other fields.
RcOptions ParseArguments(const std::vector<std::string>& args) {
  RcOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() >= 2 && (a[0] == '-' || a[0] == '/') && (a[1] == 'I' || a[1] == 'i')) {
      // Both "-Iinc" and "-I inc" give "inc"; the second form also consumes the next argument.
      if (a.size() > 2) o.includes.push_back(a.substr(2));
      else if (i + 1 < args.size()) o.includes.push_back(args[++i]);
      else o.error = "option -I needs a folder";
    } else if (a.size() > 2 && (a[0] == '-' || a[0] == '/') && a[1] == 'D') {
      o.defines.push_back(a.substr(2));
    } else if (a == "-o" || a == "-fo" || a == "/fo") {
      if (i + 1 < args.size()) o.output = args[++i];
      else o.error = "option " + a + " needs a file";
    } else if (!a.empty() && a[0] == '-') {
      o.error = "unknown option " + a;
    } else if (!a.empty()) {
      if (!o.script.empty()) o.error = "more than one resource script given";
      o.script = a;
    }
  }
  if (o.error.empty() && o.script.empty()) o.error = "no resource script given";
  return o;
}

std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void OnMessage(void* opaque, const char* message) {
  auto* errors = static_cast<int*>(opaque);
  Diagnostic d = ReadCompilerMessage(message, "ocmrc", [](const std::string& p) { return FullPath(p); });
  if (d.severity == Severity::Error) ++*errors;
  Report(d);
}

// GetTempFileNameA with 0 as its number creates the file to reserve the name, so the caller must
// remove it. If no temporary name can be had, a fixed name in the current folder is used.
std::string TempFile() {
  char dir[MAX_PATH + 1], name[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof dir, dir);
  if (n == 0 || n > MAX_PATH || !GetTempFileNameA(dir, "orc", 0, name)) return "ocmrc.~i";
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  RcOptions o = ParseArguments(Arguments(argc, argv));
  if (!o.error.empty()) {
    ReportError("ocmrc", o.error);
    return 2;
  }
  std::string script = FullPath(o.script);
  if (!FileExists(o.script)) {
    ReportError(script, "cannot open the resource script");
    return 1;
  }
  if (o.output.empty()) {
    std::string base = ObjectNameFor(o.script);
    // Swaps a four-character extension, as in "menu.obj" to "menu.res", so ObjectNameFor must
    // return a name ending in one.
    o.output = base.substr(0, base.size() - 4) + ".res";
  }

  int errors = 0;
  // "-xc" is needed because ocm_bridge_preprocess_to leaves the file type alone, and a script's
  // extension does not mark it as C.
  TCCState* s = ocm_bridge_new(CompilerRoot().c_str(), "-xc", TCC_OUTPUT_PREPROCESS, &errors, OnMessage);
  if (!s) {
    ReportError(script, "the preprocessor could not start");
    return 1;
  }
  tcc_define_symbol(s, "RC_INVOKED", "1");
  tcc_define_symbol(s, "__OCMRC__", "1");
  tcc_add_include_path(s, Folder(script).c_str());
  for (const std::string& dir : o.includes) tcc_add_include_path(s, dir.c_str());
  for (const std::string& d : o.defines) {
    std::size_t eq = d.find('=');
    // "A=1" defines A as 1, "A=" passes an empty value, and a plain "A" passes null, leaving the
    // value to the compiler.
    tcc_define_symbol(s, d.substr(0, eq).c_str(), eq == std::string::npos ? nullptr : d.substr(eq + 1).c_str());
  }
  std::string temp = TempFile();
  int pre = ocm_bridge_preprocess_to(s, o.script.c_str(), temp.c_str());
  ocm_bridge_delete(s);
  std::string text, error;
  bool read = ReadWhole(temp, text, error);
  // Removed before any result is tested, so no exit below leaves the temporary file behind.
  RemoveFile(temp);
  if (pre < 0 || errors) return 1;
  if (!read) {
    ReportError(script, "the preprocessed script could not be read: " + error);
    return 1;
  }

  std::vector<std::string> folders{Folder(script)};
  for (const std::string& dir : o.includes) folders.push_back(dir);
  folders.push_back(".");
  // Names with a drive or a leading slash are opened as given; others are tried in the script's
  // folder, the -I folders and the current folder, and the first existing file wins even if
  // reading it fails.
  ResourceFileLoader load = [&](const std::string& name, std::string& bytes, std::string& why) {
    bool absolute = name.size() > 1 && (name[1] == ':' || name[0] == '\\' || name[0] == '/');
    if (absolute) return ReadWhole(name, bytes, why);
    for (const std::string& dir : folders)
      if (FileExists(dir + "\\" + name)) return ReadWhole(dir + "\\" + name, bytes, why);
    why = "file not found";
    return false;
  };
  ResourceCompile rc = CompileResourceScript(text, o.script, load);
  if (!rc.error.empty()) {
    Report(Diagnostic{Severity::Error, FullPath(rc.errorFile), rc.errorLine, rc.error});
    return 1;
  }
  if (!WriteWhole(o.output, WriteResFile(rc.resources), error)) {
    ReportError(FullPath(o.output), error);
    return 1;
  }
  return 0;
}
