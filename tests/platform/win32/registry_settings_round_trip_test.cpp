// The whole settings store over the real registry: what one run saves the next run loads,
// project keys included. The tree lives under a test key of its own, removed afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/memory_file_system.h"
#include "platform/win32/registry_settings_store.h"
#include "shell/settings/all_settings.h"
#include "shell/settings/project_settings.h"

namespace vexal {
namespace {

// Saves an AppSettings through a store rooted at a private key, loads it into a fresh object and
// compares the two. The members depend on their order: base_ must exist before store takes it, and
// context refers to store and files. The destructor deletes through a store without a base,
// because base_ is a path seen from the registry root and the fixture's own store would put base_
// in front of it again.
class RegistryRoundTrip : public ::testing::Test {
 protected:
  RegistryRoundTrip() {
    store.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
    context.lastErrorCode = [this] { return store.LastError(); };
  }
  ~RegistryRoundTrip() override { RegistrySettingsStore().DeleteKey(base_); }

  // The process id keeps parallel runs apart.
  std::string base_ = "Software\\VexalTest" + std::to_string(GetCurrentProcessId()) + "Tree";
  RegistrySettingsStore store{base_};
  MemoryFileSystem files;
  SettingsContext context{store, files};
};

TEST_F(RegistryRoundTrip, SavedSettingsLoadBack) {
  AppSettings saved;
  saved.editor.tabSize = 2;
  saved.editor.fontName = "Lucida Console";
  saved.editor.indentConstants = 0x10214E04;
  saved.frame = {3, 4, 900, 700, false};
  // The explicit length of 8 covers three raw bytes, a blank and "text"; bytes outside ASCII must
  // survive the registry.
  saved.macros = {{"F12", 1, std::string("\x01\x80\xFF text", 8)}};
  saved.commandKeys = {{65, 1100, 0}, {70, 1137, 8 | 1}};
  saved.project.emplace();
  saved.project->state.name = "Demo";
  saved.project->state.defines = std::string(2000, 'D');
  saved.openWindows = {{"C:\\DEMO\\MAIN.C", 7, {0, 0, 400, 300}}};
  ASSERT_EQ(SaveAllSettings(context, saved), SaveResult::Saved);
  // Releases and the CMS folder are filled in after the first save because they travel separately,
  // through SaveProjectData; two parts are requested and 2 is the expected answer.
  saved.project->data.releases = {{"R1", "ME", "2026.1.1.0.0.0", std::string(1500, 'x'), {"MAIN.C 1.1"}}};
  saved.project->data.cmsDirectory = "C:\\DEMO\\CMS";
  ASSERT_EQ(SaveProjectData(context, *saved.project, kProjectFilesAndUsers | kProjectReleases), 2);

  AppSettings loaded;
  // The loaded object starts with its own key table, whose second entry differs from the saved one
  // in key and flags, so the load has to replace it: 71 becomes 70, and 0 becomes 8 | 1 = 9.
  loaded.commandKeys = {{65, 1100, 0}, {71, 1137, 0}};
  ASSERT_TRUE(LoadAllSettings(context, loaded));
  EXPECT_EQ(loaded.editor.tabSize, 2);
  EXPECT_EQ(loaded.editor.fontName, "Lucida Console");
  EXPECT_EQ(loaded.editor.indentConstants, 0x10214E04);
  EXPECT_EQ(loaded.frame.cx, 900);
  EXPECT_EQ(loaded.macros, saved.macros);
  EXPECT_EQ(loaded.commandKeys[1], (CommandKeyEntry{70, 1137, 9}));
  // Derived from the includepath value the fixture wrote, C:\OCM\include, without its last folder.
  EXPECT_EQ(loaded.paths.compilerRoot, "C:\\OCM");
  EXPECT_EQ(loaded.projects, std::vector<std::string>{"Demo"});
  ASSERT_TRUE(loaded.project);
  EXPECT_EQ(loaded.project->state.defines, saved.project->state.defines);
  EXPECT_EQ(loaded.openFileLines, std::vector<std::string>{"C:\\DEMO\\MAIN.C 7 0 0 400 300"});
  ASSERT_TRUE(LoadProjectData(context, *loaded.project));
  EXPECT_EQ(loaded.project->data.releases, saved.project->data.releases);
  // Nothing went to the real settings tree.
  RegistrySettingsStore plain;
  EXPECT_TRUE(plain.KeyExists(base_ + "\\Software\\ocm\\Vexal\\Demo"));
}

TEST_F(RegistryRoundTrip, BaseKeepsTheTreeApart) {
  ASSERT_TRUE(store.Set("Software\\ocm\\Vexal", "Tabsize", "3"));
  RegistrySettingsStore plain;
  EXPECT_EQ(plain.Get(base_ + "\\Software\\ocm\\Vexal", "Tabsize"), "3");
  EXPECT_TRUE(store.KeyExists("Software"));
  // Names come back relative to the base, without the test key in front.
  EXPECT_EQ(store.Subkeys("Software"), std::vector<std::string>{"ocm"});
}

}  // namespace
}  // namespace vexal
