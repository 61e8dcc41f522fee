// The document commands of the File menu (New, Open, Save, Save as, Save all, Insert a file,
// Reload, Close, open a named file) as portable handlers. What only the window system can do
// (ask for a file name, open or close a window, repaint and retitle) goes through the host.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/commands/command_table.h"

namespace vexal {

class Editor;
class EditView;

enum class FileQuestion { Open, Save, Insert };

class DocumentCommandHost {
 public:
  virtual ~DocumentCommandHost() = default;
  // The file the user chose, or "" when the question was cancelled.
  virtual std::string AskFileName(FileQuestion question) = 0;
  // Opens a file in a window (the text as OpenDocument takes it: a quoted path or up to a blank).
  virtual void Open(const std::string& text) = 0;
  virtual void CloseCurrent() = 0;
  // Repaint the current window, its title and the line status.
  virtual void RefreshCurrent() = 0;
  // The title of a view's window (after its document was saved).
  virtual void RefreshTitle(EditView& view) = 0;
  virtual void RefreshFrameTitle() = 0;
  // A warning box with its own caption.
  virtual void Warn(std::string_view text, std::string_view caption) = 0;
  // `length` characters (a line end counting one) were inserted from the start of line `first`
  // of the current document: undo is to take them away again.
  virtual void NoteInsertedText(std::uint32_t first, std::uint64_t length) {}
};

// Writes every modified document shown in a window (never an internal one), retitling each
// window written; the current view stays current. Returns the number of documents written.
int SaveAllDocuments(Editor& editor, DocumentCommandHost& host);

// Save as: asks for the name, refuses a name another open document holds.
void SaveDocumentAs(Editor& editor, DocumentCommandHost& host);

// Adds the rows of the document commands; the editor and the host outlive the table.
void AddDocumentCommands(CommandTable& table, Editor& editor, DocumentCommandHost& host);

}  // namespace vexal
