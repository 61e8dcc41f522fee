// The settings the shell itself reads at start-up and writes at the end.
#pragma once
#include <string>
#include <vector>

namespace vexal {

struct ShellSettings {
  int frameX = 0, frameY = 0, frameCX = 0, frameCY = 0;
  bool frameZoomed = false;
  std::string currentDir, currentFile;
  std::vector<std::string> openFiles;  // "OpenFile%d" lines
  std::string fontName = "Courier";
  int fontHeight = -13, fontStyle = 0, fontFamily = 49;
  int tabSize = 4;
  unsigned editorFlags = 47;
  unsigned textColor = 0, backgroundColor = 0xFFFFFF;
};

ShellSettings& Settings();

}  // namespace vexal
