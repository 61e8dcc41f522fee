// The pages that edit the project's build, and what the next makefile makes of them.
#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "project/config/config_controls.h"
#include "project/config/linker_page.h"
#include "project/config/project_pages.h"
#include "project/config/sheet_pages.h"
#include "project/makefile/makefile_text.h"

namespace vexal::project::config {
namespace {

// Takes the configuration pages through their cycle without opening a dialog: a Show function
// fills a page from a ProjectRecord, the test edits the page, and an Accept function writes it
// back. Console gives each test a fresh console project to work on, and Makefile composes the text
// from the edited record, which proves that a stored setting reaches the build. Where an Accept
// function takes a changed flag, the test sets it to false first and reads it afterwards.
ProjectRecord Console() {
  ProjectRecord p;
  ProjectState& s = p.stored.state;
  s.name = "hello";
  s.hasMakeSettings = true;
  s.makeName = "C:\\OCM\\BIN\\MAKE.EXE";
  s.makeDir = "C:\\WORK\\HELLO";
  s.sourcesDir = "C:\\WORK\\HELLO";
  s.exe = "hello.exe";
  s.includes = "C:\\OCM\\include";
  s.compilerFlags = kConsoleApplication | kDebugInfo;
  p.stored.data.files = {{"MAIN.C", {}}};
  return p;
}

std::string Makefile(const ProjectRecord& p) {
  // The make folder comes from the record, so an edit of that folder is carried into the composed
  // text.
  return ComposeMakefile(p, {"C:\\OCM", p.stored.state.makeDir, {}}).text;
}

TEST(ProjectPage, ShowsTheOpenProjectOrSaysThereIsNone) {
  ProjectRecord p = Console();
  ProjectPage page = ShowProjectPage(&p, "");
  EXPECT_EQ(page.name, "hello");
  EXPECT_EQ(page.kind, "Console application");
  EXPECT_EQ(page.target, "hello.exe");
  p.stored.state.exe.clear();
  // The placeholder exists on the page only; the record's exe stays empty.
  EXPECT_EQ(ShowProjectPage(&p, "").target, "<not defined>");
  ProjectPage none = ShowProjectPage(nullptr, "");
  EXPECT_FALSE(none.haveProject);
  EXPECT_EQ(none.makeCommand, kNoProjectText);
  EXPECT_EQ(none.makeDir, kNoProjectText);
}

TEST(ProjectPage, ChecksTheMakeProgramAndTheFolders) {
  MemoryFileSystem fs;
  ProjectRecord p = Console();
  // MakeDirectory answers with a value that tests false here, and the folder exists afterwards, as
  // the accepted page at the end shows.
  ASSERT_FALSE(fs.MakeDirectory("C:\\WORK\\HELLO"));
  ASSERT_FALSE(fs.MakeDirectory("C:\\WORK\\OUT"));
  fs.Put("C:\\OCM\\BIN\\MAKE.EXE", "");
  ProjectPage page = ShowProjectPage(&p, "");
  page.makeCommand = "C:\\OCM\\BIN\\GMAKE -s";
  PageVerdict v = AcceptProjectPage(page, fs, p);
  // Only the program is looked up: the " -s" behind it is left out of the message.
  EXPECT_EQ(v.message, "File C:\\OCM\\BIN\\GMAKE not found!");
  EXPECT_EQ(v.focus, IDC_PRJ_MAKE_COMMAND);
  // MAKE without an extension is accepted because MAKE.EXE exists; the arguments stay part of the
  // stored command.
  page.makeCommand = "C:\\OCM\\BIN\\MAKE -s";
  page.makeDir = "c:\\work\\missing";
  EXPECT_EQ(AcceptProjectPage(page, fs, p).message, "Directory C:\\WORK\\MISSING doesn't exist");
  page.makeDir = "c:\\work\\out";
  // The make folder on the page is valid by now and only the sources folder fails, so writing
  // fields as they pass their checks would already have changed makeDir.
  page.sourcesDir = "C:\\NOSRC";
  EXPECT_EQ(AcceptProjectPage(page, fs, p).focus, IDC_PRJ_SOURCES_DIR);
  EXPECT_EQ(p.stored.state.makeDir, "C:\\WORK\\HELLO");  // a refused page writes nothing
  page.sourcesDir = "C:\\WORK\\HELLO";
  ASSERT_TRUE(AcceptProjectPage(page, fs, p).accepted());
  EXPECT_EQ(p.stored.state.makeDir, "C:\\WORK\\OUT");
  EXPECT_EQ(p.stored.state.makeName, "C:\\OCM\\BIN\\MAKE -s");
}

TEST(CompilerPage, StructureAlignmentSetsOneBitOrNone) {
  // The blanks around each option matter: " -Zp1 " is not found inside " -Zp16 ", so the
  // neighbouring cases cannot pass for each other.
  struct Case {
    Alignment choice;
    std::int32_t bit;
    const char* option;
  } cases[] = {{Alignment::None, kAlign1, " -Zp1 "},      {Alignment::Two, kAlign2, " -Zp2 "},
               {Alignment::Four, kAlign4, " -Zp4 "},      {Alignment::Eight, kAlign8, " -Zp8 "},
               {Alignment::Sixteen, kAlign16, " -Zp16 "}, {Alignment::Default, 0, nullptr}};
  constexpr std::int32_t kAllAlignments = kAlign1 | kAlign2 | kAlign4 | kAlign8 | kAlign16;
  for (const auto& c : cases) {
    ProjectRecord p = Console();
    // Starts with a bit already set, so a choice other than Four has to clear it and Default has
    // to leave none.
    p.stored.state.compilerFlags |= kAlign4;
    CompilerPage page = ShowCompilerPage(&p, "");
    // The alignment bits exclude one another, so the whole group is cleared before the chosen bit
    // goes in; or-ing alone would leave kAlign4 standing.
    page.options = (page.options & ~kAllAlignments) | AlignmentBit(c.choice);
    bool changed = false;
    AcceptCompilerPage(page, p, changed);
    EXPECT_EQ(p.stored.state.compilerFlags & kAllAlignments, c.bit);
    EXPECT_EQ(AlignmentOf(p.stored.state.compilerFlags), c.choice);
    if (c.option) EXPECT_NE(Makefile(p).find(c.option), std::string::npos) << c.option;
    else EXPECT_EQ(Makefile(p).find("-Zp"), std::string::npos);
  }
}

TEST(CompilerPage, KeepsTheTargetKindAndTheLinkerBits) {
  ProjectRecord p = Console();
  // These two bits belong to the linker page, yet they share compilerFlags with the compiler
  // options.
  p.stored.state.compilerFlags |= kLinkWithoutDebugInfo | kMapFile;
  CompilerPage page = ShowCompilerPage(&p, "");
  page.options |= kOptimize;
  bool changed = false;
  AcceptCompilerPage(page, p, changed);
  EXPECT_TRUE(changed);
  // Compares the whole word, so a lost target kind or a stray extra bit fails as well.
  EXPECT_EQ(p.stored.state.compilerFlags,
            kConsoleApplication | kDebugInfo | kLinkWithoutDebugInfo | kMapFile | kOptimize);
  const std::string m = Makefile(p);
  EXPECT_NE(m.find(" -s"), std::string::npos);
  EXPECT_NE(m.find(" -map "), std::string::npos);
}

TEST(CompilerPage, StackTraceNeedsDebugInfo) {
  // Either stack trace bit pulls in kDebugInfo; an option unrelated to tracing passes through
  // unchanged.
  EXPECT_EQ(WithDebugInfoRule(kStackTrace), kStackTrace | kDebugInfo);
  EXPECT_EQ(WithDebugInfoRule(kStackTraceLines), kStackTraceLines | kDebugInfo);
  EXPECT_EQ(WithDebugInfoRule(kOptimize), kOptimize);
}

TEST(CompilerPage, FoldersDefinitionsAndDiagnosticsFile) {
  ProjectRecord p = Console();
  p.stored.state.includes.clear();
  // The second argument is the include folder shown when the record has none of its own.
  CompilerPage page = ShowCompilerPage(&p, "C:\\OCM\\include");
  EXPECT_EQ(page.includes, "C:\\OCM\\include");
  // With no diagnostics file stored, the page proposes make folder, project name and .err.
  EXPECT_EQ(page.errorFile, "C:\\WORK\\HELLO\\hello.err");
  bool changed = false;
  // The run of blanks between the folders is stored as a single semicolon, and each folder gets
  // its own -I in the makefile.
  page.includes = "C:\\OCM\\include   C:\\MINE";
  page.defines = "DEBUG;LEVEL=2";
  page.errorFile = "c:\\work\\hello\\build.err";
  AcceptCompilerPage(page, p, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(p.stored.state.includes, "C:\\OCM\\include;C:\\MINE");
  EXPECT_EQ(p.stored.state.errorFile, "C:\\WORK\\HELLO\\BUILD.ERR");
  const std::string m = Makefile(p);
  EXPECT_NE(m.find("-IC:\\MINE"), std::string::npos) << m;
  EXPECT_NE(m.find("-DLEVEL=2"), std::string::npos) << m;
  // Shown again and accepted unchanged: no change.
  changed = false;
  // Accepting rewrites separators and letter case, so what is shown must already be in the stored
  // form; otherwise merely opening and closing the page would mark the project as changed.
  AcceptCompilerPage(ShowCompilerPage(&p, ""), p, changed);
  EXPECT_FALSE(changed);
}

TEST(CompilerPage, NoProjectShowsTheNoticeAndWritesNothing) {
  CompilerPage page = ShowCompilerPage(nullptr, "C:\\OCM\\include");
  EXPECT_EQ(page.includes, kNoProjectText);
  ProjectRecord closed;
  bool changed = false;
  // The includes field holds the notice at this point; taken literally, it would be stored as an
  // include folder.
  AcceptCompilerPage(page, closed, changed);
  EXPECT_FALSE(changed);
}

TEST(LinkerPage, OnlyTheLinkerArgumentsChangedMarksTheProject) {
  for (std::string args : {"-stack 200000", ""}) {
    ProjectRecord p = Console();
    // The old value is chosen to differ from the new one in both rounds, so one sets the arguments
    // and the other clears them.
    p.stored.state.linkerArgs = args.empty() ? "-heap 1" : "";
    LinkerPage page = ShowLinkerPage(&p);
    page.arguments = args;
    bool changed = false;
    // Two results are kept apart: the return value follows the target, and changed covers any
    // edit. New arguments raise changed alone.
    EXPECT_FALSE(AcceptLinkerPage(page, p, changed));
    EXPECT_TRUE(changed) << args;
    EXPECT_EQ(p.stored.state.linkerArgs, args);
  }
  ProjectRecord p = Console();
  bool changed = false;
  (void)AcceptLinkerPage(ShowLinkerPage(&p), p, changed);
  // The page shows the target with its folder while the record holds just "hello.exe"; that
  // difference must not count as an edit.
  EXPECT_FALSE(changed);
}

TEST(LinkerPage, TargetGetsTheMakeFolderAndBecomesTheDebuggersProgram) {
  ProjectRecord p = Console();
  LinkerPage page = ShowLinkerPage(&p);
  EXPECT_EQ(page.output, "C:\\WORK\\HELLO\\hello.exe");
  page.output = "greet.exe";
  bool changed = false;
  EXPECT_TRUE(AcceptLinkerPage(page, p, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(p.stored.state.exe, "C:\\WORK\\HELLO\\greet.exe");
  // The debugger's program follows a new target, so it does not keep pointing at the old one.
  EXPECT_EQ(p.stored.state.dbgExeName, "C:\\WORK\\HELLO\\greet.exe");
  // An empty field keeps the old name; the same name in another case is no change.
  page.output = "";
  changed = false;
  EXPECT_FALSE(AcceptLinkerPage(page, p, changed));
  page.output = "c:\\work\\hello\\GREET.EXE";
  EXPECT_FALSE(AcceptLinkerPage(page, p, changed));
  EXPECT_FALSE(changed);
  // After the empty entry and the one in other letters, the makefile still has the spelling first
  // accepted.
  EXPECT_NE(Makefile(p).find("greet.exe"), std::string::npos);
  page.output = std::string(500, 'x');
  (void)AcceptLinkerPage(page, p, changed);
  // An overlong entry is cut to the limit, not refused.
  EXPECT_EQ(p.stored.state.exe.size(), kMaxTargetLength);
}

TEST(LinkerPage, KindButtonsSetTheirBit) {
  // Masks out the other options. A static library accepted from the page carries the console bit
  // as well, so its expected value has two bits of this group.
  constexpr std::int32_t kKinds = kWindowsApplication | kConsoleApplication | kDll | kStaticLibrary;
  struct Case {
    TargetKind kind;
    std::int32_t bits;
  } cases[] = {{TargetKind::Windows, kWindowsApplication},
               {TargetKind::Console, kConsoleApplication},
               {TargetKind::Dll, kDll},
               {TargetKind::StaticLibrary, kStaticLibrary | kConsoleApplication}};
  for (const auto& c : cases) {
    ProjectRecord p = Console();
    // Set in advance to show that accepting a static library clears it, while the other kinds keep
    // it.
    p.stored.state.compilerFlags |= kLinkWithoutDebugInfo;
    LinkerPage page = ShowLinkerPage(&p);
    page.kind = c.kind;
    bool changed = false;
    (void)AcceptLinkerPage(page, p, changed);
    EXPECT_EQ(p.stored.state.compilerFlags & kKinds, c.bits);
    // With both the library and the console bit set, kind() must still answer StaticLibrary, so
    // the library bit takes precedence.
    EXPECT_EQ(p.kind(), c.kind);
    // A static library does without the debug-information bit.
    EXPECT_EQ((p.stored.state.compilerFlags & kLinkWithoutDebugInfo) != 0, c.kind != TargetKind::StaticLibrary);
  }
}

TEST(LinkerPage, ConsoleLibraryLosesTheConsoleBitAndIsCalledLibrarian) {
  ProjectRecord p = Console();
  p.stored.state.compilerFlags |= kStaticLibrary;
  EXPECT_STREQ(LinkerPageCaption(&p), "Librarian");
  // Showing the page is not read-only here: it removes the console bit from the record itself.
  LinkerPage page = ShowLinkerPage(&p);
  EXPECT_FALSE(p.stored.state.compilerFlags & kConsoleApplication);
  EXPECT_FALSE(page.linkControlsEnabled());
  EXPECT_FALSE(page.entryEnabled());
  // Without a project the caption falls back to the ordinary one.
  EXPECT_STREQ(LinkerPageCaption(nullptr), "Linker");
}

TEST(LinkerPage, DllEntryAndExtension) {
  ProjectRecord p = Console();
  LinkerPage page = ShowLinkerPage(&p);
  // The enabled state is worked out from kind on each call, so changing the field is enough.
  page.kind = TargetKind::Dll;
  EXPECT_TRUE(page.entryEnabled());
  EXPECT_EQ(page.entry, "LibMain");
  page.entry = "DllMain";
  bool changed = false;
  EXPECT_TRUE(AcceptLinkerPage(page, p, changed));
  // The new kind replaces the extension, so hello.exe becomes hello.dll, and that counts as a
  // changed target.
  EXPECT_EQ(p.stored.state.exe, "C:\\WORK\\HELLO\\hello.dll");
  EXPECT_EQ(p.entryName, "DllMain");
  EXPECT_NE(Makefile(p).find(" -entry DllMain"), std::string::npos);
  page = ShowLinkerPage(&p);
  // An empty entry falls back to LibMain. As that is the default, the makefile then carries no
  // -entry option.
  page.entry = "";
  (void)AcceptLinkerPage(page, p, changed);
  EXPECT_EQ(p.entryName, "LibMain");
  EXPECT_EQ(Makefile(p).find(" -entry"), std::string::npos);
}

TEST(LinkerPage, LinkerBitsSurviveTheWholeSheet) {
  // The sheet accepts the compiler page after the linker page: the bits set on one stay.
  ProjectRecord p = Console();
  LinkerPage linker = ShowLinkerPage(&p);
  // Both pages are filled before either is accepted, so this one holds options from before the
  // linker bits were set.
  CompilerPage compiler = ShowCompilerPage(&p, "");
  linker.noDebugInfo = true;
  linker.mapFile = true;
  bool changed = false;
  (void)AcceptLinkerPage(linker, p, changed);
  // The earlier copy must not overwrite the linker's bits: accepting takes them from the record
  // and only the compiler's own from the page.
  AcceptCompilerPage(compiler, p, changed);
  EXPECT_TRUE(p.stored.state.compilerFlags & kLinkWithoutDebugInfo);
  EXPECT_TRUE(p.stored.state.compilerFlags & kMapFile);
  EXPECT_NE(Makefile(p).find(" -map "), std::string::npos);
}

TEST(LinkerPage, LibrariesLoseTheirSeparators) {
  ProjectRecord p = Console();
  LinkerPage page = ShowLinkerPage(&p);
  // Commas and semicolons both turn into single blanks, the form in which the LIBS line of the
  // makefile lists them.
  page.libraries = "user32.lib,gdi32.lib;comctl32.lib";
  bool changed = false;
  (void)AcceptLinkerPage(page, p, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(p.stored.state.libraries, "user32.lib gdi32.lib comctl32.lib");
  EXPECT_NE(Makefile(p).find("LIBS=user32.lib gdi32.lib comctl32.lib"), std::string::npos);
}

TEST(DebuggerPage, WritesTheSettingsAndTheProjectsCopies) {
  ProjectRecord p = Console();
  DebuggerState state{"-v", "C:\\", "", 0};
  DebuggerPage page = ShowDebuggerPage(state, &p);
  // The name is shown as stored, without the make folder that the linker page puts in front.
  EXPECT_EQ(page.executable, "hello.exe");
  page.arguments = "one two";
  page.directory = "C:\\WORK";
  page.trapAll = true;
  // Arguments and folder also go into the project, so they are kept with it; the exception choice
  // becomes a bit in state.flags.
  AcceptDebuggerPage(page, state, &p);
  EXPECT_EQ(state.flags, kDebuggerTrapAllExceptions);
  EXPECT_EQ(p.stored.state.debuggerArguments, "one two");
  EXPECT_EQ(p.stored.state.dbgDir, "C:\\WORK");
  page.trapAll = false;
  // A null project is allowed: the debugger state is still updated, here with the flag cleared
  // again.
  AcceptDebuggerPage(page, state, nullptr);
  EXPECT_EQ(state.flags, 0);
}

TEST(Sheet, PagesInOrderWithTheirConditions) {
  // Joining the captions with a bar checks presence and order in a single comparison.
  auto captions = [](const std::vector<SheetPage>& pages) {
    std::string all;
    for (const auto& p : pages) all += p.caption + "|";
    return all;
  };
  EXPECT_EQ(captions(ConfigurationPages(nullptr, {})),
            "General|Project|Help|Compiler|Macros|Debugger|Linker|Language|Workspace|Utilities|");
  ProjectRecord p = Console();
  // The C flag adds no page, while Fortran adds one at the end. The first of the two conditions
  // passed below brings Versions, the second Resource files.
  p.stored.state.projectFlags = kProjectC | kProjectFortran;
  EXPECT_EQ(captions(ConfigurationPages(&p, {true, false})),
            "General|Project|Help|Versions|Compiler|Macros|Debugger|Linker|Language|Workspace|Utilities|Fortran|");
  p.stored.state.projectFlags = kProjectEiffel;
  // The linker page keeps its place and takes the caption Librarian for a static library.
  p.stored.state.compilerFlags = kStaticLibrary;
  EXPECT_EQ(captions(ConfigurationPages(&p, {false, true})),
            "General|Project|Help|Compiler|Macros|Debugger|Librarian|Language|Workspace|Resource files|Utilities|Small eiffel|");
  EXPECT_EQ(captions(WizardPages()), "Compiler settings|Linker settings|Debugger settings|");
}

TEST(Sheet, PagesShowTheProjectOpenNowNotAnEarlierOne) {
  // The first project is shown before the second; any value a page kept between calls would then
  // appear in place of the second project's.
  ProjectRecord first = Console();
  ProjectRecord second = Console();
  second.stored.state.name = "other";
  second.stored.state.makeDir = "D:\\OTHER";
  second.stored.state.defines = "TWO";
  second.stored.state.linkerArgs = "-heap 9";
  (void)ShowCompilerPage(&first, "");
  (void)ShowLinkerPage(&first);
  EXPECT_EQ(ShowProjectPage(&second, "").makeDir, "D:\\OTHER");
  EXPECT_EQ(ShowCompilerPage(&second, "").defines, "TWO");
  // Both derived paths have to follow the second record: its name and folder give other.err, and
  // its folder is put before the unchanged hello.exe.
  EXPECT_EQ(ShowCompilerPage(&second, "").errorFile, "D:\\OTHER\\other.err");
  EXPECT_EQ(ShowLinkerPage(&second).arguments, "-heap 9");
  EXPECT_EQ(ShowLinkerPage(&second).output, "D:\\OTHER\\hello.exe");
}

TEST(Sheet, AfterClosing) {
  // The first two calls differ only in their first argument, which alone decides whether the
  // settings are saved here. The makefile question follows the third argument, even when the first
  // is false.
  EXPECT_TRUE(AfterConfigurationCloses(true, true, false).saveSettings);
  EXPECT_FALSE(AfterConfigurationCloses(false, true, false).saveSettings);
  EXPECT_TRUE(AfterConfigurationCloses(false, false, true).askRebuildMakefile);
  EXPECT_FALSE(AfterConfigurationCloses(true, true, false).askRebuildMakefile);
}

}  // namespace
}  // namespace vexal::project::config
