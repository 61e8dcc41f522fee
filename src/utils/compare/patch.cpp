// Writing and applying patch scripts; see patch.h.
#include "utils/compare/patch.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <cstdio>
#include <cstdlib>

#include "platform/path_key.h"
#include "utils/compare/edit_script.h"

namespace vexal::compare {

// Writes a patch that turns one file into another, and applies such a patch to a source.
// WritePatch compares the files, formats the changes as an edit script and adds a trailer with the
// checksums of both files. ApplyPatch has SplitPatch take that trailer off, compares the source
// with the first checksum, runs the script and compares the result with the second. Both
// directions depend on the same checksum function and trailer layout, so a change to either must
// be made on both sides.
std::uint32_t ComparisonChecksum(std::string_view bytes) {
  std::uint32_t rolling = 0x3a5c9e17u, sum = 0x2b1du;
  for (unsigned char c : bytes) {
    const std::uint32_t carry = (rolling >> 27) & 1u;
    rolling = ((rolling << 1) | carry) ^ c;
    sum += static_cast<std::uint32_t>(c) << (c & 3u);
  }
  // Bit 1 is set in every result, because SplitPatch and ApplyPatch use 0 for a checksum that is
  // absent. Empty input leaves rolling at 0x3a5c9e17, whose low 16 bits 0x9e17 give 0x9e17003.
  return ((rolling & 0xffffu) << 12) | (sum != 0 ? 1u : 0u) | 2u;
}

void SplitPatch(std::string_view patch, std::string_view& script, std::uint32_t& sourceSum,
                std::uint32_t& resultSum) {
  // These defaults stand at each early return below: a patch without a valid trailer is all script
  // and has no checksums.
  script = patch;
  sourceSum = resultSum = 0;
  // The trailer is the last line "@" followed by one line of two numbers.
  std::string_view body = patch;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
  size_t lastLf = body.rfind('\n');
  if (lastLf == std::string_view::npos) return;
  std::string_view numbers = body.substr(lastLf + 1);
  std::string_view before = body.substr(0, lastLf);
  if (!before.empty() && before.back() == '\r') before.remove_suffix(1);
  size_t atLine = before.rfind('\n');
  std::string_view at = atLine == std::string_view::npos ? before : before.substr(atLine + 1);
  if (at != "@" && at != "@!") return;
  std::string n(numbers);
  char* end = nullptr;
  unsigned long a = std::strtoul(n.c_str(), &end, 10);
  char* end2 = nullptr;
  unsigned long b = std::strtoul(end, &end2, 10);
  // strtoul skips the padding blanks itself and leaves its end pointer at the start when it finds
  // no digits, so this rejects a line with fewer than two numbers.
  if (end == n.c_str() || end2 == end) return;
  while (*end2 == ' ' || *end2 == '\t') ++end2;
  if (*end2) return;
  sourceSum = static_cast<std::uint32_t>(a);
  resultSum = static_cast<std::uint32_t>(b);
  // The script keeps the LF before the "@" line, and "@!" then takes that LF off. For "x\n@!\n5
  // 7\n" atLine is 1, the cut gives "x\n" and the script ends up as "x".
  script = patch.substr(0, atLine == std::string_view::npos ? 0 : atLine + 1);
  if (at == "@!" && !script.empty() && script.back() == '\n') script.remove_suffix(1);
}

int WritePatch(FileSystem& fs, Prompt& prompt, const std::string& file1, const std::string& file2,
               const std::string& patchPath) {
  std::string a, b;
  if (FileError e = fs.ReadFile(file1, a)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, file1));
    return 2;
  }
  if (FileError e = fs.ReadFile(file2, b)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, file2));
    return 2;
  }
  Lines l1 = SplitLines(a), l2 = SplitLines(b);
  DiffResult r = CompareLines(l1, l2);
  if (r.code < 0) {
    prompt.ShowError(r.error);
    return 2;
  }
  std::string text = FormatEditScript(r.changes, l2);
  // Equal files get no trailer, so SplitPatch later reports both sums as 0 and ApplyPatch skips
  // its checks.
  if (r.code == 1) {
    // A last line without line end gets one here; the marker "@!" tells the reader to drop it.
    const bool addedEnd = !text.empty() && text.back() != '\n';
    if (addedEnd) text += '\n';
    char sums[64];
    std::snprintf(sums, sizeof sums, "%10lu %10lu\n", static_cast<unsigned long>(ComparisonChecksum(a)),
                  static_cast<unsigned long>(ComparisonChecksum(b)));
    text += addedEnd ? "@!\n" : "@\n";
    text += sums;
  }
  if (FileError e = fs.WriteFileAtomic(patchPath, text)) {
    prompt.ShowError(GetMessageText(msg::kDiskFull));
    return 2;
  }
  // Negative codes have already returned 2 above.
  return r.code;
}

bool ApplyPatch(FileSystem& fs, Prompt& prompt, const std::string& scriptPath, const std::string& sourcePath,
                const std::string& outputPath) {
  if (scriptPath.empty() || sourcePath.empty() || outputPath.empty()) {
    prompt.ShowError("Please fill the paths for all three files");
    return false;
  }
  if (PathKey(outputPath) == PathKey(sourcePath) || PathKey(outputPath) == PathKey(scriptPath)) {
    prompt.ShowError("Name of output file should be\ndifferent from both input files");
    return false;
  }
  std::string patch, source;
  if (fs.ReadFile(scriptPath, patch)) {
    prompt.ShowError("Script file " + scriptPath + " not found");
    return false;
  }
  if (fs.ReadFile(sourcePath, source)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, sourcePath));
    return false;
  }
  // script is a view into patch, so patch must stay unchanged until the script has been applied.
  std::string_view script;
  std::uint32_t sourceSum = 0, resultSum = 0;
  SplitPatch(patch, script, sourceSum, resultSum);
  // A sum of 0 skips the check, and the question is asked only on a mismatch.
  if (sourceSum != 0 && sourceSum != ComparisonChecksum(source) &&
      prompt.Ask("Source file CRC differs! Continue?", Buttons::YesNo) != Answer::Yes)
    return false;
  std::string result;
  ApplyResult applied = ApplyEditScript(script, source, result);
  if (!applied.ok) {
    prompt.ShowError(applied.error);
    return false;
  }
  if (FileError e = fs.WriteFileAtomic(outputPath, result)) {
    prompt.ShowError("Can't open working file " + outputPath);
    return false;
  }
  // The output is already written here, so a mismatch is reported but the file stays and the call
  // still returns true.
  if (resultSum != 0 && resultSum != ComparisonChecksum(result)) prompt.ShowError("Result CRC differs from expected!");
  return true;
}

}  // namespace vexal::compare
