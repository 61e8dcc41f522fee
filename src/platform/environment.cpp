// The real environment: login name, variables, temporary folder and the program's folder.
#include "platform/environment.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace vexal {

namespace {

// Answers questions about the user and the machine from the operating system, with one branch for
// Windows and one for POSIX. Where the first source gives nothing, a method falls back to a second
// source or a fixed default instead of reporting an error. RealEnvironment hands out a single
// shared instance, which holds no state of its own.
class OsEnvironment : public Environment {
 public:
  std::string UserName() override {
#ifdef _WIN32
    char name[257] = {0};
    // In: the room in the buffer, including the terminating zero.
    DWORD size = sizeof name;
    if (GetUserNameA(name, &size)) return name;
    return Variable("USERNAME").value_or("");
#else
    if (auto v = Variable("USER")) return *v;
    if (passwd* pw = getpwuid(getuid())) return pw->pw_name;
    return {};
#endif
  }

  std::optional<std::string> Variable(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  }

  std::string TempDirectory() override {
#ifdef _WIN32
    char buf[MAX_PATH + 1] = {0};
    DWORD n = GetTempPathA(sizeof buf, buf);
    // The loop below drops trailing separators, so "C:\Temp\" becomes "C:\Temp". It stops at three
    // characters to keep "C:\" whole, because "C:" alone means the current folder of that drive.
    std::string dir = n ? std::string(buf, n) : std::string(".\\");
    while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    return dir;
#else
    if (auto v = Variable("TMPDIR")) return *v;
    return "/tmp";
#endif
  }

  std::string ProgramDirectory() override {
#ifdef _WIN32
    char buf[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string path(buf, n);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
#else
    char buf[4096];
    // readlink does not write a terminating zero, so the path is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
#endif
  }
};

}  // namespace

Environment& RealEnvironment() {
  static OsEnvironment env;
  return env;
}

}  // namespace vexal
