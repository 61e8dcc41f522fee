// The functions report: its layout in text and RTF, the order of its entries, and how it is
// put into the report file.
#include "analysis/metrics/functions_report.h"

#include <gtest/gtest.h>

#include "editor/language/language.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::analysis {
namespace {

// Builds functions reports from small C sources and checks the resulting bytes: the text and RTF
// layouts, the order of entries and what happens to a report file on disk. A Doc scans its text
// into an index of functions and then collects the calls made in them, and Open links callers
// across the documents before handing out the ReportDocument list. That list holds pointers into
// the vector of Doc, so the vector must stay alive and must not grow while the list is in use. The
// tests feed the list to FunctionsReportText or WriteFunctionsReport.
struct Doc {
  // The members are initialised in the order of their declaration, so lines copies the name before
  // fileName takes it by move. Declaring fileName first would give lines a moved-from string.
  explicit Doc(std::string name, const std::string& text) : lines(text, name), fileName(std::move(name)) {
    index = FindCFunctions(lines).functions;
    CollectCalls(lines, index);
  }
  TextLines lines;
  std::string fileName;
  std::vector<FunctionEntry> index;
};

std::vector<ReportDocument> Open(std::vector<Doc>& docs) {
  // Static, because each returned document keeps the pointer from languages.C() after this
  // function has returned.
  static const LanguageList languages;
  std::vector<std::vector<FunctionEntry>*> indexes;
  for (auto& d : docs) indexes.push_back(&d.index);
  // Callers are linked over all the indexes at once, after every Doc has collected its own calls,
  // so a call in one document can count for a function in another.
  LinkCallers(indexes);
  std::vector<ReportDocument> out;
  for (auto& d : docs) out.push_back({d.fileName, &d.lines, &d.index, languages.C()});
  return out;
}

const char* kSource =
    "/* Adds two numbers. */\n"
    "int add(int a, int b)\n"
    "{\n"
    "  return a + b;\n"
    "}\n"
    "\n"
    "int twice(int a)\n"
    "{\n"
    "  return add(a, a) * add(1, 1) - a / 2 + a % 3;\n"
    "}\n";

TEST(FunctionsReport, PlainTextLayoutWithHeadsCallersAndMeasures) {
  std::vector<Doc> docs;
  docs.emplace_back("SUM.C", kSource);
  const auto text = FunctionsReportText(Open(docs), kReportDefaultOptions | kReportCalledBy | kReportLength |
                                                        kReportComplexity | kReportExpressions,
                                        "18.12.2026 10:00", false, true);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the report begins with this text.
  EXPECT_EQ(text.rfind("Vexal Xref 18.12.2026 10:00\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nadd [SUM.C] Ligne 2\r\n/* Adds two numbers. */\r\nint add(int a, int b)\r\n\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Called by:\r\ntwice\r\n\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Length: 4 Cyclomatic complexity: 1 \r\nNumber of expressions: 1\r\n"), std::string::npos) << text;
  // Sorted by name: add before twice.
  EXPECT_LT(text.find("add [SUM.C]"), text.find("twice [SUM.C]"));
  EXPECT_EQ(text.find("{\\rtf1"), std::string::npos);
}

TEST(FunctionsReport, SortedByLengthLongestFirst) {
  std::vector<Doc> docs;
  docs.emplace_back("SUM.C", kSource);
  const auto text = FunctionsReportText(Open(docs), kReportLength | kReportSortLength, "now", false, true);
  EXPECT_LT(text.find("twice [SUM.C]"), text.find("add [SUM.C]")) << text;
}

TEST(FunctionsReport, AFunctionInTwoDocumentsDescribesTheFirstTwice) {
  std::vector<Doc> docs;
  docs.emplace_back("A.C", "int f(void)\n{\n  return 1;\n}\n");
  docs.emplace_back("B.C", "int f(void)\n{\n  return 2;\n}\n");
  const auto text = FunctionsReportText(Open(docs), kReportSortName, "now", false, true);
  const auto first = text.find("f [A.C] Ligne 1");
  ASSERT_NE(first, std::string::npos) << text;
  // Starting one past the first hit makes this find a second entry rather than the same one again.
  EXPECT_NE(text.find("f [A.C] Ligne 1", first + 1), std::string::npos) << text;
  EXPECT_EQ(text.find("[B.C]"), std::string::npos) << text;
}

TEST(FunctionsReport, RtfEscapesWhatWouldBreakItsGroups) {
  std::vector<Doc> docs;
  docs.emplace_back("C:\\SRC\\SUM.C", kSource);
  const auto text = FunctionsReportText(Open(docs), kReportPrototypes | kReportRtf | kReportLength | kReportSortLength,
                                        "now", false, true);
  EXPECT_EQ(text.rfind("{\\rtf1\\ansi{\\fonttbl", 0), 0u);
  // The name passed in has single backslashes and RTF needs each one doubled, which takes four in
  // this literal.
  EXPECT_NE(text.find("\\par{\\bullet\\b \\xe add} [C:\\\\SRC\\\\SUM.C] Ligne 2\\par\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("{\\b Length: 4 } "), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  // Every group opened is closed: the source's own braces are escaped.
  int depth = 0;
  // A backslash and the character after it are skipped as a pair, so an escaped brace from the
  // source does not count, and neither does a brace that follows an escaped control character.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') { ++i; continue; }
    if (text[i] == '{') ++depth;
    if (text[i] == '}') --depth;
    // Checked at every step, since a group closed before it is opened could still leave the depth
    // at 0 at the end.
    ASSERT_GE(depth, 0) << text.substr(0, i);
  }
  EXPECT_EQ(depth, 0);
}

TEST(FunctionsReport, FileIsCreatedAppendedOrReplacedOnlyWhenAllowed) {
  std::vector<Doc> docs;
  docs.emplace_back("SUM.C", kSource);
  auto documents = Open(docs);
  MemoryFileSystem fs;
  // The file system calls return a value that tests false on success.
  ASSERT_FALSE(fs.MakeDirectory("/r"));
  ScriptedPrompt prompt;
  ASSERT_EQ(WriteFunctionsReport(fs, prompt, "/r/vexalfn.prt", documents, kReportDefaultOptions, "one"), ReportOutcome::Written);
  // The second write finds a file that already starts as a report, so it is added after a line of
  // 75 dashes and no question is asked.
  ASSERT_EQ(WriteFunctionsReport(fs, prompt, "/r/vexalfn.prt", documents, kReportDefaultOptions, "two"), ReportOutcome::Written);
  std::string bytes;
  ASSERT_FALSE(fs.ReadFile("/r/vexalfn.prt", bytes));
  const auto second = bytes.find(std::string(75, '-') + "\r\nVexal Xref two");
  EXPECT_NE(second, std::string::npos);
  EXPECT_EQ(bytes.rfind("Vexal Xref one", 0), 0u);
  EXPECT_TRUE(prompt.questions.empty());

  ASSERT_FALSE(fs.WriteFile("/r/notes.txt", "my notes"));
  // The file does not start as a report, so the prompt is asked. No answer is queued here, which
  // counts as a refusal and leaves the notes as they were.
  EXPECT_EQ(WriteFunctionsReport(fs, prompt, "/r/notes.txt", documents, kReportDefaultOptions, "x"), ReportOutcome::Declined);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "/r/notes.txt exists already. Erase it?");
  ASSERT_FALSE(fs.ReadFile("/r/notes.txt", bytes));
  EXPECT_EQ(bytes, "my notes");
  prompt.Queue(Answer::Yes);
  // With Yes queued the old content goes entirely: the report now stands at the start of the file,
  // not after the notes.
  EXPECT_EQ(WriteFunctionsReport(fs, prompt, "/r/notes.txt", documents, kReportDefaultOptions, "x"), ReportOutcome::Written);
  ASSERT_FALSE(fs.ReadFile("/r/notes.txt", bytes));
  EXPECT_EQ(bytes.rfind("Vexal Xref x", 0), 0u);
}

TEST(FunctionsReport, NameStandsWhenNoSortIsChosen) {
  // Without a sort bit the name order is added, while an order already chosen, as on the next
  // line, is left alone.
  EXPECT_EQ(NormaliseReportOptions(kReportPrototypes), kReportPrototypes | kReportSortName);
  EXPECT_EQ(NormaliseReportOptions(kReportSortVolume), kReportSortVolume);
}

}  // namespace
}  // namespace vexal::analysis
