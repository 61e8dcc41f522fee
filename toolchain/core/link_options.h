// The command lines of ocmlnk.exe and ocmlib.exe.
//   ocmlnk [-s] [-dll] [-entry <name>] [-subsystem console|windows] [-map <file>] [-L<dir>]
//          -o <program> objects... resources... libraries...
//   ocmlib /OUT:<library> objects...
#pragma once
#include <string>
#include <vector>

namespace vexal::toolchain {

enum class Subsystem { Default, Console, Windows };

struct LinkOptions {
  bool strip = false;      // -s: no symbol table and no debug information
  bool dll = false;
  std::string entry;       // -entry; for a DLL empty means LibMain
  Subsystem subsystem = Subsystem::Default;
  std::string mapFile;
  std::string output;
  std::vector<std::string> libraryDirs;  // -L
  std::vector<std::string> objects;      // .obj, .o and anything not named below
  std::vector<std::string> resources;    // .res
  std::vector<std::string> libraries;    // .lib, .a, .def, and -l<name> as "<name>"
  std::vector<std::string> libraryNames; // -l<name>
};

struct LinkParse {
  LinkOptions options;
  std::string error;
};

LinkParse ParseLinkArguments(const std::vector<std::string>& args);

struct LibOptions {
  std::string output;
  std::vector<std::string> objects;
};

struct LibParse {
  LibOptions options;
  std::string error;
};

LibParse ParseLibArguments(const std::vector<std::string>& args);

// The extension of a path in lower case, without the dot ("" when none).
std::string LowerExtension(const std::string& path);

}  // namespace vexal::toolchain
