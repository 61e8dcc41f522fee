// Project keys: workspace and build settings, files, users, options and releases.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "shell/settings/project_settings.h"

namespace vexal {
namespace {

const std::string kAlpha = std::string(kRootKey) + "\\Alpha";

ProjectSettings SampleProject() {
  ProjectSettings p;
  ProjectState& s = p.state;
  s.name = "Alpha";
  s.frame = FrameRect{1, 2, 640, 480};
  s.statusBar = {5, 6, 70, 80};
  s.currentFile = "C:\\A\\MAIN.C";
  s.openFiles = {{"C:\\A\\MAIN.C", 3, {0, 0, 10, 10}}};
  s.projectPath = "C:\\A";
  s.sourcesDir = "C:\\A\\SRC";
  s.defines = std::string(700, 'D');  // longer than one stored part
  s.includes = "C:\\A\\INC";
  s.libraries = "gdi32.lib";
  s.hasMakeSettings = true;
  s.makeName = "make";
  s.makeArgs = "-f Makefile";
  s.makeDir = "C:\\A\\OBJ";
  s.exe = "APP.EXE";
  s.debuggerArguments = "x y";
  s.dbgExeName = "APP.EXE";
  s.compilerFlags = 12;
  s.projectFlags = 8 | kProjectFortran;
  s.fortranFlags = 33;
  s.breakpoints = {{"C:\\A\\MAIN.C", 10}, {"C:\\A\\UTIL.C", 4}};
  s.errorFile = "C:\\A\\OBJ\\ERRORS";
  s.fileProcessors = {{"A.Y", "yacc A.Y", "A.C"}, {"B.L", "lex B.L", "B.C"}};
  ProjectData& d = p.data;
  d.files = {{"MAIN.C", {"MAIN.H", "UTIL.H"}}, {"UTIL.C", {}}};
  d.users = {"ANNA", "BOB"};
  d.cmsDirectory = "C:\\A\\CMS";
  d.putOptions = 1;
  d.getOptions = 2;
  d.fileOptions = 3;
  d.lockOptions = 4;
  d.usersOptions = 5;
  d.releases = {{"R1", "ANNA", "2026.1.2.3.4.5", std::string(1022, 'r'), {"MAIN.C 1.2", "UTIL.C 1.1"}},
                {"R2", "BOB", "2026.2.1.0.0.0", "", {}}};
  d.userName = "anna";
  return p;
}

TEST_F(SettingsTest, ProjectStateRoundTrip) {
  ProjectSettings saved = SampleProject();
  ASSERT_TRUE(SaveProjectState(context, saved.state));
  EXPECT_EQ(Value(kAlpha, "Frame"), "1 2 640 480");
  EXPECT_EQ(Value(kAlpha, "BreakPoint2"), "C:\\A\\UTIL.C@4");
  EXPECT_EQ(Value(kAlpha, "FileProcessor1"), "A.Y#yacc A.Y#A.C");
  EXPECT_EQ(Value(kAlpha, "DbgDir"), "C:\\A\\OBJ");  // an empty debugger folder is the make folder
  EXPECT_EQ(Value(kAlpha, "LinkerArgs"), "");

  ProjectState loaded;
  loaded.name = "Alpha";
  ASSERT_TRUE(LoadProjectState(context, loaded));
  EXPECT_EQ(loaded.frame, saved.state.frame);
  EXPECT_EQ(loaded.statusBar, saved.state.statusBar);
  EXPECT_EQ(loaded.openFiles, saved.state.openFiles);
  EXPECT_EQ(loaded.openFileLines, std::vector<std::string>{"C:\\A\\MAIN.C 3 0 0 10 10"});
  EXPECT_EQ(loaded.defines, saved.state.defines);
  EXPECT_EQ(loaded.makeArgs, "-f Makefile");
  EXPECT_EQ(loaded.compilerFlags, 12);
  EXPECT_EQ(loaded.breakpoints, saved.state.breakpoints);
  EXPECT_EQ(loaded.fileProcessors, saved.state.fileProcessors);  // stored order kept
  EXPECT_EQ(loaded.errorFile, saved.state.errorFile);
}

TEST_F(SettingsTest, ProjectStateWithoutMakeSettingsWritesNoMakeValues) {
  ProjectSettings p = SampleProject();
  p.state.hasMakeSettings = false;
  ASSERT_TRUE(SaveProjectState(context, p.state));
  EXPECT_FALSE(Value(kAlpha, "MakeName"));
  EXPECT_FALSE(Value(kAlpha, "DbgDir"));
}

TEST_F(SettingsTest, ProjectStateReadDefaultsAndDamagedLists) {
  store.Set(kAlpha, "NumberOfBreakpoints", "4");
  store.Set(kAlpha, "BreakPoint1", "MAIN.C@3");
  store.Set(kAlpha, "BreakPoint2", "NOLINE");  // skipped
  store.Set(kAlpha, "BreakPoint3", "UTIL.C@9");
  store.Set(kAlpha, "BreakPoint4", "");        // the end
  store.Set(kAlpha, "NrOfFileProcessors", "3");
  store.Set(kAlpha, "FileProcessor1", "a#b#c");
  store.Set(kAlpha, "FileProcessor2", "a#b");
  store.Set(kAlpha, "FileProcessor3", "d#e#f");
  ProjectState s;
  s.name = "Alpha";
  ASSERT_TRUE(LoadProjectState(context, s));
  EXPECT_EQ(s.compilerFlags, 8);
  EXPECT_EQ(s.projectFlags, 8);
  EXPECT_EQ(s.breakpoints, (std::vector<BreakpointEntry>{{"MAIN.C", 3}, {"UTIL.C", 9}}));
  EXPECT_EQ(s.fileProcessors, (std::vector<FileProcessorEntry>{{"a", "b", "c"}}));
  EXPECT_EQ(errors.texts, std::vector<std::string>{"Incorrect format in key 'FileProcessor' stored in registry"});
}

TEST_F(SettingsTest, ProjectDataRoundTripWithLongDescription) {
  ProjectSettings saved = SampleProject();
  EXPECT_EQ(SaveProjectData(context, saved, kProjectFilesAndUsers | kProjectReleases), 2);
  EXPECT_EQ(Value(kAlpha, "Release1DescriptionLen"), "1022");
  EXPECT_EQ(Value(kAlpha, "Release1Description1")->size(), 511u);
  EXPECT_EQ(Value(kAlpha, "Release1Description2")->size(), 511u);
  EXPECT_FALSE(Value(kAlpha, "Release1Description3"));
  EXPECT_EQ(Value(kAlpha, "File1Dependencies"), "2");
  EXPECT_FALSE(Value(kAlpha, "File2Dependencies"));
  EXPECT_EQ(Value(kAlpha, "FortranFlags"), "33");
  EXPECT_FALSE(Value(kAlpha, "EiffelFlags"));

  ProjectSettings loaded;
  loaded.state.name = "Alpha";
  ASSERT_TRUE(LoadProjectData(context, loaded));
  EXPECT_EQ(loaded.data.files, saved.data.files);
  EXPECT_EQ(loaded.data.users, saved.data.users);
  EXPECT_EQ(loaded.data.cmsDirectory, "C:\\A\\CMS");
  EXPECT_EQ(loaded.data.lockOptions, 4);
  EXPECT_EQ(loaded.state.projectFlags, 8 | kProjectFortran);
  EXPECT_EQ(loaded.state.fortranFlags, 33);
  EXPECT_EQ(loaded.data.releases, saved.data.releases);
}

TEST_F(SettingsTest, ProjectDataPartsAndNamesReadUpperCased) {
  ProjectSettings p = SampleProject();
  EXPECT_EQ(SaveProjectData(context, p, kProjectReleases), 1);
  EXPECT_FALSE(Value(kAlpha, "PrjFiles"));
  store.Set(kAlpha, "PrjFiles", "3");
  store.Set(kAlpha, "File1", "main.c");
  store.Set(kAlpha, "File2", "MAIN.C");  // the same file once
  store.Set(kAlpha, "File3", "util.c");
  ProjectSettings loaded;
  loaded.state.name = "Alpha";
  ASSERT_TRUE(LoadProjectData(context, loaded));
  ASSERT_EQ(loaded.data.files.size(), 2u);
  EXPECT_EQ(loaded.data.files[0].name, "MAIN.C");
  EXPECT_EQ(loaded.data.files[1].name, "UTIL.C");
  EXPECT_TRUE(loaded.data.releases.empty());  // no CmsDirectory: reading ends after the users
}

TEST_F(SettingsTest, AProjectWithoutStoredCmsOptionsHasTheirDefaults) {
  store.Set(kAlpha, "PrjFiles", "0");
  store.Set(kAlpha, "CmsDirectory", "C:\\A\\CMS");
  ProjectSettings loaded;
  loaded.state.name = "Alpha";
  ASSERT_TRUE(LoadProjectData(context, loaded));
  // A put keeps the working file and the login comes from the system until the user says otherwise.
  EXPECT_EQ(loaded.data.putOptions, 4);
  EXPECT_EQ(loaded.data.getOptions, 0);
  EXPECT_EQ(loaded.data.fileOptions, 0);
  EXPECT_EQ(loaded.data.lockOptions, 1);
  EXPECT_EQ(loaded.data.usersOptions, 1);
}

TEST_F(SettingsTest, ReleaseWithMissingPartEndsTheReleases) {
  ProjectSettings p = SampleProject();
  ASSERT_EQ(SaveProjectData(context, p, kProjectFilesAndUsers | kProjectReleases), 2);
  store.DeleteValue(kAlpha, "Release1Description2");
  ProjectSettings loaded;
  loaded.state.name = "Alpha";
  ASSERT_TRUE(LoadProjectData(context, loaded));
  EXPECT_TRUE(loaded.data.releases.empty());
}

TEST_F(SettingsTest, SwitchOffWritesNoProjectValues) {
  context.saveSettings = false;
  ProjectSettings p = SampleProject();
  EXPECT_FALSE(SaveProjectState(context, p.state));
  EXPECT_EQ(SaveProjectData(context, p, 3), 0);
  EXPECT_FALSE(SaveUserName(context, p));
  EXPECT_FALSE(store.KeyExists(kAlpha));
}

TEST_F(SettingsTest, UserNameIsUpperCasedAndLoadsTheProjectData) {
  ProjectSettings p = SampleProject();
  ASSERT_TRUE(SaveUserName(context, p));
  ASSERT_EQ(SaveProjectData(context, p, 3), 2);
  EXPECT_EQ(Value(kAlpha, "UserName"), "anna");
  ProjectSettings loaded;
  loaded.state.name = "Alpha";
  ASSERT_TRUE(LoadUserName(context, loaded));
  EXPECT_EQ(loaded.data.userName, "ANNA");
  EXPECT_EQ(loaded.data.users, p.data.users);
}

TEST_F(SettingsTest, DeleteProjectKeyRemovesKeyAndListEntry) {
  ProjectSettings p = SampleProject();
  ASSERT_TRUE(SaveProjectState(context, p.state));
  std::vector<std::string> projects{"Beta", "alpha"};
  EXPECT_TRUE(DeleteProjectKey(context, projects, "Alpha"));
  EXPECT_EQ(projects, std::vector<std::string>{"Beta"});
  EXPECT_FALSE(store.KeyExists(kAlpha));
}

TEST_F(SettingsTest, ProjectNamesThatWouldLeaveTheirKeyAreRefused) {
  ProjectSettings p = SampleProject();
  p.state.name = "..\\..\\Compiler";
  EXPECT_FALSE(SaveProjectState(context, p.state));
  EXPECT_EQ(Value(kCompilerKey, "includepath"), "C:\\OCM\\include");
  EXPECT_FALSE(store.KeyExists(std::string(kRootKey) + "\\..\\..\\Compiler"));
}

}  // namespace
}  // namespace vexal
