// "Reformat..." on an open document: the result replaces the text as one undo, a stopped run
// changes nothing, file output needs a name and may write over its own input.
#include "analysis/commands/reformat_command.h"

#include <gtest/gtest.h>

#include "editor/text/document.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::analysis {
namespace {

// Gives each test its own editor, undo log and files in memory. The log is handed to
// RunReformatRequest, so a test can see both that a change can be undone and that a failed run
// recorded none.
class ReformatTest : public ::testing::Test {
 protected:
  ReformatTest() : editor(fs, prompt, clock) {}
  Document& Open(const std::string& path, const std::string& text) {
    fs.Put(path, text);
    Document* doc = editor.FindDocument(path, true);
    editor.MakeViewCurrent(editor.NewView(*doc));
    editor.ReadFile(*doc, path);
    return *doc;
  }
  // Reads the current document back as text with one "\n" after each line, so it compares directly
  // with kMessy and kTidy.
  std::string Text() {
    std::string text;
    Document& doc = editor.document();
    // The walk ends at the header of the list, not at a null pointer.
    for (const TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next) text.append(l->View()).append("\n");
    return text;
  }
  // Starts from the default options and not from saved ones. Editor output is already chosen, so
  // tests of file output have to clear that bit.
  FormatRequest Request(const std::string& input) {
    std::int32_t options = format::kDefaultOptions, sizes = format::kDefaultSizes;
    return InitialFormatRequest(input, {&options, &sizes});
  }
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor;
  UndoLog undo;
};

// Between this text and kTidy the name f moves to column 16, after "int" and 12 spaces, the body
// is indented by 4, and the brace of the if joins its line. The brace of the function keeps a line
// of its own.
constexpr char kMessy[] = "int f(int a)\n{\nif (a)\n{\nreturn 1;\n}\nreturn 0;\n}\n";
constexpr char kTidy[] = "int            f(int a)\n{\n    if (a) {\n        return 1;\n    }\n    return 0;\n}\n";

TEST_F(ReformatTest, TheDialogStartsWithTheSavedOptionsForTheEditor) {
  // The saved options ask for RTF, yet the request has to come back with editor output instead.
  // The sizes are taken over unchanged.
  std::int32_t options = static_cast<std::int32_t>(format::kDefaultOptions | format::kRtfOutput), sizes = 0x10214E02;
  const FormatRequest r = InitialFormatRequest("/w/a.c", {&options, &sizes});
  EXPECT_EQ(r.input, "/w/a.c");
  EXPECT_TRUE(r.options & format::kEditorOutput);
  EXPECT_FALSE(r.options & format::kRtfOutput);
  EXPECT_EQ(r.sizes, 0x10214E02u);
}

TEST_F(ReformatTest, ReplacesTheDocumentAndOneUndoBringsItBack) {
  Document& doc = Open("/w/a.c", kMessy);
  const ReformatResult r = RunReformatRequest(editor, undo, fs, Request("/w/a.c"), false);
  EXPECT_EQ(r.outcome, ReformatOutcome::Replaced) << r.message;
  EXPECT_EQ(Text(), kTidy);
  EXPECT_TRUE(doc.flags & kDocModified);
  EXPECT_EQ(doc.name(), "/w/a.c");
  EXPECT_EQ(fs.Get("/w/a.c"), kMessy);  // the file is untouched until saved
  // A single call is enough to restore all lines, so the replacement must be recorded as one step
  // and not line by line.
  EXPECT_EQ(undo.Undo(editor, editor.view().window), UndoOutcome::Undone);
  EXPECT_EQ(Text(), kMessy);
}

TEST_F(ReformatTest, AStoppedRunChangesNothingAndSaysWhere) {
  Open("/w/a.c", "int a;\nint b; /* open\nint c;\n");
  const ReformatResult r = RunReformatRequest(editor, undo, fs, Request("/w/a.c"), false);
  EXPECT_EQ(r.outcome, ReformatOutcome::Stopped);
  EXPECT_NE(r.message.find("line 2"), std::string::npos) << r.message;
  EXPECT_EQ(Text(), "int a;\nint b; /* open\nint c;\n");
  // A leftover record would give the user an undo that changes nothing.
  EXPECT_EQ(undo.size(), 0u);
}

TEST_F(ReformatTest, FileOutputNeedsANameAndMayNameTheInput) {
  Open("/w/a.c", kMessy);
  FormatRequest r = Request("/w/a.c");
  // Editor output is the one form that needs no file name. RTF and plain file output are both
  // refused while output is empty.
  r.options = (r.options & ~format::kEditorOutput) | format::kRtfOutput;
  EXPECT_EQ(CheckFormatOutput(r), kFormatNeedsOutputText);
  r.options = (r.options & ~format::kRtfOutput) | format::kFileOutput;
  EXPECT_EQ(CheckFormatOutput(r), kFormatNeedsOutputText);
  r.output = "/w/a.c";
  // An empty text means that the request can be run.
  EXPECT_EQ(CheckFormatOutput(r), "");
  EXPECT_EQ(RunReformatRequest(editor, undo, fs, r, true).outcome, ReformatOutcome::Written);
  // 25 characters are 3 for "int", 12 spaces, 8 for "f(int a)" and 2 for the CR LF.
  EXPECT_EQ(fs.Get("/w/a.c").substr(0, 25), "int            f(int a)\r\n");
  EXPECT_EQ(Text(), kMessy);  // the document itself is left as it was
}

TEST_F(ReformatTest, SavesTheOptionsOnlyWithTheSaveBit) {
  std::int32_t options = 0, sizes = 0;
  FormatRequest r;
  r.options = format::kBreakAtCommas;
  r.sizes = 0x10214E08;
  RememberFormatOptions(r, {&options, &sizes});
  // Without the save bit the stored value stays 0, although the request carries another option.
  EXPECT_EQ(options, 0);
  r.options |= format::kSaveOptions;
  RememberFormatOptions(r, {&options, &sizes});
  // The save bit is stored along with the rest.
  EXPECT_EQ(options, static_cast<std::int32_t>(format::kBreakAtCommas | format::kSaveOptions));
  EXPECT_EQ(sizes, 0x10214E08);
}

TEST_F(ReformatTest, AnotherFileNeedsAnOutputName) {
  Open("/w/a.c", kMessy);
  fs.Put("/w/b.c", kMessy);
  // The input is not the current document, so the result has no text to replace. Though the
  // request asks for editor output, it fails until a file name is given.
  FormatRequest r = Request("/w/b.c");
  EXPECT_EQ(RunReformatRequest(editor, undo, fs, r, false).outcome, ReformatOutcome::Failed);
  r.output = "/w/c.c";
  EXPECT_EQ(RunReformatRequest(editor, undo, fs, r, false).outcome, ReformatOutcome::Written);
  // The lines end in "\n" here, as they do in b.c, whereas writing the open document above gave CR
  // LF.
  EXPECT_EQ(fs.Get("/w/c.c"), kTidy);
}

}  // namespace
}  // namespace vexal::analysis
