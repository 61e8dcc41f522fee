// Make started by CreateProcess with a quoted argument list (no command interpreter), default
// security, its standard error in the diagnostics file, inside a job object so that Stop ends
// make and every compiler it started.
#pragma once
#include <windows.h>

#include "project/build/build_runner.h"

namespace vexal::project::win32 {

class Win32MakeProcess : public MakeProcess {
 public:
  Win32MakeProcess() = default;
  ~Win32MakeProcess() override;
  Win32MakeProcess(const Win32MakeProcess&) = delete;
  Win32MakeProcess& operator=(const Win32MakeProcess&) = delete;

  bool Start(const ProcessSpec& spec, std::string& error) override;
  int Wait() override;
  void Stop() override;

 private:
  HANDLE job_ = nullptr;
  HANDLE process_ = nullptr;
};

}  // namespace vexal::project::win32
