// Patch scripts: an edit script followed by "@" and the checksums of the text before and
// after, so that applying it to another source, or a wrong result, is noticed.
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/prompt.h"

namespace vexal::compare {

// A 32-bit value over all bytes of a file; never 0 for an existing file (0 means "unknown").
std::uint32_t ComparisonChecksum(std::string_view bytes);

// Compares file 1 with file 2 and writes the patch that turns 1 into 2. Returns 0 when the
// files are equal (an empty script is written), 1 when they differ, 2 on failure.
int WritePatch(FileSystem& fs, Prompt& prompt, const std::string& file1, const std::string& file2,
               const std::string& patchPath);

// Applies the patch at `scriptPath` to `sourcePath`, writing `outputPath` (never the source).
// Returns true when the output was written.
bool ApplyPatch(FileSystem& fs, Prompt& prompt, const std::string& scriptPath, const std::string& sourcePath,
                const std::string& outputPath);

// Splits a patch into its script and its two checksums (0 when absent).
void SplitPatch(std::string_view patch, std::string_view& script, std::uint32_t& sourceSum, std::uint32_t& resultSum);

}  // namespace vexal::compare
