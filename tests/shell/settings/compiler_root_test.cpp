// The first-run search for the compiler root and the keys it records.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "shell/settings/all_settings.h"
#include "shell/settings/compiler_root.h"

namespace vexal {
namespace {

TEST(CompilerRootCandidate, FromTheProgramsFolder) {
  struct Case {
    const char* commandLine;
    const char* currentDirectory;
    const char* root;
  } cases[] = {
      {"C:\\OCM\\BIN\\VEXAL.EXE", "D:\\X", "C:\\OCM"},
      {"C:\\OCM\\bin\\vexal.exe file.c", "D:\\X", "C:\\OCM"},
      {"\"C:\\Program Files\\OCM\\Bin\\vexal.exe\" /w a.c", "D:\\X", "C:\\Program Files\\OCM"},
      {"C:\\TOOLS\\VEXAL.EXE", "D:\\X", "C:\\TOOLS"},
      {"\\OCM\\BIN\\VEXAL.EXE", "D:\\X", "D:\\OCM"},
      {"vexal.exe a.c", "E:\\OCM\\BIN", "E:\\OCM"},
      {"vexal.exe", "E:\\OCM", "E:\\OCM"},
      {"C:\\BINARIES\\VEXAL.EXE", "", "C:\\BINARIES"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompilerRootCandidate(c.commandLine, c.currentDirectory), c.root) << c.commandLine;
}

class FirstRun : public SettingsTest {
 protected:
  FirstRun() {
    store.DeleteKey(kOcmKey);
    store.Set(kSoftwareKey, "Other", "x");  // Software exists, ocm does not
  }
};

TEST_F(FirstRun, ProgramInBinBesideIncludeRecordsTheParentWithoutAsking) {
  files.Put("C:\\OCM\\include\\windows.h", "");
  AppSettings settings;
  ASSERT_TRUE(LoadAllSettings(context, settings));
  EXPECT_TRUE(chooserTitles.empty());
  EXPECT_EQ(Value(kCompilerKey, "includepath"), "C:\\OCM\\include");
  EXPECT_EQ(Value(kLinkerKey, "libpath"), "C:\\OCM\\lib");
  EXPECT_EQ(settings.paths.compilerRoot, "C:\\OCM");
  // The root key is created in the same run by the first save.
  EXPECT_EQ(SaveAllSettings(context, settings), SaveResult::Saved);
  EXPECT_TRUE(store.KeyExists(kRootKey));
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(FirstRun, AsksForTheFolderWhenNothingIsBesideTheProgram) {
  files.Put("D:\\CC\\include\\windows.h", "");
  chosenFolder = "D:\\CC";
  AppSettings settings;
  ASSERT_TRUE(LoadAllSettings(context, settings));
  ASSERT_EQ(chooserTitles.size(), 1u);
  EXPECT_EQ(chooserTitles[0], "Enter path for the compiler root directory|*.*");
  EXPECT_EQ(Value(kCompilerKey, "includepath"), "D:\\CC\\include");
  EXPECT_EQ(Value(kLinkerKey, "libpath"), "D:\\CC\\lib");
}

TEST_F(FirstRun, ChosenFolderWithoutTheHeaderFailsAndKeepsDefaults) {
  chosenFolder = "D:\\EMPTY";
  AppSettings settings;
  settings.editor.tabSize = 4;
  EXPECT_FALSE(LoadAllSettings(context, settings));
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_EQ(errors.texts[0], "File D:\\EMPTY\\include\\windows.h not found!");
  EXPECT_FALSE(store.KeyExists(kOcmKey));
  EXPECT_EQ(SaveAllSettings(context, settings), SaveResult::Failed);
}

TEST_F(FirstRun, CancelledChooserFailsWithoutMessage) {
  AppSettings settings;
  EXPECT_FALSE(LoadAllSettings(context, settings));
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_FALSE(store.KeyExists(kOcmKey));
}

TEST_F(FirstRun, RefusedKeyWriteIsReported) {
  files.Put("C:\\OCM\\include\\windows.h", "");
  store.failWrites = true;
  context.lastErrorCode = [] { return 5L; };
  AppSettings settings;
  EXPECT_FALSE(LoadAllSettings(context, settings));
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_EQ(errors.texts[0], "Error 5 writing to the registry");
}

TEST(CompilerRootFromIncludePath, DropsTheLastComponent) {
  EXPECT_EQ(CompilerRootFromIncludePath("C:\\OCM\\include"), "C:\\OCM");
  EXPECT_EQ(CompilerRootFromIncludePath("C:\\include"), "C:");
  EXPECT_EQ(CompilerRootFromIncludePath("C:\\OCM\\include\\"), "C:\\OCM");
  EXPECT_FALSE(CompilerRootFromIncludePath("include"));
  EXPECT_FALSE(CompilerRootFromIncludePath(""));
}

TEST_F(SettingsTest, StartUpCompilerRootFromIncludePath) {
  EXPECT_EQ(ReadCompilerRootAtStartup(store), "C:\\OCM");
  store.Set(kCompilerKey, "includepath", "nobackslash");
  EXPECT_FALSE(ReadCompilerRootAtStartup(store));
  EXPECT_EQ(errors.texts, std::vector<std::string>{"Incorrect path for compiler in registry"});
  store.DeleteValue(kCompilerKey, "includepath");
  EXPECT_FALSE(ReadCompilerRootAtStartup(store));
  EXPECT_EQ(errors.texts.size(), 1u);
}

TEST_F(SettingsTest, ChangingTheCompilerRootChecksTheFolderFirst) {
  EXPECT_FALSE(files.MakeDirectory("D:\\NEW\\bin"));
  EXPECT_FALSE(files.MakeDirectory("D:\\NEW\\lib"));
  files.Put("D:\\NEW\\bin\\ocm.exe", "");
  struct Case {
    const char* root;
    const char* error;
  } refused[] = {
      {"\\NEW", "Missing drive name in \\NEW"},
      {"D:\\GONE", "Directory D:\\GONE doesn't exist"},
      {"D:\\NEW", "Can't find D:\\NEW\\lib\\kernel32.lib"},
  };
  for (const auto& c : refused) {
    errors.texts.clear();
    EXPECT_FALSE(ChangeCompilerRoot(context, c.root)) << c.root;
    EXPECT_EQ(errors.texts, std::vector<std::string>{c.error});
    EXPECT_EQ(Value(kCompilerKey, "includepath"), "C:\\OCM\\include");
  }
  files.Put("D:\\NEW\\lib\\kernel32.lib", "");
  EXPECT_TRUE(ChangeCompilerRoot(context, "D:\\NEW"));
  EXPECT_EQ(Value(kCompilerKey, "includepath"), "D:\\NEW\\include");
  EXPECT_EQ(Value(kLinkerKey, "libpath"), "D:\\NEW\\lib");
}

TEST(SettingsWithoutSoftwareKey, NothingIsReadOrWritten) {
  MemorySettingsStore store;
  MemoryFileSystem files;
  RecordedErrors errors;
  ScopedErrorSink scope(errors);
  SettingsContext context{store, files};
  AppSettings settings;
  EXPECT_FALSE(LoadAllSettings(context, settings));
  EXPECT_EQ(SaveAllSettings(context, settings), SaveResult::Failed);
  EXPECT_FALSE(store.KeyExists(kSoftwareKey));
  EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace vexal
