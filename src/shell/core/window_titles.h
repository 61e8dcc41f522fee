// The texts the frame and the document windows show in their captions.
#pragma once
#include <string>

namespace vexal {

std::string LowerCase(std::string s);
std::string UpperCase(std::string s);

// "vexal", or "vexal-<project>", lower-cased; a secondary instance's frame starts as "vexal0".
std::string FrameTitle(const std::string& projectName);

// A document window's caption: the path relative to the working folder when it lies under
// it, lower-cased, with "*" appended while the document is modified.
std::string DocumentTitle(const std::string& path, const std::string& workingDir, bool modified);

// The line status: "%u:%d" or "%s %u:%d" with the function name, " *" when modified.
std::string LineStatusText(unsigned line, int column, const std::string& functionName, bool modified);

}  // namespace vexal
