// Writing documents: the checks before saving, the identification stamp, the removal of
// trailing blanks and the write itself. The new text always goes to a file beside the old one
// first and replaces it only when whole, so a failed save leaves the old file as it was (and
// the document modified). With backups, the old file becomes the backup.
#include <algorithm>
#include <cstring>

#include "editor/text/busy_scope.h"
#include "editor/text/cms_stamp.h"
#include "editor/text/editor.h"
#include "editor/text/file_names.h"
#include "editor/text/text_messages.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace vexal {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void Editor::StampCmsId(Document& doc) {
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    if (!IsCmsIdLine(line->View())) continue;
    doc.flags |= kDocHasCmsId;
    if (StampCmsIdDate(line->text, line->length, FormatCmsDate(clock_.LocalNow()))) {
      line->flags |= kLineRedraw;
      for (auto& v : views_)
        if (&v->document() == &doc) v->redraw |= kRedrawAll;
      TellText(doc, line, 0, line->length, line->length);
    }
    return;
  }
}

std::string Editor::BuildFileBytes(Document& doc) {
  // Trailing blanks and tabs leave the document too; anchors beyond the new ends come back.
  std::uint64_t total = 0;
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    std::uint32_t length = line->length;
    while (length > 0 && IsBlank(line->text[length - 1])) --length;
    if (length != line->length) {
      const std::uint32_t removed = line->length - length;
      line->length = length;
      line->flags |= kLineRedraw;
      doc.ClampAnchors(line);
      TellText(doc, line, length, removed, 0);
    }
    total += length + 2;
  }
  std::string bytes;
  bytes.resize(total);
  char* out = bytes.data();
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    std::memcpy(out, line->text, line->length);
    out += line->length;
    *out++ = '\r';
    *out++ = '\n';
  }
  return bytes;
}

bool Editor::WriteBytes(Document& doc, const std::string& path, std::string_view bytes, bool backup) {
  using namespace text_messages;
  auto report = [&](const FileError& e) {
    switch (e.kind) {
      case FileError::NotFound:
      case FileError::AccessDenied:
      case FileError::IsDirectory:
      case FileError::Locked:
        ShowError(WithText(kOpenForWriting, path));
        break;
      default:
        ShowError(Text(kDiskFull));
    }
    return false;
  };
  if (!backup || !files_.Exists(path)) {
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
    files_.Remove(temp);
    return report(e);
  }
  const std::string backupPath = BackupName(path);
  if (files_.Exists(backupPath)) files_.Remove(backupPath);
  if (FileError e = files_.Rename(path, backupPath)) {
    files_.Remove(temp);
    return report(e);
  }
  if (FileError e = files_.Rename(temp, path)) {
    files_.Rename(backupPath, path);  // put the old file back
    files_.Remove(temp);
    return report(e);
  }
  return true;
}

bool Editor::WriteFile(Document& doc, const std::string& path) {
  BusyScope busy(hooks.busy);
  const std::string bytes = BuildFileBytes(doc);
  if (!WriteBytes(doc, path, bytes, /*backup=*/false)) return false;
  if (DocumentKey(path) == doc.key()) {
    auto info = files_.Stat(path);
    doc.fileTime = info ? info->modified : 0;
  }
  return true;
}

bool Editor::SaveDocument(Document& doc) {
  using namespace text_messages;
  if (!(doc.flags & kDocModified)) return true;
  BusyScope busy(hooks.busy);
  if (doc.flags & kDocIncomplete) {
    if (prompt_.Ask(Text(kSaveIncomplete), Buttons::YesNo) != Answer::Yes) return false;
    doc.flags &= ~kDocIncomplete;
  }
  if ((editorFlags & kEditorCheckSyntaxOnSave) && (doc.flags & kDocCSource) && hooks.syntaxCheck) {
    if (auto error = hooks.syntaxCheck(doc)) {
      if (prompt_.Ask(WithText(kSaveDespiteSyntax, *error), Buttons::YesNo) != Answer::Yes) return false;
    }
  }
  StampCmsId(doc);
  const std::string bytes = BuildFileBytes(doc);
  if (!WriteBytes(doc, doc.name(), bytes, (editorFlags & kEditorGenerateBackups) != 0)) return false;
  doc.flags &= ~kDocModified;
  auto info = files_.Stat(doc.name());
  doc.fileTime = info ? info->modified : 0;
  if (hooks.afterSave) hooks.afterSave(doc);
  return true;
}

}  // namespace vexal
