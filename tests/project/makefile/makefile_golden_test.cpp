// Makefiles compared byte for byte with the layout make is given.
#include <gtest/gtest.h>

#include "project/makefile/makefile_text.h"

namespace vexal::project {
namespace {

// Builds small projects in memory, turns each into a makefile and compares the whole text, so a
// changed blank, tab or line order fails as surely as a wrong option. Cases() pairs a project and
// its header dependencies with the expected text and notices, and one test runs them all through
// ComposeMakefile. Further tests cover names that make cannot take and how object and variable
// names are derived. A refused project gives a problem and no text, while a notice accompanies a
// makefile that is still written.
const std::string kRoot = "C:\\OCM";

// Gives the settings the cases have in common; a case then overrides what it is about. The files
// get no further data, and their order here is the order of the objects and rules in the makefile.
ProjectRecord Project(const std::string& name, std::int32_t flags, std::vector<std::string> files) {
  ProjectRecord p;
  ProjectState& s = p.stored.state;
  s.name = name;
  s.compilerFlags = flags;
  s.sourcesDir = "C:\\WORK\\" + name;
  // The make folder lies one level below the sources, so relative paths to sources start with one
  // "..\".
  s.makeDir = "C:\\WORK\\" + name + "\\ocm";
  s.includes = "C:\\OCM\\include";
  s.exe = name + ".exe";
  s.hasMakeSettings = true;
  for (auto& f : files) p.stored.data.files.push_back({f, {}});
  return p;
}

struct GoldenCase {
  const char* what;
  ProjectRecord project;
  // One element per project file, in the same order. An empty vector and a missing value both give
  // an empty dependency variable, and the list as a whole may be left empty.
  std::vector<std::optional<std::vector<std::string>>> dependencies;
  std::string expected;
  // Messages about files that were left out of a makefile that is otherwise complete.
  std::vector<std::string> notices;
};

std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> cases;
  {
    // The resource script becomes app.res, listed last among the objects and therefore without a
    // continuation backslash. Its rule calls ocmrc with the sources folder put before the include
    // folders. Headers keep their stored case while source paths are lowered.
    auto p = Project("two", kConsoleApplication | kDebugInfo, {"MAIN.C", "UTIL.C", "APP.RC"});
    cases.push_back({"console program with a resource script", p,
                     {std::vector<std::string>{"C:\\WORK\\TWO\\UTIL.H"}, std::vector<std::string>{}, std::nullopt},
                     "# Vexal Makefile for project two\n"
                     "CFLAGS=-IC:\\OCM\\include  -g2 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tmain.obj \\\n\tutil.obj \\\n\tapp.res\n"
                     "\nLIBS=\n"
                     "\ntwo.exe:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -subsystem console -o two.exe $(OBJS) $(LIBS)\n"
                     "\n# Build MAIN.C\nMAIN_C=\\\n\tC:\\WORK\\TWO\\UTIL.H\\\n\n"
                     "main.obj: $(MAIN_C) c:\\work\\two\\main.c\n\t$(CC) -c $(CFLAGS) c:\\work\\two\\main.c\n"
                     "\n# Build UTIL.C\nUTIL_C=\\\n\n"
                     "util.obj: $(UTIL_C) c:\\work\\two\\util.c\n\t$(CC) -c $(CFLAGS) c:\\work\\two\\util.c\n"
                     "\n# Build APP.res\nAPP_RC=\\\n\n"
                     "app.res:\t$(APP_RC) c:\\work\\two\\app.rc\n"
                     "\tocmrc -IC:\\WORK\\two -IC:\\OCM\\include  c:\\work\\two\\app.rc\n"
                     "\n",
                     {}});
  }
  {
    // The .DEF file adds neither an object nor a rule. As dll.obj is not the last file it keeps
    // its backslash, and the blank line after it ends the list. Linking without debug information
    // adds -s for the linker only; the compiler still gets -g2.
    auto p = Project("lib1", kDll | kDebugInfo | kLinkWithoutDebugInfo, {"DLL.C", "DLL.DEF"});
    p.entryName = "DllMain";
    p.stored.state.exe = "lib1.dll";
    cases.push_back({"DLL with an entry, a .def file last", p, {},
                     "# Vexal Makefile for project lib1\n"
                     "CFLAGS=-IC:\\OCM\\include  -g2 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tdll.obj \\\n"
                     "\nLIBS=\n"
                     "\nlib1.dll:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -s -dll -entry DllMain -o lib1.dll $(OBJS) $(LIBS)\n"
                     "\n# Build DLL.C\nDLL_C=\\\n\n"
                     "dll.obj: $(DLL_C) c:\\work\\lib1\\dll.c\n\t$(CC) -c $(CFLAGS) c:\\work\\lib1\\dll.c\n"
                     "\n",
                     {}});
    // The case above holds its own copy of the project, so changing p here does not affect it.
    // With LibMain the -entry option disappears and everything else stays the same.
    p.entryName = "LibMain";
    cases.push_back({"DLL with the default entry", p, {},
                     "# Vexal Makefile for project lib1\n"
                     "CFLAGS=-IC:\\OCM\\include  -g2 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tdll.obj \\\n"
                     "\nLIBS=\n"
                     "\nlib1.dll:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -s -dll -o lib1.dll $(OBJS) $(LIBS)\n"
                     "\n# Build DLL.C\nDLL_C=\\\n\n"
                     "dll.obj: $(DLL_C) c:\\work\\lib1\\dll.c\n\t$(CC) -c $(CFLAGS) c:\\work\\lib1\\dll.c\n"
                     "\n",
                     {}});
  }
  {
    // The library flag wins over kDll: ocmlib builds the target and no -dll appears. The stack
    // trace flags turn -g2 into a single -g4 instead of adding a second option.
    auto p = Project("st", kStaticLibrary | kDebugInfo | kStackTrace | kStackTraceLines | kDll, {"A.C"});
    // The target is still st.lib, because a static library has its extension replaced.
    p.stored.state.exe = "st.exe";
    cases.push_back({"static library named with .lib, -g4 alone", p, {},
                     "# Vexal Makefile for project st\n"
                     "CFLAGS=-IC:\\OCM\\include  -g4 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\ta.obj\n"
                     "\nLIBS=\n"
                     "\nst.lib:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlib /OUT:st.lib $(OBJS)\n"
                     "\n# Build A.C\nA_C=\\\n\n"
                     "a.obj: $(A_C) c:\\work\\st\\a.c\n\t$(CC) -c $(CFLAGS) c:\\work\\st\\a.c\n"
                     "\n",
                     {}});
  }
  {
    // W.RES already supplies the resources, so X.RC is skipped with a notice and gets no rule. It
    // still counts as a following file, which leaves the backslash after w.res. Without kDebugInfo
    // no -g option is written, but the blanks around its place remain.
    auto p = Project("win", kWindowsApplication | kOptimize | kAllWarnings | kMapFile, {"W.C", "D:\\RES\\W.RES", "X.RC"});
    // Semicolons separate the folders here and the names in defines, and each part becomes its own
    // -I or -D option. Libraries and linker arguments are passed on as they are.
    p.stored.state.includes = "C:\\OCM\\include;D:\\INC";
    p.stored.state.defines = "DEBUG;LEVEL=2";
    p.stored.state.libraries = "gdi32.lib comdlg32.lib";
    p.stored.state.linkerArgs = "-stack 65536";
    cases.push_back({"Windows program, precompiled resources, include folders, defines, map", p, {},
                     "# Vexal Makefile for project win\n"
                     "CFLAGS=-IC:\\OCM\\include -ID:\\INC -DDEBUG -DLEVEL=2  -O  -A \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tw.obj \\\n\td:\\res\\w.res \\\n"
                     "\nLIBS=gdi32.lib comdlg32.lib\n"
                     "\nwin.exe:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -subsystem windows -map win.map -stack 65536 -o win.exe $(OBJS) $(LIBS)\n"
                     "\n# Build W.C\nW_C=\\\n\n"
                     "w.obj: $(W_C) c:\\work\\win\\w.c\n\t$(CC) -c $(CFLAGS) c:\\work\\win\\w.c\n"
                     "\n",
                     {"You have already defined resources for this project.\nX.RC will be ignored"}});
  }
  {
    auto p = Project("gen", kConsoleApplication | kDebugInfo, {"GRAM.Y", "GRAM.C"});
    // The processor's own rule follows the link rule, with its command and file names in lower
    // case. GRAM.Y yields no object; the generated GRAM.C is compiled like any other source, so
    // make runs the processor first only through the gram.c rule.
    p.stored.state.fileProcessors = {{"GRAM.Y", "BISON -o GRAM.C GRAM.Y", "GRAM.C"}};
    cases.push_back({"a file processor", p, {},
                     "# Vexal Makefile for project gen\n"
                     "CFLAGS=-IC:\\OCM\\include  -g2 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tgram.obj\n"
                     "\nLIBS=\n"
                     "\ngen.exe:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -subsystem console -o gen.exe $(OBJS) $(LIBS)\n"
                     "gram.c:\tgram.y\n\tbison -o gram.c gram.y\n"
                     "\n# Build GRAM.C\nGRAM_C=\\\n\n"
                     "gram.obj: $(GRAM_C) c:\\work\\gen\\gram.c\n\t$(CC) -c $(CFLAGS) c:\\work\\gen\\gram.c\n"
                     "\n",
                     {}});
  }
  {
    auto p = Project("sp", kConsoleApplication | kDebugInfo, {"MAIN.C", "APP.RC"});
    // Rule lines and recipes need different forms of the same path. As a prerequisite the source
    // is "..\main.c", relative to the make folder, so the blank and the ampersand vanish. In the
    // recipe it is the full path in quotes.
    p.stored.state.sourcesDir = "C:\\MY WORK & CO\\SP";
    p.stored.state.makeDir = "C:\\MY WORK & CO\\SP\\ocm";
    p.stored.state.includes = "C:\\OCM\\include;C:\\MY WORK & CO\\INC";
    // From SP\ocm the header in INC is two levels up, hence "..\..\INC\DEFS.H" in the dependency
    // variable.
    cases.push_back({"a folder with a blank and an ampersand", p,
                     {std::vector<std::string>{"C:\\MY WORK & CO\\INC\\DEFS.H"}, std::vector<std::string>{}},
                     "# Vexal Makefile for project sp\n"
                     "CFLAGS=-IC:\\OCM\\include \"-IC:\\MY WORK & CO\\INC\"  -g2 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tmain.obj \\\n\tapp.res\n"
                     "\nLIBS=\n"
                     "\nsp.exe:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -subsystem console -o sp.exe $(OBJS) $(LIBS)\n"
                     "\n# Build MAIN.C\nMAIN_C=\\\n\t..\\..\\INC\\DEFS.H\\\n\n"
                     "main.obj: $(MAIN_C) ..\\main.c\n\t$(CC) -c $(CFLAGS) \"c:\\my work & co\\sp\\main.c\"\n"
                     "\n# Build APP.res\nAPP_RC=\\\n\n"
                     "app.res:\t$(APP_RC) ..\\app.rc\n"
                     "\tocmrc \"-IC:\\MY WORK & CO\\SP\" -IC:\\OCM\\include \"-IC:\\MY WORK & CO\\INC\"  \"c:\\my work & co\\sp\\app.rc\"\n"
                     "\n",
                     {}});
  }
  {
    // These types get a rule without a dependency variable, and assembly goes through the C
    // compiler. OLD.OBJ is linked as it stands, in its own case and without a rule.
    auto p = Project("ft", kConsoleApplication | kDebugInfo, {"CALC.F", "START.ASM", "OLD.OBJ"});
    // Two bits are set and give two options, -u and -g. The FFLAGS line is written for this
    // project with a Fortran source and is absent from the other expected texts.
    p.stored.state.fortranFlags = 1 | 64;
    p.stored.state.libraries = "libf77.lib";
    cases.push_back({"Fortran, assembly and an object", p, {},
                     "# Vexal Makefile for project ft\n"
                     "CFLAGS=-IC:\\OCM\\include  -g2 \n"
                     "CC=C:\\OCM\\bin\\ocm.exe\n"
                     "OBJS=\\\n\tcalc.obj \\\n\tstart.obj \\\n\tOLD.OBJ\n"
                     "\nFFLAGS= -u -g\n"
                     "\nLIBS=libf77.lib\n"
                     "\nft.exe:\t$(OBJS) Makefile\n"
                     "\tC:\\OCM\\bin\\ocmlnk  -subsystem console -o ft.exe $(OBJS) $(LIBS)\n"
                     "\ncalc.obj: c:\\work\\ft\\calc.f\n\t$(F2C) $(FFLAGS) c:\\work\\ft\\calc.f\n"
                     "\nstart.obj: c:\\work\\ft\\start.asm\n\t$(CC) -c $(CFLAGS) c:\\work\\ft\\start.asm\n"
                     "\n",
                     {}});
  }
  return cases;
}

TEST(MakefileGolden, EachKindOfProjectGivesItsMakefileByteForByte) {
  for (const auto& c : Cases()) {
    // The make folder is passed separately from the project, because relative paths are worked out
    // from it.
    MakefileInputs in{kRoot, c.project.stored.state.makeDir, c.dependencies};
    ComposedMakefile m = ComposeMakefile(c.project, in);
    // Checked first, since a refusal also empties the text and would otherwise show up only as a
    // long mismatch.
    EXPECT_EQ(m.problem, "") << c.what;
    EXPECT_EQ(m.text, c.expected) << c.what;
    EXPECT_EQ(m.notices, c.notices) << c.what;
  }
}

TEST(MakefileGolden, HostileNamesAreRefusedWithTheNameInTheMessage) {
  // The last name differs from the "sp" case: a blank in a folder can be avoided by a relative
  // path, but one in the file name itself stays and is refused.
  const char* hostile[] = {"A;DEL.C", "B%PATH%.C", "C$(X).C", "D(1).C", "E\nF.C", "G H.C"};
  for (const char* name : hostile) {
    auto p = Project("h", kConsoleApplication, {name});
    ComposedMakefile m = ComposeMakefile(p, {kRoot, p.stored.state.makeDir, {}});
    EXPECT_EQ(m.text, "") << name;
    // The name must appear as it was entered, even with a line break in it, so that the user can
    // find the file.
    EXPECT_NE(m.problem.find(name), std::string::npos) << name << ": " << m.problem;
  }
  auto p = Project("h", kConsoleApplication, {"MAIN.C"});
  // Quotes do not protect a line break, which would end the CFLAGS line in the middle.
  p.stored.state.defines = "X=\"a\nb\"";
  EXPECT_NE(ComposeMakefile(p, {kRoot, p.stored.state.makeDir, {}}).problem, "");
  p.stored.state.defines = "NAME=a#b$c";
  auto m = ComposeMakefile(p, {kRoot, p.stored.state.makeDir, {}});
  // Defines go into an assignment, so "#" gets a backslash and "$" is doubled: NAME=a#b$c becomes
  // -DNAME=a\#b$$c.
  EXPECT_NE(m.text.find("-DNAME=a\\#b$$c "), std::string::npos) << m.text;
}

TEST(MakefileNames, TheTypeIsTheLastComponentsExtension) {
  // The dot in the folder V1.2 must not be taken for the start of an extension, and PARSE.TAB.C
  // must lose only its last one.
  auto p = Project("t", kConsoleApplication, {"C:\\V1.2\\MAIN.C", "PARSE.TAB.C"});
  ComposedMakefile m = ComposeMakefile(p, {kRoot, p.stored.state.makeDir, {}});
  EXPECT_EQ(m.problem, "");
  EXPECT_NE(m.text.find("\tmain.obj \\\n\tparse.tab.obj\n"), std::string::npos) << m.text;
  // A variable name cannot keep the dots of the file name, so each becomes an underscore.
  EXPECT_NE(m.text.find("PARSE_TAB_C=\\\n"), std::string::npos);
}

}  // namespace
}  // namespace vexal::project
