// What a document window does with keys and characters: typed characters with overwrite
// mode, automatic indentation for C and the closing-brace outdent, keyboard macros, the keys
// the command-key table leaves alone, line motion keeping the goal column, and the selection
// and motion commands. Everything acts on the editor's current view through the line
// primitives and tells the undo log through the InputRecorder before it changes the text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/input/input_recorder.h"
#include "editor/input/macro_entry.h"

namespace vexal {

class Editor;

// Bits of the command flags.
inline constexpr std::uint32_t kCommandVertical = 1;  // a vertical line motion: keep the goal column
inline constexpr std::uint32_t kCommandKilled = 2;

enum class KeyOutcome {
  NotMine,     // default processing
  Done,
  Completion,  // Esc: the window posts the completion command
};

class EditorInput {
 public:
  EditorInput(Editor& ed, InputRecorder& recorder) : ed_(ed), rec_(recorder) {}

  bool autoIndent = true;
  const std::vector<MacroEntry>* macros = nullptr;

  // The character handler (WM_CHAR): c with its repeat count; `ctrl` while Ctrl is held.
  void Character(unsigned char c, std::uint32_t repeat, bool ctrl);
  // Types c n times (overwrite, the "}" outdent, the line limit).
  void TypeCharacter(char c, std::uint32_t n);
  // Enter n times (automatic indentation for one).
  void NewLine(std::uint32_t n);
  // Plays the macro of a letter; false when there is none.
  bool PlayMacro(char letter);

  // The keys the command-key table does not claim (virtual-key codes).
  KeyOutcome Key(int key, std::uint32_t repeat, bool ctrl);

  // Motions and selection.
  bool LineMotion(int direction);  // -1 up, +1 down, keeping the goal column
  void DropSelection();
  void Anchor();                   // the dot becomes the mark when there is none
  // The selection and motion commands of the command-key table; false when `command` is not
  // one of them.
  bool Command(int command);
  void SelectWord();               // the double click
  void GoToLine(std::uint32_t number);

  std::uint32_t thisFlags = 0, lastFlags = 0;
  std::uint32_t goalColumn = 0;

 private:
  void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra = 1) {
    rec_.SetMessage(code, parameter, extra);
  }
  void RecordCut();
  bool Overwriting() const;
  std::uint32_t IndentOfDotLine();
  bool Page(int direction, std::uint32_t count);
  InputPosition Position();

  Editor& ed_;
  InputRecorder& rec_;
  struct Outdent {  // where the last "}" outdent took text away, for its undo record
    bool happened = false;
    std::string removed;
    std::uint32_t offset = 0;
  } outdent_;
};

// Converts the indentation of every line of the current document: tabs to blanks, or blanks
// to tabs and blanks; through the line primitives. The dot keeps its line and column.
void ConvertIndentation(Editor& ed, bool toTabs);

}  // namespace vexal
