// Export and import of project keys: the round trip, the move to a new folder, hostile files.
#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "platform/settings_store.h"
#include "project/exchange/project_file.h"

namespace vexal::project {
namespace {

const std::string kKey = "Software\\ocm\\Vexal\\alpha";

class ProjectFileTest : public ::testing::Test {
 protected:
  MemorySettingsStore store;
  MemoryFileSystem fs;
  std::vector<std::string> errors;
  std::optional<std::string> chosen = "D:\\WORK\\P1";
  ExchangeContext Context() {
    ExchangeContext c{store, fs};
    c.showError = [this](const std::string& t) { errors.push_back(t); };
    c.askYesNo = [](const std::string&) { return true; };
    c.chooseDirectory = [this](const std::string&) { return chosen; };
    return c;
  }
  std::map<std::string, std::string> Values(const std::string& key) {
    std::map<std::string, std::string> v;
    for (auto& n : store.ValueNames(key)) v[n] = *store.Get(key, n);
    return v;
  }
  void FillProject() {
    store.Set(kKey, "Name", "alpha");
    store.Set(kKey, "ProjectPath", "D:\\WORK\\P1");
    store.Set(kKey, "SourcesDir", "D:\\WORK\\P1");
    store.Set(kKey, "MakeDir", "D:\\WORK\\P1\\ocm");
    store.Set(kKey, "Includes", "D:\\OCM\\INCLUDE;d:\\work\\inc;C:\\OTHER");
    store.Set(kKey, "Defines", "ROOT=D:\\DATA VERSION=2");     // free text that looks like a path
    store.Set(kKey, "LinkerArgs", "D:\\x\tand a tab");         // tab inside the value
    store.Set(kKey, "ErrorFile", "D:\\WORK\\P1\\ocm\\alpha.err");
    store.Set(kKey, "DbgDir", "D:\\WORK\\P1\\ocm");
    store.Set(kKey, "File1", "D:\\LIB\\UTIL.C");
    store.Set(kKey, "File2", "MAIN.C");
    store.Set(kKey, "BreakPoint1", "D:\\WORK\\P1\\MAIN.C@12");
    store.Set(kKey, "FileProcessor1", "D:\\G.Y#yacc D:\\G.Y#D:\\G.C");
    store.Set(kKey, "CompilerFlags", "136");
    store.Set(kKey, "Release1Description1", std::string(799, 'r'));
    store.Set(kKey, "Description with blanks", "several words  and  double blanks ");
  }
};

TEST_F(ProjectFileTest, ExportThenImportGivesBackEveryValue) {
  FillProject();
  auto before = Values(kKey);
  auto c = Context();
  auto path = ExportProject(c, "alpha", "D:\\OUT");
  ASSERT_TRUE(path) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(*path, "d:\\out\\alpha.prj");
  std::string text = fs.Get(*path);
  EXPECT_EQ(text.rfind("Vexal project file. Do NOT edit\nSOFTWARE\\ocm\\Vexal\\alpha\n", 0), 0u);
  EXPECT_NE(text.find("Defines\tROOT=D:\\DATA VERSION=2\n"), std::string::npos);
  store.DeleteKey(kKey);
  auto name = ImportProject(c, *path);
  ASSERT_TRUE(name) << (errors.empty() ? "" : errors.back());
  EXPECT_EQ(*name, "alpha");
  auto after = Values(kKey);
  after["Includes"] = before["Includes"];  // upper-cased on import
  EXPECT_EQ(after, before);
}

TEST_F(ProjectFileTest, ImportOverAProjectOfTheSameNameLeavesNoOldValueBehind) {
  FillProject();
  auto c = Context();
  auto path = ExportProject(c, "alpha", "D:\\OUT");
  ASSERT_TRUE(path);
  store.Set(kKey, "File5", "D:\\WORK\\P1\\OLD.C");
  store.Set(kKey, "BreakPoint2", "D:\\WORK\\P1\\OLD.C@3");
  ASSERT_TRUE(ImportProject(c, *path));
  auto v = Values(kKey);
  EXPECT_EQ(v.count("File5"), 0u);
  EXPECT_EQ(v.count("BreakPoint2"), 0u);
  EXPECT_EQ(v["File2"], "MAIN.C");
}

TEST_F(ProjectFileTest, ImportMovesPathValuesToTheNewDriveAndLeavesFreeTextAlone) {
  FillProject();
  auto c = Context();
  auto path = ExportProject(c, "alpha", "D:\\OUT");
  ASSERT_TRUE(path);
  chosen = "e:\\new";
  ASSERT_TRUE(ImportProject(c, *path));
  auto v = Values(kKey);
  EXPECT_EQ(v["ProjectPath"], "E:\\NEW");
  EXPECT_EQ(v["SourcesDir"], "E:\\NEW");
  EXPECT_EQ(v["MakeDir"], "E:\\NEW\\ocm");
  EXPECT_EQ(v["Includes"], "E:\\OCM\\INCLUDE;E:\\WORK\\INC;C:\\OTHER");
  EXPECT_EQ(v["ErrorFile"], "E:\\WORK\\P1\\ocm\\alpha.err");
  EXPECT_EQ(v["DbgDir"], "E:\\WORK\\P1\\ocm");
  EXPECT_EQ(v["File1"], "E:\\LIB\\UTIL.C");
  EXPECT_EQ(v["File2"], "MAIN.C");
  EXPECT_EQ(v["BreakPoint1"], "E:\\WORK\\P1\\MAIN.C@12");
  EXPECT_EQ(v["Defines"], "ROOT=D:\\DATA VERSION=2");
  EXPECT_EQ(v["LinkerArgs"], "D:\\x\tand a tab");
  EXPECT_EQ(v["FileProcessor1"], "D:\\G.Y#yacc D:\\G.Y#D:\\G.C");
}

TEST_F(ProjectFileTest, ValuesThatCannotBeReadBackAreNotExported) {
  store.Set(kKey, "Name", "alpha");
  store.Set(kKey, "Notes", "two\nlines");
  auto c = Context();
  EXPECT_FALSE(ExportProject(c, "alpha", "D:\\OUT"));
  EXPECT_NE(errors.back().find("Notes holds a line break"), std::string::npos);
  store.Set(kKey, "Notes", std::string(800, 'x'));
  EXPECT_FALSE(ExportProject(c, "alpha", "D:\\OUT"));
  EXPECT_FALSE(fs.Has("d:\\out\\alpha.prj"));
  EXPECT_FALSE(ExportProject(c, "../escape", "D:\\OUT"));
  EXPECT_FALSE(ExportProject(c, std::string(51, 'n'), "D:\\OUT"));
}

TEST_F(ProjectFileTest, HostileFilesAreRefusedWithNothingWritten) {
  const std::string head = "Vexal project file. Do NOT edit\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a Run key", head + "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\nevil\tc:\\x.exe\n"},
      {"a key below a project", head + "SOFTWARE\\ocm\\Vexal\\a\\Run\nevil\tc:\\x.exe\n"},
      {"..", head + "SOFTWARE\\ocm\\Vexal\\..\nName\tx\n"},
      {"an empty name", head + "SOFTWARE\\ocm\\Vexal\\\nName\tx\n"},
      {"a long name", head + "SOFTWARE\\ocm\\Vexal\\" + std::string(51, 'n') + "\nName\tx\n"},
      {"a 5000-character line", head + "SOFTWARE\\ocm\\Vexal\\ok\nName\tx\nLong\t" + std::string(5000, 'y') + "\n"},
      {"binary bytes", head + "SOFTWARE\\ocm\\Vexal\\ok\nName\tx\nBin\ta\x01\x02" + std::string(1, '\0') + "b\n"},
      {"a header without its newline", "Vexal project file. Do NOT edit"},
      {"another header", "Some other file\nSOFTWARE\\ocm\\Vexal\\ok\nName\tx\n"},
      {"a cut last line", head + "SOFTWARE\\ocm\\Vexal\\ok\nName\tx\nMore\ty"},
  };
  for (const auto& c : cases) {
    fs.Put("D:\\IN\\bad.prj", c.bytes);
    errors.clear();
    auto ctx = Context();
    EXPECT_FALSE(ImportProject(ctx, "D:\\IN\\bad.prj")) << c.what;
    EXPECT_EQ(errors.size(), 1u) << c.what;
    EXPECT_TRUE(store.Subkeys("Software\\ocm\\Vexal").empty()) << c.what;
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run")) << c.what;
  }
}

TEST_F(ProjectFileTest, OlderFilesWithABlankAfterTheNameStillImport) {
  fs.Put("D:\\IN\\old.prj", "Vexal project file. Do NOT edit\r\nSOFTWARE\\ocm\\Vexal\\old\r\nName old\r\nDefines A B\r\n");
  auto c = Context();
  ASSERT_TRUE(ImportProject(c, "D:\\IN\\old.prj"));
  EXPECT_EQ(*store.Get("Software\\ocm\\Vexal\\old", "Defines"), "A B");
}

}  // namespace
}  // namespace vexal::project
