// The real environment on Windows: login name, variables, temporary folder and the program's folder.
#include "platform/environment.h"

#include <cstdlib>

#include <windows.h>

namespace vexal {

namespace {

// Answers questions about the user and the machine from Windows and the C run-time. It keeps no
// state, so each call asks the system afresh, and RealEnvironment shares one instance. The login
// name falls back to the USERNAME variable, then to empty text.
class OsEnvironment : public Environment {
 public:
  std::string UserName() override {
    char name[257] = {0};
    DWORD size = sizeof name;
    if (GetUserNameA(name, &size)) return name;
    return Variable("USERNAME").value_or("");
  }

  std::optional<std::string> Variable(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  }

  std::string TempDirectory() override {
    char buf[MAX_PATH + 1] = {0};
    DWORD n = GetTempPathA(sizeof buf, buf);
    // Trailing separators are trimmed so callers can add their own, but three characters are kept:
    // "C:\Temp\" becomes "C:\Temp", while "C:\" stays a drive root.
    std::string dir = n ? std::string(buf, n) : std::string(".\\");
    while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    return dir;
  }

  std::string ProgramDirectory() override {
    char buf[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string path(buf, n);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }
};

}  // namespace

Environment& RealEnvironment() {
  static OsEnvironment env;
  return env;
}

}  // namespace vexal
