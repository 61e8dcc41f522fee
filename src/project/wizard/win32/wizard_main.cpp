// vexalwiz.exe, the application wizard the IDE starts for a new project:
//   vexalwiz /vexal:FRAME /prjname:NAME /prjpath:FOLDER /out:FILE [/dll | /console]
// It shows what it will write, writes the skeleton into the project folder (never over an
// existing file) and lists the project name and the files in FILE. Its exit code is the number
// of files written; 0 when nothing was written.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "project/model/project_record.h"
#include "project/wizard/skeletons.h"

namespace {

using namespace vexal::project;

constexpr const char* kTitle = "Vexal application wizard";

struct Arguments {
  HWND frame = nullptr;
  std::string name, folder, output;
  TargetKind kind = TargetKind::Windows;
};

bool StartsWith(const std::string& text, const char* prefix, std::string& rest) {
  std::string p(prefix);
  if (text.size() < p.size() || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), static_cast<int>(p.size()),
                                               p.c_str(), static_cast<int>(p.size())) != CSTR_EQUAL)
    return false;
  rest = text.substr(p.size());
  return true;
}

Arguments ReadArguments() {
  Arguments a;
  for (int i = 1; i < __argc; ++i) {
    std::string arg = __argv[i], rest;
    if (StartsWith(arg, "/vexal:", rest)) a.frame = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(rest.c_str(), nullptr, 10)));
    else if (StartsWith(arg, "/prjname:", rest)) a.name = rest;
    else if (StartsWith(arg, "/prjpath:", rest)) a.folder = rest;
    else if (StartsWith(arg, "/out:", rest)) a.output = rest;
    else if (StartsWith(arg, "/dll", rest)) a.kind = TargetKind::Dll;
    else if (StartsWith(arg, "/console", rest)) a.kind = TargetKind::Console;
  }
  while (a.folder.size() > 3 && a.folder.back() == '\\') a.folder.pop_back();
  return a;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

int Run() {
  Arguments a = ReadArguments();
  // The boxes have no owner: the IDE's frame waits for this program and answers no messages.
  HWND owner = nullptr;
  if (a.name.empty() || a.folder.empty() || a.output.empty() || !ProjectNameProblem(a.name).empty()) {
    MessageBoxA(owner, "Start the wizard from the project's Create command.", kTitle, MB_OK | MB_ICONERROR);
    return 0;
  }
  std::vector<SkeletonFile> files = SkeletonFiles(a.name, a.kind);
  std::string list;
  for (const auto& f : files) {
    std::string path = a.folder + "\\" + f.name;
    if (Exists(path)) {
      MessageBoxA(owner, (path + " exists already; the wizard writes no file over another.").c_str(), kTitle,
                  MB_OK | MB_ICONERROR);
      return 0;
    }
    list += "\n" + path;
  }
  const char* kind = a.kind == TargetKind::Dll ? "DLL" : a.kind == TargetKind::Console ? "console program" : "Windows program";
  std::string question = "The skeleton of the " + std::string(kind) + " " + a.name + " will be written:" + list;
  if (MessageBoxA(owner, question.c_str(), kTitle, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
  std::vector<std::string> lines;
  for (const auto& f : files) {
    std::string path = a.folder + "\\" + f.name;
    if (!Write(path, f.text)) {
      MessageBoxA(owner, ("Impossible to write " + path).c_str(), kTitle, MB_OK | MB_ICONERROR);
      break;
    }
    lines.push_back(f.label + ": " + path);
  }
  if (lines.empty() || !Write(a.output, WizardOutputText(a.name, lines))) return 0;
  return static_cast<int>(lines.size());
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return Run();
  } catch (...) {
    return 0;
  }
}
