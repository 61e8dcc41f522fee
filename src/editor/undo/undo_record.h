// What the undo log keeps for each action: the message that caused it (window, message number,
// wParam, lParam), the dot before it, and whatever is needed to reverse it exactly (the text
// deleted, replaced or inserted, the automatic indentation, the positions of replacements).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
inline constexpr std::uint32_t kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyEnd = 0x23, kKeyHome = 0x24;
inline constexpr std::uint32_t kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;
inline constexpr std::uint32_t kKeyDelete = 0x2E;
inline constexpr std::uint32_t kCharBackspace = 8, kCharEnter = 13, kCharTab = 9;

// Commands with an inverse.
inline constexpr std::uint32_t kCommandUndo = 1110;
inline constexpr std::uint32_t kCommandCut = 1111;
inline constexpr std::uint32_t kCommandPaste = 1113;
inline constexpr std::uint32_t kCommandShiftDown = 1115;
inline constexpr std::uint32_t kCommandShiftUp = 1153;
inline constexpr std::uint32_t kCommandShiftRight = 1154;
inline constexpr std::uint32_t kCommandShiftLeft = 1155;
inline constexpr std::uint32_t kCommandSearchDefinition = 1158;
inline constexpr std::uint32_t kCommandCompletion = 1280;
inline constexpr std::uint32_t kCommandInsertedText = 1400;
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
