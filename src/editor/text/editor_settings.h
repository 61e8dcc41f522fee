// The editor's settings group as the settings store keeps it ("Tabsize", the colours and fonts,
// "EditorFlags" and the option words of the editor's commands); the field comments give each
// stored value's name and its default.
#pragma once
#include <cstdint>
#include <string>

#include "base/editor_flags.h"

namespace vexal {

struct EditorSettings {
  std::int32_t tabSize = 4;                       // "Tabsize", 1..8
  std::int32_t commentColor = 0x808080;           // "CommentColor", COLORREF 0x00BBGGRR
  std::int32_t keywordColor = 0x0000C0;           // "KeywordColor"
  std::int32_t textColor = 0;                     // "TextColor"
  std::int32_t backgroundColor = 0xFFFFFF;        // "BackgroundColor"
  std::string fontName = "Courier";               // "FontName", at most 31 characters
  std::int32_t fontHeight = -13;                  // "FontHeight", logical-font height
  std::int32_t fontStyle = 0;                     // "FontStyle", the weight
  std::int32_t fontFamily = 0x31;                 // "FontFamily", pitch-and-family byte
  std::string printerFontName = "Courier New";    // "PrinterFontName", at most 31 characters
  std::int32_t printerFontSize = 0;               // "PrinterFontSize"
  std::int32_t print = 1053;                      // "Print", printing option bits
  std::int32_t editorFlags = kEditorFlagsDefault; // "EditorFlags", EditorFlagBits
  std::int32_t subScroll = 1;                     // "SubScroll", lines per scroll step, at least 1
  std::int32_t outputWndHeight = 0;               // "OutputWndHeight", 0: not chosen yet
  std::int32_t includeFlags = 1;                  // "IncludeFlags"
  std::int32_t findFlags = 0;                     // "FindFlags", 16 bits (owner sets the initial value)
  std::int32_t grep = 0;                          // "Grep", 16 bits (owner sets the initial value)
  std::int32_t indentOptions = 0x10042C0;         // "IndentOptions"
  std::int32_t indentConstants = 0x10214E04;      // "IndentConstants"
  bool autoIndent() const { return (editorFlags & kEditorAutoIndent) != 0; }
};

}  // namespace vexal
