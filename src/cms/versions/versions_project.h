// The open project as the Versions menu sees it: its files, its CMS folder, its users, its
// CMS options and the login. The shell fills it from the project it has open.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"

namespace vexal::cms {

// The CMS options of a project (bits of PutOptions, GetOptions, FileOptions, LockOptions).
inline constexpr int kGetOptionLock = 0x02;
inline constexpr int kGetOptionQuiet = 0x08;
inline constexpr int kGetOptionOverwrite = 0x20;
inline constexpr int kPutOptionKeep = 0x04;
inline constexpr int kPutOptionQuiet = 0x08;
inline constexpr int kPutOptionLock = 0x20;
inline constexpr int kFileOptionReadOnly = 0x01;
inline constexpr int kLockOptionUse = 0x01;

struct VersionsProject {
  std::string name;
  std::string directory;     // the project's folder
  std::string cmsDirectory;  // as stored; empty: the project's folder followed by "\CMS"
  bool usesVersioning = false;
  std::vector<std::string> files;
  std::vector<std::string> users;
  int putOptions = kPutOptionKeep, getOptions = 0, fileOptions = 0, lockOptions = kLockOptionUse;
};

inline constexpr const char* kNoVersioning = "To use the versioning system you have to define a project";

// Empty when the Versions commands may run; the message otherwise.
std::string VersioningRefusal(const std::optional<VersionsProject>& project);
// The CMS folder: the one stored, or "%s\\CMS" of the project's folder.
std::string CmsDirectoryOf(const VersionsProject& project);
// The session's options from the project's (read-only CMS files, overwriting on get).
CmsOptions SessionOptions(const VersionsProject& project);

}  // namespace vexal::cms
