// What every driver of the compiler family shares: where the compiler root is, absolute paths,
// printing diagnostics on standard error and writing an output file whole or not at all.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/core/diagnostics.h"

namespace vexal::toolchain {

std::string CompilerRoot();                     // the folder above the driver's bin folder
std::string FullPath(const std::string& path);  // absolute, backslashes
bool FileExists(const std::string& path);
std::vector<std::string> Arguments(int argc, char** argv);

// Prints one diagnostic line on standard error.
void Report(const Diagnostic& d);
// An error about no particular line: "Error <file>: 0 <text>".
void ReportError(const std::string& file, const std::string& text);

// Writes `bytes` to a temporary file beside `path` and moves it over `path`.
bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error);
bool ReadWhole(const std::string& path, std::string& bytes, std::string& error);
void RemoveFile(const std::string& path);
bool MakeFolder(const std::string& path);    // true when it exists afterwards
void RemoveFolder(const std::string& path);  // only when empty
bool MoveOver(const std::string& from, const std::string& to, std::string& error);

}  // namespace vexal::toolchain
