// The real environment on POSIX: login name, variables, temporary folder and the program's folder.
#include "platform/environment.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace vexal {

namespace {

// Name and temporary folder come from the environment when the variable is set, even to an empty
// string, and otherwise from the password database or a fixed path. The program's folder is the
// target of /proc/self/exe cut at its last slash. Nothing is cached between calls.
class OsEnvironment : public Environment {
 public:
  std::string UserName() override {
    if (auto v = Variable("USER")) return *v;
    if (passwd* pw = getpwuid(getuid())) return pw->pw_name;
    return {};
  }

  std::optional<std::string> Variable(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  }

  std::string TempDirectory() override {
    if (auto v = Variable("TMPDIR")) return *v;
    return "/tmp";
  }

  std::string ProgramDirectory() override {
    char buf[4096];
    // readlink adds no terminating zero, so the path is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }
};

}  // namespace

Environment& RealEnvironment() {
  static OsEnvironment env;
  return env;
}

}  // namespace vexal
