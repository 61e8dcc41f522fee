// What the Versions dialogs ask for, and the requests they make of the CMS operations: the
// Put dialog, the get options, the revision choice of Differences and Erase, and Put all.
#pragma once
#include <string>
#include <vector>

#include "cms/ops/cms_operations.h"
#include "cms/versions/versions_project.h"

namespace vexal::cms {

// The dialog "Put".
struct PutForm {
  std::string file, author, revision, name, message;
  bool quiet = false, keepSource = true, lock = false;
};
// The boxes as the project's PutOptions set them, for `file`.
PutForm PutFormFor(const VersionsProject& project, const std::string& file, const std::string& login);
// False with `refusal` set when the form cannot be put.
[[nodiscard]] bool MakePutRequest(const PutForm& form, const std::string& login, PutRequest& out,
                                  std::string& refusal);

// The dialog "CMS: get a version".
struct GetForm {
  std::string file, revision, outputDirectory;
  bool quiet = false, lock = false, overwrite = false;
};
GetForm GetFormFor(const VersionsProject& project, const std::string& file, const std::string& revision);
[[nodiscard]] bool MakeGetRequest(const GetForm& form, GetRequest& out, std::string& refusal);

// The revisions chosen in "Choose one or two versions" for a comparison: none, one or two;
// more is refused with "Select two revisions".
[[nodiscard]] bool ComparisonRevisions(const std::vector<std::string>& chosen, std::vector<std::string>& out,
                                       std::string& refusal);
// For Erase: one Administration request per chosen revision; none is refused.
[[nodiscard]] bool EraseRequests(const std::string& file, const std::vector<std::string>& chosen,
                                 std::vector<AdminRequest>& out, std::string& refusal);
// Change locks: lock the chosen revision, or unlock it.
AdminRequest LockRequest(const std::string& file, const std::string& revision, bool unlock);
// Defaults: the new default branch (empty: back to the head).
AdminRequest DefaultBranchRequest(const std::string& file, const std::string& revision);

// The project's files with a path: relative names are taken in the project's folder.
std::string ProjectPath(const VersionsProject& project, const std::string& file);

}  // namespace vexal::cms
