// One interactive merge; see merge_session.h.
#include "utils/compare_ui/merge_session.h"

#include <algorithm>

#include "platform/path_key.h"

namespace vexal::compare {

namespace {

// Runs a merge decided one change at a time. The constructor finds the changes, Decide records a
// side for each in order, and Finish writes the merged text or, if one side was chosen throughout,
// a confirmed copy of that text. MergeRefusal checks the paths separately; Finish does not call
// it.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // An LF that already has its CR is left alone, so "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> MergeRefusal(FileSystem& fs, const std::string& file1, const std::string& file2,
                                        const std::string& output) {
  if (output.empty() || PathKey(output) == PathKey(file1) || PathKey(output) == PathKey(file2))
    return std::string("Name of output file should be\ndifferent from both input files");
  if (fs.IsDirectory(file1) || fs.IsDirectory(file2) || fs.IsDirectory(output))
    return std::string("Merge works with 2 files only");
  return std::nullopt;
}

MergeSession::MergeSession(std::string text1, std::string text2, const DiffOptions& options)
    : text1_(std::move(text1)), text2_(std::move(text2)) {
  // Splits the members, since the parameters have been moved from by now.
  DiffResult r = CompareLines(SplitLines(text1_), SplitLines(text2_), options);
  if (r.code == 1) changes_ = std::move(r.changes);
}

bool MergeSession::Decide(MergeSide side) {
  if (finished()) return false;
  // The decision count doubles as the index of the current change, so decisions_[k] belongs to
  // changes_[k].
  decisions_.push_back(side);
  return true;
}

std::string MergeSession::MergedText() const {
  // Changes not yet decided keep file 1's lines, because MergeTexts skips them.
  return MergeTexts(SplitLines(text1_), SplitLines(text2_), changes_, decisions_);
}

MergeOutcome MergeSession::Finish(FileSystem& fs, Prompt& prompt, const std::string& name1,
                                  const std::string& name2, const std::string& output, bool crLf) const {
  // all_of is true for an empty range, so without the empty check a session with no changes would
  // count as both all Left and all Right.
  if (!finished() || changes_.empty()) return MergeOutcome::Failed;
  const bool allLeft = std::all_of(decisions_.begin(), decisions_.end(), [](MergeSide s) { return s == MergeSide::Left; });
  const bool allRight =
      std::all_of(decisions_.begin(), decisions_.end(), [](MergeSide s) { return s == MergeSide::Right; });
  std::string result;
  if (allLeft || allRight) {
    const std::string& unused = allLeft ? name2 : name1;
    const std::string& used = allLeft ? name1 : name2;
    if (prompt.Ask("No text from file " + unused + " was used,\nthe new file would be a copy of " + used +
                       "\n\nCopy anyway?",
                   Buttons::YesNo) != Answer::Yes)
      return MergeOutcome::Declined;
    result = allLeft ? text1_ : text2_;
  } else {
    result = MergedText();
  }
  // Done after the choice above, so a plain copy gets CR LF ends too.
  if (crLf) result = WithCrLf(result);
  if (FileError e = fs.WriteFileAtomic(output, result)) {
    prompt.ShowError("Can't open working file " + output);
    return MergeOutcome::Failed;
  }
  prompt.ShowInfo("Merge finished");
  return MergeOutcome::Written;
}

}  // namespace vexal::compare
