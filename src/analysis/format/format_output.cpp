// The formatter's three output forms.
#include "analysis/format/format_output.h"

#include <cstdio>


namespace vexal::analysis::format {
namespace {

// The pattern must take exactly one number; a result longer than 95 characters is cut to fit the
// buffer.
std::string Printf(const char* pattern, unsigned a) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}

}  // namespace

// Opens the RTF group that FinishRtf(false) closes, so it must come before the rest of the RTF
// text.
void FormatOutput::Prologue() {
  out_ += "{\\rtf1\\ansi{\\fonttbl\\f0\\fmodern Courier 16.67 Pitch;";
  out_ += Printf("\\f1\\froman CG Times;}\\f0\\fs%d\n", style_.fontSize);
  // With numbers on, an extra first tab stop (600 at font size 20, otherwise 900) takes the tab
  // that LineNumber writes, leaving 4000 for comments.
  if (style_.lineNumbers)
    out_ += Printf("\\margl1000\\deftab50\\tx%d\\tx4000\n", style_.fontSize == 20 ? 600 : 900);
  else
    out_ += "\\margl1000\\deftab50\\tx4000\n";
}

void FormatOutput::HeaderAndFooter(std::string_view inputName, bool header, bool footer) {
  if (header) {
    // Cuts at the last separator: "C:\src\a.c" and "C:a.c" both give "a.c", and a bare name stays
    // whole.
    const std::size_t slash = inputName.find_last_of("\\/:");
    const std::string_view base = slash == std::string_view::npos ? inputName : inputName.substr(slash + 1);
    out_ += Printf("{\\header\\f0\\fs%d Page \\chpgn \\tab  ", style_.fontSize);
    Mapped(base);
    out_ += "}\n";
  }
  if (footer) out_ += Printf("{\\footer\\f0\\fs%d\\chdate \\chtime}\n", style_.fontSize);
}

// A continued run leaves the group from Prologue open, so that text appended later still falls
// inside it.
void FormatOutput::FinishRtf(bool continued) { out_ += continued ? "\\page\n" : "}"; }

void FormatOutput::LineNumber(std::uint32_t inputLine) {
  if (!style_.lineNumbers) return;
  char text[64];
  // Numbers are padded to four places and widen beyond that: 12 as plain text gives two spaces,
  // "12" and a space.
  switch (style_.form) {
    case OutputForm::Text: std::snprintf(text, sizeof text, "%4u ", inputLine); break;
    case OutputForm::Markup:
      std::snprintf(text, sizeof text, "%c%c[%4u]%c\t", kMarkNumberStart, kMarkNumberSecond, inputLine, kMarkNumberEnd);
      break;
    case OutputForm::Rtf: std::snprintf(text, sizeof text, "{\\i0\\f1\\fs%u %4u\\tab}", style_.fontSize, inputLine); break;
  }
  out_ += text;
}

void FormatOutput::Mapped(std::string_view text) {
  if (style_.form != OutputForm::Rtf) {
    out_ += text;
    return;
  }
  for (const char c : text) {
    // Without the unsigned cast, byte 0xE9 would be negative where char is signed and miss the
    // 0x80 test; here it becomes \'e9.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out_ += '\\';
      out_ += c;
    } else if (c == '\t') {
      out_ += "\\tab ";
    } else if (u >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", u);  // RTF is 7-bit: other bytes as escapes
      out_ += hex;
    } else {
      out_ += c;
    }
  }
}

void FormatOutput::Text(std::string_view text) { Mapped(text); }

void FormatOutput::Keyword(std::string_view word) {
  if (!style_.boldKeywords || style_.form == OutputForm::Text) return Mapped(word);
  if (style_.form == OutputForm::Rtf) {
    // The space ends the control word and is not printed; the closing brace ends the bold.
    out_ += "{\\b ";
    Mapped(word);
    out_ += "}";
  } else {
    out_ += kMarkBoldOn;
    out_ += word;
    out_ += kMarkBoldOff;
  }
}

void FormatOutput::Comment(std::string_view text) {
  if (!style_.italicComments || style_.form == OutputForm::Text) return Mapped(text);
  if (style_.form == OutputForm::Rtf) {
    out_ += Printf("{\\i\\f1\\fs%d ", style_.fontSize);
    Mapped(text);
    out_ += "}";
  } else {
    out_ += kMarkItalicOn;
    out_ += text;
    out_ += kMarkItalicOff;
  }
}

void FormatOutput::CommentTab() { out_ += style_.form == OutputForm::Rtf ? "\\tab " : "\t"; }

// A form feed takes the place of the line end, it is not added to it.
void FormatOutput::EndLine(bool formFeed) {
  if (style_.form == OutputForm::Rtf)
    out_ += formFeed ? "\\page\n" : "\\line\n";
  else
    out_ += formFeed ? '\f' : '\n';
}

}  // namespace vexal::analysis::format
