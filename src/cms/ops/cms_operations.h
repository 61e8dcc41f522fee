// The CMS operations: Put (check-in), Get (check-out) and Administration, and the operations
// over several files built on them. Each one reads the CMS file, and when it changes anything
// writes a complete new CMS file that replaces the old one in one move.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"

namespace vexal::cms {

// Put flags.
inline constexpr int kPutKeepSource = 0x04;  // keep the working file
inline constexpr int kPutQuiet = 0x08;
inline constexpr int kPutUseAuthor = 0x10;   // record `author` instead of the login
inline constexpr int kPutLock = 0x20;        // lock the new revision again and keep the working file

struct PutRequest {
  std::string file;      // the working file (path)
  std::string name;      // symbolic name to bind to the new revision, or empty
  std::string revision;  // wanted revision, or empty
  std::string author;
  std::optional<std::string> message;  // log of the new revision (and the new description)
  int flags = kPutKeepSource;
  std::string date;  // check-in date; empty: now
};

// Get flags.
inline constexpr int kGetOverwrite = 0x01;
inline constexpr int kGetLock = 0x02;
inline constexpr int kGetUnlock = 0x04;
inline constexpr int kGetQuiet = 0x08;
inline constexpr int kGetRevision = 0x10;  // `revision` is given

struct GetRequest {
  std::string file;  // the working file (path); names the CMS file
  std::string revision;
  int flags = 0;
  std::string output;  // written instead of the working file when not empty
};

// Administration flags.
inline constexpr int kAdminDefaultBranch = 0x01;
inline constexpr int kAdminLock = 0x02;
inline constexpr int kAdminUnlock = 0x04;
inline constexpr int kAdminDescription = 0x08;
inline constexpr int kAdminAccess = 0x10;
inline constexpr int kAdminDelete = 0x20;
inline constexpr int kAdminSymbols = 0x40;

struct SymbolChange {
  std::string revision;  // empty: remove the name
  std::string name;
  bool rebind = false;
};

struct AdminRequest {
  std::string file;
  int flags = 0;
  std::string defaultBranch;
  std::string revision;  // for lock and unlock; empty: the default
  std::string description;
  std::vector<std::string> access;
  std::vector<std::string> deletions;
  std::vector<SymbolChange> symbols;
};

// Each returns true when the operation succeeded.
bool Put(CmsSession& session, const PutRequest& request);
bool Get(CmsSession& session, const GetRequest& request);
bool Administer(CmsSession& session, const AdminRequest& request);

// Whether the working file differs from its default revision (or has no CMS file). A file
// that does not exist is asked about: `stop` is set when the user ends the whole run.
bool NeedsCheckIn(CmsSession& session, const std::string& file, bool& stop);
// Puts each file with flags 0x24 and one message for all; returns the number handled.
int PutSeveral(CmsSession& session, const std::vector<std::string>& files, const std::optional<std::string>& description);
// The files of `files` that need a check-in ("No modules needing an update found" when none).
std::vector<std::string> FilesNeedingCheckIn(CmsSession& session, const std::vector<std::string>& files);
// Gets each module's default revision into outputDir; returns the number got.
int GetAll(CmsSession& session, const std::vector<std::string>& files, const std::string& outputDir);

}  // namespace vexal::cms
