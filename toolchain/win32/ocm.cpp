// ocm.exe: the C compiler driver. Compiles each source with the embedded compiler into
// <base>.obj in the current folder (with -x also the browse file <base>.xrf), or with -M writes
// the headers it includes to the -Fo file.
// Diagnostics go to standard error in the family's line grammar; the exit code is 0 only when
// every source compiled. A failed compilation leaves no object behind.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "libtcc.h"
#include "toolchain/core/browse_file.h"
#include "toolchain/core/dependency_list.h"
#include "toolchain/core/ocm_options.h"
#include "toolchain/win32/driver_support.h"
#include "toolchain/win32/tcc_bridge.h"

using namespace vexal::toolchain;

#define STACK_TRACE_MARK "__ocm_stack_trace"

namespace {

// A folder path compared without regard to case or a trailing backslash.
std::string Folded(std::string path) {
  path = ToBackslashes(path);
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

struct MessageSink {
  std::string source;  // the full path of the source being compiled
  int errors = 0;
};

void OnMessage(void* opaque, const char* message) {
  auto* sink = static_cast<MessageSink*>(opaque);
  Diagnostic d = ReadCompilerMessage(message, sink->source, [](const std::string& p) { return FullPath(p); });
  if (d.severity == Severity::Error) ++sink->errors;
  Report(d);
}

class Compilation {
 public:
  Compilation(const OcmOptions& o, const std::string& source, int outputType) {
    sink_.source = FullPath(source);
    std::string options;
    // The browse file is made from the debug records, so -x asks for them too.
    if (o.debugLevel || o.browseInfo) options += " -g";
    if (o.debugLevel >= 3) options += " -bt";
    if (o.allWarnings) options += " -Wall";
    s_ = ocm_bridge_new(CompilerRoot().c_str(), options.c_str(), outputType, &sink_, OnMessage);
    if (!s_) return;
    // The compiler root's own headers stay system headers even when named with -I, so that
    // the dependency lists name only the project's headers.
    std::string system = Folded(CompilerRoot() + "\\include");
    for (const std::string& dir : o.includes)
      if (Folded(FullPath(dir)) != system) tcc_add_include_path(s_, dir.c_str());
    for (const auto& [name, value] : o.defines)
      tcc_define_symbol(s_, name.c_str(), value.empty() ? nullptr : value.c_str());
    tcc_define_symbol(s_, "__OCM__", "1");
    if (o.packing) ocm_bridge_set_packing(s_, o.packing);
  }
  ~Compilation() {
    if (s_) ocm_bridge_delete(s_);
  }
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;
  TCCState* state() { return s_; }
  bool failed() const { return !s_ || sink_.errors > 0; }
  const std::string& source() const { return sink_.source; }

 private:
  MessageSink sink_;
  TCCState* s_ = nullptr;
};

bool CompileOne(const OcmOptions& o, const std::string& source) {
  std::string object = ObjectNameFor(source);
  // An object from an earlier compilation must not outlive a failed one.
  RemoveFile(object);
  Compilation c(o, source, TCC_OUTPUT_OBJ);
  if (!c.state()) {
    ReportError(c.source(), "the compiler could not start");
    return false;
  }
  if (tcc_add_file(c.state(), c.source().c_str()) < 0 || c.failed()) return false;
  // Tells the linker that this program wants its run-time stack trace.
  if (o.debugLevel >= 3 && tcc_compile_string(c.state(), "__attribute__((weak)) int " STACK_TRACE_MARK " = 1;") < 0)
    return false;
  std::string temp = object + ".~ocm";
  if (tcc_output_file(c.state(), temp.c_str()) < 0 || c.failed()) {
    RemoveFile(temp);
    ReportError(FullPath(object), "the object file could not be written");
    return false;
  }
  std::string error;
  if (!MoveOver(temp, object, error)) {
    RemoveFile(temp);
    ReportError(FullPath(object), error);
    return false;
  }
  if (o.browseInfo) {
    std::string bytes, browse = object.substr(0, object.size() - 4) + ".xrf";
    if (!ReadWhole(object, bytes, error) ||
        !WriteWhole(browse, FormatBrowseFile(c.source(), ObjectStabs(bytes)), error)) {
      ReportError(FullPath(browse), error);
      return false;
    }
  }
  return true;
}

bool ListHeaders(const OcmOptions& o, const std::string& source, std::string& list) {
  Compilation c(o, source, TCC_OUTPUT_PREPROCESS);
  if (!c.state()) {
    ReportError(c.source(), "the compiler could not start");
    return false;
  }
  ocm_bridge_collect_headers(c.state());
  if (ocm_bridge_preprocess(c.state(), c.source().c_str()) < 0 || c.failed()) return false;
  std::vector<std::string> headers;
  for (int i = 1; const char* h = ocm_bridge_header(c.state(), i); ++i) headers.push_back(FullPath(h));
  list += FormatDependencyList(c.source(), headers);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  OcmParse parse = ParseOcmArguments(Arguments(argc, argv));
  if (!parse.error.empty()) {
    ReportError("ocm", parse.error);
    return 2;
  }
  const OcmOptions& o = parse.options;
  bool ok = true;
  std::string list;
  for (const std::string& source : o.sources) {
    if (!FileExists(source)) {
      ReportError(FullPath(source), "cannot open the source file");
      ok = false;
      continue;
    }
    ok = (o.dependencies ? ListHeaders(o, source, list) : CompileOne(o, source)) && ok;
  }
  if (o.dependencies && ok) {
    std::string error;
    if (!WriteWhole(o.dependencyFile, list, error)) {
      ReportError(FullPath(o.dependencyFile), error);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
