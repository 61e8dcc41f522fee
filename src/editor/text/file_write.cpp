// Writing documents: the checks before saving, the identification stamp, the removal of
// trailing blanks and the write itself. The new text always goes to a file beside the old one
// first and replaces it only when whole, so a failed save leaves the old file as it was (and
// the document modified). With backups, the old file becomes the backup.
#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "editor/text/busy_scope.h"
#include "editor/text/cms_stamp.h"
#include "editor/text/editor.h"
#include "editor/text/file_buffer.h"
#include "editor/text/file_names.h"
#include "editor/text/text_messages.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace vexal {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool Editor::StampCmsId(Document& doc, TextLine* line, const std::string& date) {
  if (!IsCmsIdLine(line->View())) return false;
  doc.flags |= kDocHasCmsId;
  if (StampCmsIdDate(line->text, line->length, date)) {
    line->flags |= kLineRedraw;
    for (auto& v : views_)
      if (&v->document() == &doc) v->redraw |= kRedrawAll;
    TellText(doc, line, 0, line->length, line->length);
  }
  return true;
}

FileBuffer Editor::BuildFileBytes(Document& doc, bool stamp) {
  // Trailing blanks and tabs leave the document too; anchors beyond the new ends come back.
  // The first pass also stamps the identification line and notes where every stretch of lines
  // starts, so that the copying can be shared between threads for large documents.
  constexpr std::uint32_t kStretch = 32768;
  struct Stretch {
    TextLine* first;
    std::uint64_t at;
  };
  std::vector<Stretch> stretches;
  std::uint64_t total = 0;
  std::uint32_t n = 0;
  bool shortened = false;
  const std::string date = stamp ? FormatCmsDate(clock_.LocalNow()) : std::string();
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next, ++n) {
    if (n % kStretch == 0) stretches.push_back({line, total});
    if (stamp && line->length >= 22 && line->text[0] == 's' && StampCmsId(doc, line, date)) stamp = false;
    std::uint32_t length = line->length;
    while (length > 0 && IsBlank(line->text[length - 1])) --length;
    if (length != line->length) {
      const std::uint32_t removed = line->length - length;
      line->length = length;
      line->flags |= kLineRedraw;
      doc.ClampAnchors(line);
      TellText(doc, line, length, removed, 0);
      shortened = true;
    }
    total += length + 2;
  }
  if (shortened) {
    for (auto& v : views_)
      if (&v->document() == &doc) v->redraw |= kRedrawAll;
  }
  FileBuffer out;
  out.data.reset(new (std::nothrow) char[total + 1]);
  if (!out.data) return out;
  out.size = static_cast<std::size_t>(total);
  char* base = out.data.get();
  auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t s = from; s < to; ++s) {
      char* p = base + stretches[s].at;
      TextLine* line = stretches[s].first;
      for (std::uint32_t i = 0; i < kStretch && !doc.IsHeader(line); ++i, line = line->next) {
        std::memcpy(p, line->text, line->length);
        p += line->length;
        *p++ = '\r';
        *p++ = '\n';
      }
    }
  };
  const unsigned parts = std::min<std::size_t>(ParallelParts(out.size), std::max<std::size_t>(1, stretches.size()));
  const std::size_t per = (stretches.size() + parts - 1) / parts;
  std::vector<std::thread> threads;
  std::size_t next = per;
  try {
    for (; next < stretches.size(); next += per)
      threads.emplace_back(copy, next, std::min(stretches.size(), next + per));
  } catch (...) {
    copy(next, stretches.size());  // the rest without threads
  }
  copy(0, std::min(per, stretches.size()));
  for (std::thread& t : threads) t.join();
  return out;
}

