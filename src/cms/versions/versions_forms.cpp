// The Versions dialogs' requests; see versions_forms.h.
#include "cms/versions/versions_forms.h"

#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"

namespace vexal::cms {

namespace {

// Fills dialog forms from a project's option bits and turns completed forms and chosen revisions
// into requests for the CMS operations. Text fields are trimmed before they are tested, so a field
// of blanks counts as empty. Functions that can refuse return false with a message for the user,
// and the request is to be used only after true. Nothing is carried out here; the caller passes
// the requests on.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

PutForm PutFormFor(const VersionsProject& p, const std::string& file, const std::string& login) {
  PutForm f;
  f.file = file;
  f.author = login;
  f.quiet = (p.putOptions & kPutOptionQuiet) != 0;
  f.keepSource = (p.putOptions & kPutOptionKeep) != 0;
  f.lock = (p.putOptions & kPutOptionLock) != 0;
  return f;
}

bool MakePutRequest(const PutForm& f, const std::string& login, PutRequest& out, std::string& refusal) {
  // Resetting first means that no value of an earlier request survives, even when the form is
  // refused.
  out = PutRequest{};
  out.file = Trimmed(f.file);
  if (out.file.empty()) {
    refusal = "Which file? Name the file to put";
    return false;
  }
  out.revision = Trimmed(f.revision);
  out.name = Trimmed(f.name);
  if (!out.name.empty() && !IsCmsIdentifier(out.name)) {
    refusal = "Symbolic name \"" + out.name +
              "\" cannot be stored: it must start with a letter and hold only letters, digits and the characters "
              "!\"#%&'()*+-/<=>?[\\]^_{}~|`";
    return false;
  }
  out.flags = (f.quiet ? kPutQuiet : 0) | (f.keepSource ? kPutKeepSource : 0) | (f.lock ? kPutLock : 0);
  const std::string author = Trimmed(f.author);
  // An author is passed on only when it differs from the login, by exact case. An emptied box
  // therefore means the same as the login itself.
  if (!author.empty() && author != login) {
    out.author = author;
    out.flags |= kPutUseAuthor;
  }
  // A message of nothing but blanks and line ends leaves the request's message at its default;
  // other text keeps its leading and trailing blanks.
  if (!Blank(f.message)) {
    // The dialog's lines end with CR LF; the log keeps plain lines.
    std::string message;
    for (char c : f.message)
      if (c != '\r') message += c;
    out.message = message;
  }
  return true;
}

GetForm GetFormFor(const VersionsProject& p, const std::string& file, const std::string& revision) {
  GetForm f;
  f.file = file;
  f.revision = revision;
  f.outputDirectory = DirectoryOf(file);
  f.quiet = (p.getOptions & kGetOptionQuiet) != 0;
  f.lock = (p.getOptions & kGetOptionLock) != 0;
  f.overwrite = (p.getOptions & kGetOptionOverwrite) != 0;
  return f;
}

bool MakeGetRequest(const GetForm& f, GetRequest& out, std::string& refusal) {
  out = GetRequest{};
  out.file = Trimmed(f.file);
  if (out.file.empty()) {
    refusal = "Which file? Name the file to get";
    return false;
  }
  out.revision = Trimmed(f.revision);
  // The revision flag is set even when the revision field is empty.
  out.flags = kGetRevision | (f.quiet ? kGetQuiet : 0) | (f.lock ? kGetLock : 0) | (f.overwrite ? kGetOverwrite : 0);
  const std::string dir = Trimmed(f.outputDirectory);
  // An output path is set only for a folder other than the file's own; the file then keeps its
  // base name there.
  if (!dir.empty() && !SameDirectory(dir, DirectoryOf(out.file))) out.output = JoinPath(dir, BaseName(out.file));
  return true;
}

bool ComparisonRevisions(const std::vector<std::string>& chosen, std::vector<std::string>& out,
                         std::string& refusal) {
  // A refusal leaves the caller's list as it was, unlike EraseRequests, which clears its list
  // first.
  if (chosen.size() > 2) {
    refusal = "Select two revisions";
    return false;
  }
  out = chosen;
  return true;
}

bool EraseRequests(const std::string& file, const std::vector<std::string>& chosen, std::vector<AdminRequest>& out,
                   std::string& refusal) {
  out.clear();
  if (chosen.empty()) {
    refusal = "No revisions selected";
    return false;
  }
  // Choosing 1.2 and 1.3 gives two requests with one deletion each, in the order chosen.
  for (const auto& revision : chosen) {
    AdminRequest r;
    r.file = file;
    r.flags = kAdminDelete;
    r.deletions = {revision};
    out.push_back(r);
  }
  return true;
}

AdminRequest LockRequest(const std::string& file, const std::string& revision, bool unlock) {
  AdminRequest r;
  r.file = file;
  r.flags = unlock ? kAdminUnlock : kAdminLock;
  r.revision = revision;
  return r;
}

AdminRequest DefaultBranchRequest(const std::string& file, const std::string& revision) {
  AdminRequest r;
  r.file = file;
  r.flags = kAdminDefaultBranch;
  r.defaultBranch = revision;
  return r;
}

std::string ProjectPath(const VersionsProject& p, const std::string& file) {
  // A colon in second place is enough, so C:a.c is returned unchanged, while src\a.c is joined to
  // the project's folder.
  const bool absolute =
      !file.empty() && (file[0] == '\\' || file[0] == '/' || (file.size() > 1 && file[1] == ':'));
  return absolute || p.directory.empty() ? file : JoinPath(p.directory, file);
}

}  // namespace vexal::cms
