// Facts about the user and the machine the core asks for.
#pragma once
#include <optional>
#include <string>

namespace vexal {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::string UserName() = 0;     // the login; empty when unknown
  virtual std::optional<std::string> Variable(const std::string& name) = 0;
  virtual std::string TempDirectory() = 0;
  virtual std::string ProgramDirectory() = 0;  // the folder of the running executable
};

Environment& RealEnvironment();

}  // namespace vexal
