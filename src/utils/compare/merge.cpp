// Merging two files; see merge.h.
#include "utils/compare/merge.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "platform/path_key.h"
#include "utils/compare/edit_script.h"

namespace vexal::compare {

// Builds a merge of two files from one Left or Right decision per change. MergeFiles checks the
// paths, reads and compares both files, then either copies one of them whole or passes the change
// list to MergeTexts. MergeTexts turns the Right changes into an edit script and applies it to
// file 1, so text outside those changes comes from file 1.
std::string MergeTexts(const Lines& file1, const Lines& file2, const std::vector<DiffChange>& changes,
                       const std::vector<MergeSide>& decisions) {
  std::vector<DiffChange> right;
  for (size_t k = 0; k < changes.size(); ++k)
    if (k < decisions.size() && decisions[k] == MergeSide::Right) right.push_back(changes[k]);
  std::string script = FormatEditScript(right, file2);
  std::string input, output;
  for (auto line : file1) input.append(line);
  ApplyEditScript(script, input, output);  // a script made from the change list always applies
  return output;
}

bool MergeFiles(FileSystem& fs, Prompt& prompt, const std::string& file1, const std::string& file2,
                const std::string& output, const std::vector<MergeSide>& decisions) {
  // This runs before anything is read or written, so an output path with the same key as an input
  // stops here.
  if (output.empty() || PathKey(output) == PathKey(file1) || PathKey(output) == PathKey(file2)) {
    prompt.ShowError("Name of output file should be\ndifferent from both input files");
    return false;
  }
  if (fs.IsDirectory(file1) || fs.IsDirectory(file2)) {
    prompt.ShowError("Merge works with 2 files only");
    return false;
  }
  std::string a, b;
  if (fs.ReadFile(file1, a)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, file1));
    return false;
  }
  if (fs.ReadFile(file2, b)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, file2));
    return false;
  }
  // The lines are views into a and b, so neither string may change until the result is built.
  Lines l1 = SplitLines(a), l2 = SplitLines(b);
  DiffResult r = CompareLines(l1, l2);
  if (r.code == 0) {
    prompt.ShowInfo("Files identical");
    return false;
  }
  bool allLeft = true, allRight = true;
  for (size_t k = 0; k < r.changes.size(); ++k) {
    // A missing decision counts as Left, matching MergeTexts, which skips it. With three changes
    // and the decisions Right, Right, the third clears allRight, so file 2 is not offered as a
    // plain copy.
    MergeSide side = k < decisions.size() ? decisions[k] : MergeSide::Left;
    if (side == MergeSide::Left) allRight = false;
    if (side == MergeSide::Right) allLeft = false;
  }
  std::string result;
  if (allLeft || allRight) {
    const std::string& unused = allLeft ? file2 : file1;
    const std::string& used = allLeft ? file1 : file2;
    if (prompt.Ask("No text from file " + unused + " was used,\nthe new file would be a copy of " + used +
                       "\n\nCopy anyway?",
                   Buttons::YesNo) != Answer::Yes)
      return false;
    result = allLeft ? a : b;
  } else {
    result = MergeTexts(l1, l2, r.changes, decisions);
  }
  if (FileError e = fs.WriteFileAtomic(output, result)) {
    prompt.ShowError("Can't open working file " + output);
    return false;
  }
  prompt.ShowInfo("Merge finished");
  return true;
}

}  // namespace vexal::compare