bool Editor::WriteBytes(Document& doc, const std::string& path, std::string_view bytes, bool backup) {
  using namespace text_messages;
  auto report = [&](const FileError& e) {
    switch (e.kind) {
      case FileError::NotFound:
      case FileError::AccessDenied:
      case FileError::IsDirectory:
      case FileError::Locked:
        ShowError(FormatMessageText(msg::kOpenForWriting, path));
        break;
      default:
        ShowError(GetMessageText(msg::kDiskFull));
    }
    return false;
  };
  // A read-only file is not replaced behind its owner's back, even where the system would allow it.
  const auto existing = files_.Stat(path);
  if (existing && (existing->readOnly || existing->isDirectory)) return report(FileError{FileError::AccessDenied, ""});
  if (!backup || !existing) {
    if (FileError e = files_.WriteFileAtomic(path, bytes)) return report(e);
    return true;
  }
  // The new text is made safe beside the file, then the old file becomes the backup and the
  // new one takes its place.
  std::string temp;
  for (int i = 1;; ++i) {
    temp = path + ".~vx" + std::to_string(i);
    if (!files_.Exists(temp)) break;
  }
  if (FileError e = files_.WriteFileAtomic(temp, bytes)) {
    IgnoreFailure(files_.Remove(temp));
    return report(e);
  }
  const std::string backupPath = BackupName(path);
  // A stale backup that cannot be removed is replaced by the rename below.
  if (files_.Exists(backupPath)) IgnoreFailure(files_.Remove(backupPath));
  if (FileError e = files_.Rename(path, backupPath)) {
    IgnoreFailure(files_.Remove(temp));
    return report(e);
  }
  if (FileError e = files_.Rename(temp, path)) {
    // The old file goes back. Should that fail too, the old text stays under the backup name
    // and the new text in the file beside it: neither is thrown away.
    if (!files_.Rename(backupPath, path)) IgnoreFailure(files_.Remove(temp));
    return report(e);
  }
  return true;
}

bool Editor::WriteFile(Document& doc, const std::string& path) {
  BusyScope busy(hooks.busy);
  const FileBuffer bytes = BuildFileBytes(doc, /*stamp=*/false);
  if (!bytes.data) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
    return false;
  }
  if (!WriteBytes(doc, path, {bytes.data.get(), bytes.size}, /*backup=*/false)) return false;
  if (DocumentKey(path) == doc.key()) {
    auto info = files_.Stat(path);
    doc.fileTime = info ? info->modified : 0;
  }
  return true;
}

bool Editor::WriteFile(const std::string& path) {
  Document* doc = DocumentKey(path) == document().key() ? &document() : FindDocument(path, false);
  if (!doc) {
    ShowError(FormatMessageText(msg::kNoSuchDocument, path));
    return false;
  }
  return WriteFile(*doc, path);
}

bool Editor::SaveDocument(Document& doc) {
  using namespace text_messages;
  if (!(doc.flags & kDocModified)) return true;
  BusyScope busy(hooks.busy);
  if (doc.flags & kDocIncomplete) {
    if (prompt_.Ask(GetMessageText(msg::kSaveIncomplete), Buttons::YesNo) != Answer::Yes) return false;
    doc.flags &= ~kDocIncomplete;
  }
  if ((editorFlags & kEditorCheckSyntaxOnSave) && (doc.flags & kDocCSource) && hooks.syntaxCheck) {
    if (auto error = hooks.syntaxCheck(doc)) {
      if (prompt_.Ask(FormatMessageText(msg::kSaveDespiteSyntax, *error), Buttons::YesNo) != Answer::Yes) return false;
    }
  }
  const FileBuffer bytes = BuildFileBytes(doc, /*stamp=*/true);
  if (!bytes.data) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
    return false;
  }
  if (!WriteBytes(doc, doc.name(), {bytes.data.get(), bytes.size}, (editorFlags & kEditorBackups) != 0))
    return false;
  doc.flags &= ~kDocModified;
  auto info = files_.Stat(doc.name());
  doc.fileTime = info ? info->modified : 0;
  if (hooks.afterSave) hooks.afterSave(doc);
  return true;
}

}  // namespace vexal
