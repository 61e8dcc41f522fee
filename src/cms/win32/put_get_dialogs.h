// The dialogs "Put", "CMS: get a version", "Put all modified files" and "Get several modules".
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"
#include "cms/versions/versions_forms.h"

namespace vexal::cms::win32 {

// Nothing on Cancel. "See modifications..." compares the working file with its last revision.
std::optional<PutForm> AskPut(HWND owner, CmsSession& session, PutForm form);
std::optional<GetForm> AskGetOptions(HWND owner, GetForm form);
// The files kept (the user may drop some with "Ignore module") and the description entered.
struct PutAllChoice {
  std::vector<std::string> files;
  std::string description;
};
std::optional<PutAllChoice> AskPutAll(HWND owner, const std::vector<std::string>& files);
// The modules chosen and the output folder.
struct GetAllChoice {
  std::vector<std::string> files;
  std::string outputDirectory;
};
std::optional<GetAllChoice> AskGetAll(HWND owner, const std::vector<std::string>& files, const std::string& folder);

}  // namespace vexal::cms::win32
