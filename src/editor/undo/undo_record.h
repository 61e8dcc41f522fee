// What the undo log keeps for each action: the message that caused it (window, message number,
// wParam, lParam), the dot before it, and whatever is needed to reverse it exactly (the text
// deleted, replaced or inserted, the automatic indentation, the positions of replacements).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/key_codes.h"
#include "base/resource_ids.h"

namespace vexal {

class Document;

// Message numbers recorded, and the log's own codes.
inline constexpr std::uint32_t kUndoKeyDown = 256;
inline constexpr std::uint32_t kUndoChar = 258;
inline constexpr std::uint32_t kUndoCommand = 273;
inline constexpr std::uint32_t kUndoVScroll = 277;
inline constexpr std::uint32_t kUndoLeftClick = 513;
inline constexpr std::uint32_t kUndoRightClick = 516;
inline constexpr std::uint32_t kUndoOverwritten = 129;      // a character overwritten in overwrite mode
inline constexpr std::uint32_t kUndoLiteralReplace = 1026;  // one replacement of a literal replace-all
inline constexpr std::uint32_t kUndoPatternReplace = 1027;  // one replacement of a pattern replace-all
inline constexpr std::uint32_t kUndoPatternEnd = 1028;      // the end of a pattern replace-all
inline constexpr std::uint32_t kUndoLinesReplaced = 1029;   // a group of lines replaced at once (redo, reformat)

// Keys (virtual-key codes) and characters.
inline constexpr std::uint32_t kKeyPageUp = kVkPageUp, kKeyPageDown = kVkPageDown, kKeyEnd = kVkEnd,
                               kKeyHome = kVkHome;
inline constexpr std::uint32_t kKeyLeft = kVkLeft, kKeyUp = kVkUp, kKeyRight = kVkRight, kKeyDown = kVkDown;
inline constexpr std::uint32_t kKeyDelete = kVkDelete;
inline constexpr std::uint32_t kCharBackspace = '\b', kCharEnter = '\r', kCharTab = '\t';

// Commands with an inverse.
inline constexpr std::uint32_t kCommandUndo = IDM_EDIT_UNDO;
inline constexpr std::uint32_t kCommandCut = IDM_EDIT_CUT;
inline constexpr std::uint32_t kCommandPaste = IDM_EDIT_PASTE;
inline constexpr std::uint32_t kCommandShiftDown = IDM_SELECT_LINE_DOWN;
inline constexpr std::uint32_t kCommandShiftUp = IDM_SELECT_LINE_UP;
inline constexpr std::uint32_t kCommandShiftRight = IDM_SELECT_CHAR_RIGHT;
inline constexpr std::uint32_t kCommandShiftLeft = IDM_SELECT_CHAR_LEFT;
inline constexpr std::uint32_t kCommandSearchDefinition = IDM_SEARCH_DEFINITION;
inline constexpr std::uint32_t kCommandCompletion = IDM_COMPLETION;
inline constexpr std::uint32_t kCommandInsertedText = IDM_INSERTED_TEXT;
// The motion commands: undone by returning to the recorded position.
bool IsJumpCommand(std::uint32_t command);

// A place in a document: the line, the display column and the byte offset (the offset makes
// the return exact inside tabs).
struct UndoPosition {
  std::uint32_t line = 0;  // 1-based
  std::uint32_t column = 0;
  std::uint32_t offset = 0;
  bool operator==(const UndoPosition&) const = default;
};

// One replacement of a replace-all kept as a whole group: `at` is where the replacement text
// begins in the text as it stood right after this replacement.
struct ReplacementStep {
  UndoPosition at;
  std::string matched;
  std::string replacement;
};

struct UndoRecord {
  std::uintptr_t window = 0;
  const Document* document = nullptr;  // only compared
  std::uint32_t code = 0;
  std::uint32_t parameter = 0;  // key, character, command, or the index within a replace-all
  std::uint32_t extra = 0;      // lParam (low 16 bits: the repeat count), or a length
  UndoPosition position;        // the dot before the action
  UndoPosition at;              // paste: where the replaced selection began; replace: the replacement
  std::string text;             // deleted characters, cut or replaced text, a replacement's match
  std::string replacement;      // replace-all: the text put in
  std::uint32_t count = 0;      // paste: bytes inserted; Enter: automatic indentation; "}": outdent offset
  std::string outdent;          // "}": the blanks taken away before it
  std::uint64_t serial = 0;     // the log's own count, to find a record again
  // A whole replace-all in one record (code 1026 or 1027), in the order the replacements were
  // made; undone newest first. Empty for every other record.
  std::vector<ReplacementStep> steps;
  // Code 1029: `count` lines from line `at.line` stand where `lines` stood.
  std::vector<std::string> lines;

  std::uint32_t Repeat() const { return (extra & 0xFFFF) ? (extra & 0xFFFF) : 1; }
};

}  // namespace vexal
