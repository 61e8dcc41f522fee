// Merging two files change by change: for each change the user keeps the left (file 1) or
// takes the right (file 2) lines, and the result is file 1 with the right-hand changes applied.
#pragma once
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/compare/diff_engine.h"

namespace vexal::compare {

enum class MergeSide { Left, Right };

// The merged text of file 1 and file 2 given one decision per change.
std::string MergeTexts(const Lines& file1, const Lines& file2, const std::vector<DiffChange>& changes,
                       const std::vector<MergeSide>& decisions);

// The whole merge of two files into `output`, with one decision per change in order.
// Returns true when the output was written.
bool MergeFiles(FileSystem& fs, Prompt& prompt, const std::string& file1, const std::string& file2,
                const std::string& output, const std::vector<MergeSide>& decisions);

}  // namespace vexal::compare
