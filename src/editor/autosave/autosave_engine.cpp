// The autosave engine (see autosave_engine.h).
#include "editor/autosave/autosave_engine.h"

#include <algorithm>
#include <cctype>

#include "editor/text/editor.h"

namespace vexal {

namespace {

// Writes modified documents to copies in the autosave folder and brings them back later. In a
// pass, Collect turns documents into self-contained pending copies and flags them as autosaved,
// WriteCopy puts each on disk, and then either Written records its path in copies_ or Failed takes
// the flag back. For a restore, FindCopies reads the folder into candidates, which RestoreInto
// loads into the current document or Erase discards.
constexpr std::size_t kProbeBytes = 256;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The file system's temporary files ("~vx...tmp") left by a write that was cut short.
bool IsTemporary(const std::string& name) {
  return name.rfind("~vx", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

}  // namespace

// A file error tests true on failure. A folder that had to be created is reported as Created
// without a probe; an existing one must accept a real write of 256 bytes.
FolderState AutosaveEngine::PrepareFolder() {
  if (!files_.IsDirectory(folder_)) {
    if (files_.MakeDirectory(folder_)) return FolderState::Unwritable;
    return FolderState::Created;
  }
  // Probe inside the folder with a name nobody else uses, created exclusively.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name also matches IsTemporary, so a probe left behind is removed by the next FindCopies.
    const std::string probe = folder_ + "\\~vxprobe" + std::to_string(attempt) + ".tmp";
    const FileError error = files_.CreateExclusive(probe, std::string(kProbeBytes, ' '));
    if (error.kind == FileError::Exists) continue;
    if (error) return FolderState::Unwritable;
    (void)files_.Remove(probe);
    return FolderState::Ready;
  }
  return FolderState::Unwritable;
}

AutosaveEngine::Listing AutosaveEngine::FindCopies() {
  Listing listing;
  std::vector<DirEntry> entries;
  // A folder that cannot be listed yields no copies and no error text.
  if (files_.ListDirectory(folder_, entries)) return listing;
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  for (const DirEntry& entry : entries) {
    if (entry.isDirectory || entry.name == "." || entry.name == "..") continue;
    const std::string path = folder_ + "\\" + entry.name;
    if (IsTemporary(entry.name)) {
      (void)files_.Remove(path);  // half a copy from a pass that was cut short
      continue;
    }
    std::string bytes;
    // One unreadable file empties the whole listing, so the caller gets either the error or the
    // copies, not a partial set.
    if (files_.ReadFile(path, bytes)) {
      listing.error = "Impossible to reopen " + path + " ???\nAborting restore";
      listing.copies.clear();
      return listing;
    }
    auto copy = ParseCopy(bytes);
    if (!copy) continue;  // not a copy of ours
    RestoreCandidate candidate;
    candidate.copyPath = path;
    // Must be built before the move below, which takes the path and date out of the parsed copy.
    candidate.display = Lower(copy->path + (copy->date.empty() ? "" : " " + copy->date));
    candidate.copy = std::move(*copy);
    listing.copies.push_back(std::move(candidate));
  }
  return listing;
}

std::vector<PendingCopy> AutosaveEngine::Collect(const Editor& editor, const LocalTime& now, std::size_t limit) {
  std::vector<PendingCopy> pending;
  for (const auto& doc : editor.documents()) {
    if (pending.size() >= limit) break;
    // Skipping documents already flagged keeps a later pass from writing them again until the flag
    // is cleared.
    if (!(doc->flags & kDocModified) || (doc->flags & (kDocInternal | kDocAutosaved))) continue;
    if (doc->name() == "untitled" || doc->name().empty()) continue;
    PendingCopy copy;
    copy.key = doc->key();
    copy.copyPath = folder_ + "\\" + CopyFileName(doc->name());
    copy.bytes = BuildCopy(*doc, doc->name(), now);
    // Set before anything is written, so every collected copy that does not reach the disk has to
    // go through Failed.
    doc->flags |= kDocAutosaved;
    pending.push_back(std::move(copy));
  }
  return pending;
}

// Works from its arguments alone and leaves the flag and copies_ to Written and Failed.
FileError AutosaveEngine::WriteCopy(FileSystem& files, const PendingCopy& copy) {
  return files.WriteFileAtomic(copy.copyPath, copy.bytes);
}

void AutosaveEngine::Written(const PendingCopy& copy) { copies_[copy.key] = copy.copyPath; }

// Looks the document up by key, so a document no longer in the editor is simply not found.
void AutosaveEngine::Failed(Editor& editor, const PendingCopy& copy) {
  for (const auto& doc : editor.documents())
    if (doc->key() == copy.key) doc->flags &= ~kDocAutosaved;
}

std::string AutosaveEngine::FailureText(const PendingCopy& copy) {
  return "Impossible to autosave " + copy.copyPath + ". Disk Full?";
}

AutosaveEngine::PassResult AutosaveEngine::AutosaveAll(Editor& editor, const LocalTime& now) {
  PassResult result;
  std::vector<PendingCopy> pending = Collect(editor, now);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (WriteCopy(files_, pending[i])) {
      result.error = FailureText(pending[i]);
      // The first failure ends the pass and releases the copies not yet tried as well. With five
      // pending and the third failing, two count as written and the last three are collected again
      // next time.
      for (std::size_t j = i; j < pending.size(); ++j) Failed(editor, pending[j]);
      break;
    }
    Written(pending[i]);
    ++result.written;
  }
  return result;
}

void AutosaveEngine::DeleteCopy(Document& doc) {
  doc.flags &= ~kDocAutosaved;
  auto it = copies_.find(doc.key());
  if (it == copies_.end()) return;
  (void)files_.Remove(it->second);
  copies_.erase(it);
}

// Covers only paths recorded by Written; copies that FindCopies met on disk are removed by
// RestoreInto or Erase.
void AutosaveEngine::DeleteAllCopies() {
  for (const auto& [key, path] : copies_) (void)files_.Remove(path);
  copies_.clear();
}

bool AutosaveEngine::RestoreInto(Editor& editor, const RestoreCandidate& candidate) {
  Document& doc = editor.document();
  // Kept aside so that replacing the text leaves the document's file time unchanged.
  const std::time_t fileTime = doc.fileTime;
  editor.ClearDocument(doc);
  editor.SetDot(doc.header(), 0);
  const bool ok = editor.InsertText(candidate.copy.text);
  doc.fileTime = fileTime;
  // Modified and not autosaved is the state Collect looks for, so the restored text gets a new
  // copy once this one is deleted.
  doc.flags |= kDocModified;
  doc.flags &= ~kDocAutosaved;
  editor.GoToLineColumn(1, 0);
  if (!ok) return false;  // the copy stays for the next start
  (void)files_.Remove(candidate.copyPath);
  return true;
}

void AutosaveEngine::Erase(const std::vector<RestoreCandidate>& candidates) {
  for (const RestoreCandidate& c : candidates) (void)files_.Remove(c.copyPath);
}

}  // namespace vexal
