// Comparing revisions with each other or with the working file; see revision_compare.h.
#include "cms/ops/revision_compare.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "cms/archive/cms_reader.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"
#include "cms/archive/revision_number.h"
#include "cms/archive/uuencode.h"
#include "cms/ops/cms_names.h"
#include "cms/archive/line_ends.h"
#include "cms/ops/semaphore.h"

namespace vexal::cms {

namespace {

// Compares two revisions, or one revision with the working file, without writing anything. Rebuild
// turns a given number or symbolic name into the text of that revision and the number it was found
// under. CompareRevisions calls it for one or both sides, then splits both texts into lines and
// runs the comparison. Failures leave their message in the result, and ok is set only at the very
// end.
bool Rebuild(const CmsArchive& a, const std::string& given, std::string& text, std::string& number,
             std::string& error) {
  Expansion x = ExpandRevision(given, a.symbols);
  if (!x.ok) {
    error = x.error;
    return false;
  }
  Lookup found = LookupRevision(a, x.number.empty() ? a.defaultBranch : x.number);
  std::string why;
  if (!found.ok || !BuildRevision(a, found.path, text, why)) {
    error = "Can' get revision " + (given.empty() ? (a.defaultBranch.empty() ? a.head : a.defaultBranch) : given);
    return false;
  }
  // Binary contents are stored encoded as text, so they are decoded here and can be compared with
  // the raw bytes of the working file.
  if (a.binary) {
    std::string decoded;
    if (!UuDecode(text, decoded, why)) {
      error = "Can' get revision " + found.number;
      return false;
    }
    text = std::move(decoded);
  }
  number = found.number;
  return true;
}

}  // namespace

void CompareRevisions(CmsSession& s, const std::string& file, const std::vector<std::string>& revisions,
                      const compare::DiffOptions& options, RevisionComparison& out) {
  out = RevisionComparison{};
  const std::string module = BaseName(file);
  if (std::string problem = CheckModuleName(module); !problem.empty()) {
    out.error = problem;
    return;
  }
  // This semaphore is only asked whether it is in use and never acquired, so its destructor has
  // nothing to release.
  Semaphore semaphore(s, module);
  const std::string cmsPath = JoinPath(s.cmsDir, module);
  if (semaphore.InUse()) {
    out.error = InUseMessage(s, module);
    return;
  }
  std::string bytes;
  if (FileError e = s.fs.ReadFile(cmsPath, bytes)) {
    out.error = e.kind == FileError::NotFound ? FormatMessageText(msg::kFileNotFound, cmsPath) : cmsPath + ": " + e.message;
    return;
  }
  CmsArchive a;
  CmsDiagnostics diag;
  if (!ReadCmsArchive(bytes, cmsPath, a, diag)) {
    out.error = diag.FirstError();
    return;
  }
  if (a.head.empty()) {
    out.error = "No revisions present";
    return;
  }
  std::string number;
  // An empty first revision makes Rebuild fall back to the default branch.
  const std::string first = revisions.empty() ? std::string() : revisions[0];
  if (!Rebuild(a, first, out.text1, number, out.error)) return;
  out.title1 = module + " " + number;
  if (revisions.size() >= 2) {
    if (!Rebuild(a, revisions[1], out.text2, number, out.error)) return;
    out.title2 = module + " " + number;
  } else {
    std::string working;
    if (FileError e = s.fs.ReadFile(file, working)) {
      out.error = FormatMessageText(msg::kFileNotFound, file);
      return;
    }
    out.text2 = a.binary ? working : WorkingToStored(working);  // a text is compared as it is stored
    out.title2 = file;
  }
  // The lines are views into the two texts, so both texts must be final before they are split and
  // stay unchanged afterwards.
  out.lines1 = compare::SplitLines(out.text1);
  out.lines2 = compare::SplitLines(out.text2);
  out.result = compare::CompareLines(out.lines1, out.lines2, options);
  // A negative code means the comparison could not run; titles and texts are filled by then, but
  // ok stays false.
  if (out.result.code < 0) {
    out.error = out.result.error;
    return;
  }
  out.ok = true;
}

}  // namespace vexal::cms
