// The dialogs over one CMS file's revisions: choosing one or two ("Choose a version from a CMS
// file", "Choose one or two versions"), the change log ("Change log") and the journal of the
// file ("Code Management System: Journal").
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "cms/archive/archive.h"
#include "cms/ops/cms_session.h"

namespace vexal::cms::win32 {

// Reads the CMS file of `file` for display (the semaphore is looked at, not taken). Shows the
// problem and gives false when it cannot be read.
bool ReadForDisplay(CmsSession& session, const std::string& file, CmsArchive& archive);

// The revisions chosen (numbers), or nothing on Cancel. With `two`, up to two may be chosen.
std::optional<std::vector<std::string>> ChooseRevisions(HWND owner, CmsSession& session, const std::string& file,
                                                        bool two, const std::string& title);
void ShowChangeLog(HWND owner, CmsSession& session, const std::string& file);
// "Edit desc." changes the description through Administration.
void ShowJournalOfFile(HWND owner, CmsSession& session, const std::string& file);
// A read-only text with a Close button.
void ShowLines(HWND owner, const std::string& title, const std::vector<std::string>& lines);

}  // namespace vexal::cms::win32
