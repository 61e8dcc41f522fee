// The three output forms (RTF, markup, plain), the RTF runs in pieces, copy mode, and the run
// over files that may write over its own input.
#include <gtest/gtest.h>

#include "analysis/format/format_output.h"
#include "analysis/format/format_source.h"
#include "format_test_support.h"
#include "platform/memory_file_system.h"

namespace vexal::analysis::format::test {
namespace {

// Checks how one formatted text is rendered as RTF, as markup or as plain text, with the option
// bits choosing the form. An RTF document can also be made in pieces: a prologue run, continuation
// runs for the bodies and a finish run, which only join up in that order. The last tests go
// through FormatSource, which reads a file, formats it and writes the result, and they check what
// is left on disk after success and after failure.
constexpr char kPrologueStart[] = "{\\rtf1\\ansi{\\fonttbl\\f0\\fmodern Courier 16.67 Pitch;\\f1\\froman CG Times;}\\f0\\fs24\n";

TEST(FormatterRtf, EscapesBracesAndEndsWithTheClosingBrace) {
  const std::string out = Format("if (x) {\ny;\n}\n", kDefaultOptions | kRtfOutput);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind(kPrologueStart, 0), 0u) << out;
  EXPECT_NE(out.find("\\margl1000\\deftab50\\tx4000\n"), std::string::npos);
  // Braces delimit groups in RTF, so those of the C text need a backslash; the bare one at the end
  // closes the document.
  EXPECT_NE(out.find("if (x) \\{\\line\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\\}\\line\n"), std::string::npos);
  EXPECT_EQ(out.back(), '}');
}

TEST(FormatterRtf, ItalicCommentsAndBoldKeywords) {
  const std::string out = Format("x = 1; /* c */\nint y;\n",
                                 kDefaultOptions | kRtfOutput | kCommentsInItalics | kKeywordsInBold);
  // A tab replaces the blanks before the comment, and the group limits italics and the second font
  // to the comment.
  EXPECT_NE(out.find("\\tab {\\i\\f1\\fs24 /* c */}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\b int}"), std::string::npos) << out;
}

TEST(FormatterRtf, SmallCharactersHeaderFooterAndLineNumbers) {
  const std::string out = Format("a;\nb;\n", kDefaultOptions | kRtfOutput | kSmallCharacters | kRtfHeader |
                                                 kRtfFooter | kLineNumbers);
  EXPECT_NE(out.find("\\f0\\fs20\n\\margl1000\\deftab50\\tx600\\tx4000\n"), std::string::npos) << out;
  // Only the last part of the input name, C:\SRC\SAMPLE.C, reaches the header.
  EXPECT_NE(out.find("{\\header\\f0\\fs20 Page \\chpgn \\tab  SAMPLE.C}\n"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\footer\\f0\\fs20\\chdate \\chtime}\n"), std::string::npos);
  // The first blank ends the control word \fs20; the other three pad the number to four places.
  EXPECT_NE(out.find("{\\i0\\f1\\fs20    2\\tab}b;\\line\n"), std::string::npos) << out;
}

TEST(FormatterRtf, PrologueThenContinuationThenFinish) {
  const std::string first = Format("x;\n", kRtfOutput | kPrologueOnly | kRtfHeader);
  EXPECT_EQ(first.rfind(kPrologueStart, 0), 0u);
  EXPECT_NE(first.find("{\\header"), std::string::npos);
  // A prologue run writes the header but nothing of its input.
  EXPECT_EQ(first.find("x;"), std::string::npos);
  const std::string body = Format("x;\n", kRtfOutput | kContinuation);
  EXPECT_EQ(body.find("{\\rtf1"), std::string::npos);
  // The body has neither prologue nor closing brace, so that further bodies can follow it.
  EXPECT_EQ(body, "x;\\line\n\\page\n");
  EXPECT_EQ(Format("x;\n", kRtfOutput | kFinishOnly), "}");
}

TEST(FormatterMarkup, KeepsThePrintRenderersCodes) {
  const std::string out =
      Format("int x; /* c */\n", kMarkupOutput | kLineNumbers | kCommentsInItalics | kKeywordsInBold);
  // The codes are single characters. Starting from a std::string makes + join text, where a
  // character plus a literal would only move a pointer.
  const std::string prefix = std::string{kMarkNumberStart, kMarkNumberSecond} + "[   1]" + kMarkNumberEnd + "\t";
  EXPECT_EQ(out.rfind(prefix, 0), 0u) << out;
  EXPECT_NE(out.find(std::string{kMarkBoldOn} + "int" + kMarkBoldOff), std::string::npos);
  EXPECT_NE(out.find(std::string("\t") + kMarkItalicOn + "/* c */" + kMarkItalicOff), std::string::npos);
}

TEST(FormatterCopyMode, CopiesLinesUnformattedWithTheirNumbers) {
  EXPECT_EQ(Format("if(x){\n\ty;}\n", kCopyMode), "if(x){\n\ty;}\n");
  // Copy mode accepts the unbalanced brace but still escapes it for RTF.
  EXPECT_EQ(Format("a{\n", kCopyModeToo | kRtfOutput | kContinuation), "a\\{\\line\n\\page\n");
}

TEST(FormatSourceRun, WritesOverItsOwnInputOnlyWhenComplete) {
  MemoryFileSystem files;
  files.Put("a.c", "if (x)\n{\ny;\n}\n");
  FormatSettings settings;
  const auto done = FormatSource(files, "a.c", "a.c", settings, true);
  EXPECT_TRUE(done.written) << done.error;
  // The file gets CR LF line ends, unlike the LF text that Format returns.
  EXPECT_EQ(files.Get("a.c"), "if (x) {\r\n    y;\r\n}\r\n");

  files.Put("b.c", "int a; /* open\n");
  const auto stopped = FormatSource(files, "b.c", "b.c", settings, true);
  EXPECT_FALSE(stopped.written);
  EXPECT_FALSE(stopped.result.complete);
  // A stopped run must leave the input alone, since its partial text would replace the only copy.
  EXPECT_EQ(files.Get("b.c"), "int a; /* open\n");
}

TEST(FormatSourceRun, AFailedWriteKeepsTheOldFileAndSaysSo) {
  MemoryFileSystem files;
  files.Put("a.c", "x;\n");
  files.Put("out.c", "old\n");
  files.failWriteAfter = 0;
  const auto outcome = FormatSource(files, "a.c", "out.c", FormatSettings{}, false);
  EXPECT_FALSE(outcome.written);
  EXPECT_NE(outcome.error.find("out.c"), std::string::npos);
  EXPECT_EQ(files.Get("out.c"), "old\n");
  const auto missing = FormatSource(files, "none.c", "out.c", FormatSettings{}, false);
  // Writing is still set to fail, yet the error names none.c: the input is read first.
  EXPECT_NE(missing.error.find("none.c"), std::string::npos);
}

TEST(FormatSourceRun, AppendsForTheContinuedRtfRuns) {
  MemoryFileSystem files;
  files.Put("a.c", "x;\n");
  FormatSettings s;
  s.options = kRtfOutput | kPrologueOnly;
  ASSERT_TRUE(FormatSource(files, "a.c", "out.rtf", s, false).written);
  s.options = kRtfOutput | kContinuation;
  // Same output name as before: the body must be added after the prologue, not replace it.
  ASSERT_TRUE(FormatSource(files, "a.c", "out.rtf", s, false).written);
  s.options = kRtfOutput | kFinishOnly;
  ASSERT_TRUE(FormatSource(files, "a.c", "out.rtf", s, false).written);
  const std::string all = files.Get("out.rtf");
  EXPECT_EQ(all.rfind(kPrologueStart, 0), 0u);
  EXPECT_NE(all.find("x;\\line\n\\page\n}"), std::string::npos) << all;
}

}  // namespace
}  // namespace vexal::analysis::format::test
