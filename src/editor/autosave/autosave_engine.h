// Autosave: copies of modified documents in the autosave folder, deleted when a document is
// saved or the program ends normally, and offered for restoring after a run that did not end.
// Copies are written whole or not at all (a temporary name, then a rename), so a kill during a
// pass never leaves half a copy for the next start. A pass is split in two: Collect takes the
// texts (quick, on the user-interface thread) and WriteCopy writes one (any thread); so the
// writing never holds up typing.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/autosave/autosave_copy.h"
#include "platform/file_system.h"

namespace vexal {

class Editor;
class Document;

struct PendingCopy {
  std::string key;       // the document's key
  std::string copyPath;  // in the autosave folder
  std::string bytes;     // the whole copy
};

struct RestoreCandidate {
  std::string copyPath;
  ParsedCopy copy;
  std::string display;  // lower-cased "path date", as the restore list shows it
};

enum class FolderState { Created, Ready, Unwritable };

class AutosaveEngine {
 public:
  AutosaveEngine(FileSystem& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // At start-up: creates the folder when missing (nothing to restore then), else checks that a
  // file can be created inside it. Unwritable: autosave is switched off for good.
  [[nodiscard]] FolderState PrepareFolder();
  // The copies left in the folder by a run that did not end; files without the copy header are
  // left alone. On an unreadable copy, `error` holds the message and the restore stops.
  struct Listing {
    std::vector<RestoreCandidate> copies;
    std::optional<std::string> error;
  };
  [[nodiscard]] Listing FindCopies();

  // A timer pass, first half: the copies of every modified, non-internal document not yet
  // autosaved, in document-list order (at most `limit` of them, so a pass can go one document
  // at a time between messages); each is marked autosaved at once.
  [[nodiscard]] std::vector<PendingCopy> Collect(const Editor& editor, const LocalTime& now,
                                                 std::size_t limit = static_cast<std::size_t>(-1));
  // Second half: writes one copy (safe on another thread: it touches only the file system).
  [[nodiscard]] static FileError WriteCopy(FileSystem& files, const PendingCopy& copy);
  // Back on the user-interface thread: the copy is on disk (recorded for deletion), or it
  // failed (the document is offered again by the next pass).
  void Written(const PendingCopy& copy);
  void Failed(Editor& editor, const PendingCopy& copy);
  [[nodiscard]] static std::string FailureText(const PendingCopy& copy);

  struct PassResult {
    int written = 0;
    std::optional<std::string> error;  // "Impossible to autosave %s. Disk Full?"
  };
  // A whole pass in one go (collect, write, record), stopping at the first failure.
  [[nodiscard]] PassResult AutosaveAll(Editor& editor, const LocalTime& now);

  // After a successful save: the document's copy goes, its autosaved flag is cleared.
  void DeleteCopy(Document& doc);
  // At the normal end (or when autosave is switched off): every copy written in this run goes.
  void DeleteAllCopies();
  const std::map<std::string, std::string>& copies() const { return copies_; }

  // Puts a copy's text into the current document (the editor's current view shows it): the
  // document is marked modified, its file time kept, the dot on line 1. Then the copy goes.
  bool RestoreInto(Editor& editor, const RestoreCandidate& candidate);
  // Deletes the copies (the user chose not to restore them).
  void Erase(const std::vector<RestoreCandidate>& candidates);

 private:
  FileSystem& files_;
  std::string folder_;
  std::map<std::string, std::string> copies_;  // document key -> copy path
};

}  // namespace vexal
