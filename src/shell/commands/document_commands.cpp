// The document commands over the editor and the host.
#include "shell/commands/document_commands.h"

#include "editor/text/editor.h"
#include "shell/core/window_titles.h"
#include "base/message_table.h"

namespace vexal {

namespace {

// The File menu commands are registered as small lambdas that join the editor, which holds and
// writes the text, with the host, which asks for names and updates windows. A handler typically
// asks the host for a name, stops if it is empty, lets the editor act and then has the host
// refresh. The lambdas hold references to both objects and keep no state of their own.
constexpr int kCmdNew = 1101, kCmdOpen = 1102, kCmdSave = 1103, kCmdSaveAs = 1104, kCmdClose = 1109;
constexpr int kCmdOpenNamed = 1117, kCmdInsertFile = 1139, kCmdReload = 1151, kCmdSaveAll = 1167;
constexpr int kTextAlreadyOpen = 4000, kCaptionWarning = 406;
constexpr const char* kScratchName = "untitled";

// Both sides are upper-cased, so "Untitled" counts as the scratch name too.
bool IsScratchName(const std::string& name) {
  return UpperCase(name) == UpperCase(kScratchName);
}

// Open reads an unquoted text only up to a blank, so a chosen path is quoted to keep its blanks.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

int SaveAllDocuments(Editor& editor, DocumentCommandHost& host) {
  // The loop changes the current view, so the one to restore is remembered first.
  EditView* previous = &editor.view();
  int written = 0;
  for (const auto& v : editor.views()) {
    Document& d = v->document();
    if (!v->window || !(d.flags & kDocModified) || (d.flags & kDocInternal)) continue;
    editor.MakeViewCurrent(*v);
    // A failed write is left out of the count and does not stop the loop; the title is refreshed
    // either way.
    if (editor.SaveDocument(d)) ++written;
    host.RefreshTitle(*v);
  }
  editor.MakeViewCurrent(*previous);
  return written;
}

void SaveDocumentAs(Editor& editor, DocumentCommandHost& host) {
  const std::string name = host.AskFileName(FileQuestion::Save);
  if (name.empty()) return;
  Document& doc = editor.document();
  Document* other = editor.FindDocument(name, false);
  // Finding the current document itself is allowed: that is a save under the name it already has.
  if (other && other != &doc) {
    host.Warn(GetMessageText(kTextAlreadyOpen), GetMessageText(kCaptionWarning));
    return;
  }
  (void)editor.SaveDocumentAs(doc, name);  // a failed write has told the user itself
  host.RefreshCurrent();
  host.RefreshFrameTitle();
}

void AddDocumentCommands(CommandTable& table, Editor& editor, DocumentCommandHost& host) {
  constexpr auto kText = CommandOwner::Text;
  constexpr auto kAny = DocumentNeed::None;
  constexpr auto kDoc = DocumentNeed::Document;
  table.Add(kCmdNew, kText, kAny, [&host] { host.Open(kScratchName); });
  // The owner is Project, not Text, in agreement with the place of 1102 in the handler table.
  table.Add(kCmdOpen, CommandOwner::Project, kAny, [&host] {
    const std::string name = host.AskFileName(FileQuestion::Open);
    if (!name.empty()) host.Open(Quoted(name));
  });
  table.Add(kCmdOpenNamed, kText, kAny, [&host](const CommandCall& call) {
    // The parameter is the address of a zero-terminated text that must stay valid during the call.
    // It is passed on without added quotes, so the sender has to quote a path with blanks. Zero
    // does nothing.
    if (call.parameter) host.Open(reinterpret_cast<const char*>(call.parameter));
  });
  table.Add(kCmdSave, kText, kDoc, [&editor, &host] {
    // A scratch document has no file name of its own yet, so Save turns into Save as, which does
    // its own refreshing.
    if (IsScratchName(editor.document().name())) return SaveDocumentAs(editor, host);
    (void)editor.SaveDocument(editor.document());  // a failed write has told the user itself
    host.RefreshCurrent();
  });
  table.Add(kCmdSaveAs, kText, kDoc, [&editor, &host] { SaveDocumentAs(editor, host); });
  table.Add(kCmdSaveAll, kText, kAny, [&editor, &host] { (void)SaveAllDocuments(editor, host); });
  table.Add(kCmdInsertFile, kText, kDoc, [&editor, &host] {
    const std::string name = host.AskFileName(FileQuestion::Insert);
    if (!name.empty()) {
      Document& doc = editor.document();
      // Both numbers must be taken before the insertion, because afterwards they can no longer be
      // told from the document.
      const std::uint32_t first = editor.DotLineNumber();
      const std::uint32_t before = doc.lineCount();
      if (editor.InsertFile(name) && doc.lineCount() > before) {
        // The file's lines stand whole before the old dot line.
        std::uint64_t length = 0;
        TextLine* line = doc.LineAt(first);
        // Runs once for each line gained and counts one extra for each line end. If the document
        // grows from 10 to 12 lines and the new ones hold 5 and 3 characters, the length is 6 + 4
        // = 10.
        for (std::uint32_t i = before; i < doc.lineCount(); ++i, line = line->next) length += line->length + 1;
        host.NoteInsertedText(first, length);
      }
    }
    host.RefreshCurrent();
  });
  table.Add(kCmdReload, kText, kDoc, [&editor, &host] {
    (void)editor.Reload();
    host.RefreshCurrent();
  });
  table.Add(kCmdClose, kText, kDoc, [&host] { host.CloseCurrent(); });
}

}  // namespace vexal
