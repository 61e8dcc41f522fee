// One interactive merge: the two texts, their changes and the user's decision for each change
// in order ("<< Left" keeps file 1's lines, "Right >>" takes file 2's), and the output written
// when every change is decided.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/compare/diff_engine.h"
#include "utils/compare/merge.h"

namespace vexal::compare {

// The refusal text when `output` cannot take a merge of file1 and file2 (no name, one of the
// inputs, a directory among the inputs), or nothing when the merge may start.
std::optional<std::string> MergeRefusal(FileSystem& fs, const std::string& file1, const std::string& file2,
                                        const std::string& output);

enum class MergeOutcome { Written, Declined, Failed };

class MergeSession {
 public:
  // The texts are the files' bytes (or a window's text); the changes are found here.
  MergeSession(std::string text1, std::string text2, const DiffOptions& options = {});

  bool identical() const { return changes_.empty(); }
  const std::vector<DiffChange>& changes() const { return changes_; }
  size_t current() const { return decisions_.size(); }  // the change being decided
  bool finished() const { return decisions_.size() >= changes_.size(); }
  const std::vector<MergeSide>& decisions() const { return decisions_; }

  // Decides the current change and moves to the next; false when all were decided already.
  bool Decide(MergeSide side);

  // The merged text (file 1 with the changes decided Right applied).
  std::string MergedText() const;

  // Writes the output once every change is decided. All Left or all Right asks first whether
  // a plain copy of one file is wanted ("No text from file %s was used, ..."); "Merge finished"
  // is shown after a written output. Declined: the user did not want the copy. With `crLf`
  // the output's line ends are written as CR LF (texts held with LF ends, as windows hold them).
  MergeOutcome Finish(FileSystem& fs, Prompt& prompt, const std::string& name1, const std::string& name2,
                      const std::string& output, bool crLf = false) const;

 private:
  std::string text1_, text2_;  // lines are split when needed: a session may be moved
  std::vector<DiffChange> changes_;
  std::vector<MergeSide> decisions_;
};

}  // namespace vexal::compare
