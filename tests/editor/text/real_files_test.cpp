// The operating system's files: large files take the parallel read and copy paths, which must
// give exactly what the plain path gives; saving with backups in a folder with blanks.
#include <random>
#include <tuple>

#include "editor/text/file_buffer.h"
#include "platform/environment.h"
#include "text_fixture.h"

namespace vexal::testing {
namespace {

// Gives each test a folder of its own below the system's temporary one, with a blank in its path,
// and an editor working on the real file system.
class RealFiles : public ::testing::Test {
 protected:
  RealFiles() : editor(RealFileSystem(), prompt, clock) {
    dir = RealEnvironment().TempDirectory() + "/vexal text " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_FALSE(RealFileSystem().MakeDirectory(dir));
  }
  ~RealFiles() override {
    // The folder is emptied before it is removed. This goes one level deep, which is enough while
    // the tests create no folders inside it.
    std::vector<DirEntry> entries;
    std::ignore = RealFileSystem().ListDirectory(dir, entries);
    for (const DirEntry& e : entries) std::ignore = RealFileSystem().Remove(dir + "/" + e.name);
    std::ignore = RealFileSystem().Remove(dir);
  }
  Document& Open(const std::string& path) {
    Document* doc = editor.FindDocument(path, true);
    editor.MakeViewCurrent(editor.NewView(*doc));
    editor.ReadFile(*doc, path);
    return *doc;
  }
  std::vector<std::string> Names() {
    std::vector<DirEntry> entries;
    EXPECT_FALSE(RealFileSystem().ListDirectory(dir, entries));
    std::vector<std::string> names;
    for (const DirEntry& e : entries) names.push_back(e.name);
    // The order of a folder listing is not fixed, so the names are sorted before a test compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  // Declared after prompt and clock because its constructor is given both. Members are built in
  // this order and destroyed in reverse, so the two outlive the editor.
  Editor editor;
  std::string dir;
};

// Lines of random length with every kind of line end, lone CRs and NUL bytes.
std::string MixedBytes(std::size_t size, unsigned seed) {
  // The same seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(seed);
  std::string s;
  // The size is a minimum: the loop stops only after a whole line, and the unfinished last line
  // comes on top.
  while (s.size() < size) {
    const std::size_t n = rng() % 120;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned r = rng() % 64;
      // About one character in 64 is a CR and as many are NUL. A CR can also fall right before the
      // line end, where it belongs to that end and not to the text.
      s += r == 0 ? '\r' : r == 1 ? '\0' : r == 2 ? ' ' : static_cast<char>('a' + r % 26);
    }
    const unsigned end = rng() % 4;
    s += end == 0 ? "\r\n" : end == 1 ? "\r\r\n" : "\n";
  }
  s += "no line end";
  return s;
}

TEST_F(RealFiles, LargeFilesReadAsThePlainPathReadsThem) {
  for (std::size_t size : {std::size_t{100}, std::size_t{20u << 20}, std::size_t{(40u << 20) + 7}}) {
    const std::string bytes = MixedBytes(size, static_cast<unsigned>(size));
    const std::string path = dir + "/big file.c";
    ASSERT_FALSE(RealFileSystem().WriteFile(path, bytes));
    // The same bytes in the memory file system go through the plain path, so its result serves as
    // the expected document for the large read.
    MemoryFileSystem memory;
    memory.Put("M", bytes);
    ScriptedPrompt p2;
    FixedClock c2;
    Editor plain(memory, p2, c2);
    Document* expected = plain.FindDocument("M", true);
    ASSERT_TRUE(plain.ReadFile(*expected, "M"));
    Document& doc = Open(path);
    ASSERT_EQ(doc.lineCount(), expected->lineCount()) << size;
    // Compared inside EXPECT_TRUE so that a difference does not print two texts of up to 40 MB.
    EXPECT_TRUE(doc.Text() == expected->Text()) << size;
    EXPECT_TRUE(prompt.errors.empty());
    // The view goes before the document it shows. Both must go, because the next round uses the
    // same path and has to read it into a new document.
    editor.DeleteView(editor.view());
    editor.FreeDocument(doc);
  }
}

TEST_F(RealFiles, LargeDocumentsSaveLineByLine) {
  std::string bytes, expected;
  for (int i = 0; i < 400000; ++i) {
    // Two lines in three get trailing blanks, so the lengths before and after saving differ and
    // every later line moves in the output.
    std::string line = "line " + std::to_string(i) + " of a document large enough to share" + (i % 3 ? "  \t" : "");
    bytes += line + "\n";
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    expected += line + "\r\n";
  }
  const std::string path = dir + "/large.txt";
  ASSERT_FALSE(RealFileSystem().WriteFile(path, bytes));
  Document& doc = Open(path);
  // Set by hand instead of by an edit, so that the text stays as read. Without the flag
  // SaveDocument would return true and write nothing.
  doc.flags |= kDocModified;
  ASSERT_TRUE(editor.SaveDocument(doc));
  std::string written;
  ASSERT_FALSE(RealFileSystem().ReadFile(path, written));
  EXPECT_TRUE(written == expected);
}

TEST_F(RealFiles, SavingWithBackupsInAFolderWithBlanks) {
  editor.editorFlags = kEditorBackups;
  const std::string path = dir + "/my source.c";
  ASSERT_FALSE(RealFileSystem().WriteFile(path, "old\n"));
  Document& doc = Open(path);
  editor.InsertText("new ");
  ASSERT_TRUE(editor.SaveDocument(doc));
  std::string now, backup;
  EXPECT_FALSE(RealFileSystem().ReadFile(path, now));
  EXPECT_FALSE(RealFileSystem().ReadFile(dir + "/my source.~c", backup));
  EXPECT_EQ(now, "new old\r\n");
  EXPECT_EQ(backup, "old\n");
  // The exact list of names shows that the save left no working file beside the source and its
  // backup.
  EXPECT_EQ(Names(), (std::vector<std::string>{"my source.c", "my source.~c"}));
  EXPECT_EQ(editor.CheckExternalChanges(), 0);  // our own save is no outside change
}

}  // namespace
}  // namespace vexal::testing
