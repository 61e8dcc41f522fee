// The drivers' command lines: what the makefile writer and the build runner pass.
#include <gtest/gtest.h>

#include "toolchain/core/link_options.h"
#include "toolchain/core/ocm_options.h"

using namespace vexal::toolchain;

// Passes argument lists to the compiler, linker and librarian parsers and checks the option
// structures that come back. Each parser returns an error text beside its options, so the tests of
// good lines first require an empty error before looking at the fields. The refusal tests compare
// the exact messages, including the option that is named in them.
TEST(OcmArguments, TheMakefileCompileLine) {
  OcmParse p = ParseOcmArguments({"-c", "-Ic:\\ocm\\include", "-Iinc", "-DDEBUG", "-DLEVEL=3", "-O", "-x",
                                  "-g4", "-S", "-A", "-Zp4", "-z", "-p6", "c:\\src\\main.c"});
  ASSERT_EQ(p.error, "");
  const OcmOptions& o = p.options;
  EXPECT_TRUE(o.compileOnly);
  EXPECT_EQ(o.includes, (std::vector<std::string>{"c:\\ocm\\include", "inc"}));
  ASSERT_EQ(o.defines.size(), 2u);
  // A define without '=' keeps an empty value; the parser does not put a 1 there.
  EXPECT_EQ(o.defines[0], (std::pair<std::string, std::string>{"DEBUG", ""}));
  EXPECT_EQ(o.defines[1], (std::pair<std::string, std::string>{"LEVEL", "3"}));
  EXPECT_EQ(o.debugLevel, 4);
  EXPECT_EQ(o.packing, 4);
  EXPECT_TRUE(o.optimize && o.browseInfo && o.assemblyListing && o.allWarnings && o.intermediate && o.pentiumPro);
  EXPECT_EQ(o.sources, (std::vector<std::string>{"c:\\src\\main.c"}));
}

TEST(OcmArguments, TheDependencyRun) {
  // A dependency run needs no -c, and the file name is joined to -Fo and kept as written, with its
  // '$'.
  OcmParse p = ParseOcmArguments({"-M", "-Fo$x8856455.723", "-Ic:\\inc", "c:\\src\\a.c"});
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.dependencies);
  EXPECT_EQ(p.options.dependencyFile, "$x8856455.723");
  EXPECT_EQ(p.options.includes, (std::vector<std::string>{"c:\\inc"}));
}

TEST(OcmArguments, Refusals) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"-c"}, "no source file given"},
      {{"-q", "a.c"}, "unknown option -q"},
      {{"-Zp3", "a.c"}, "structure alignment must be 1, 2, 4, 8 or 16: -Zp3"},
      {{"-M", "a.c"}, "option -M needs -Fo<file>"},
      {{"a.c", "-I"}, "option -I needs a value"},
      {{"-D=1", "a.c"}, "option -D needs a name"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOcmArguments(c.args).error, c.error) << c.args[0];
}

TEST(OcmArguments, ObjectNames) {
  EXPECT_EQ(ObjectNameFor("C:\\SRC\\Main.C"), "main.obj");
  // Only the last extension is replaced, so x.y.c keeps its inner dot.
  EXPECT_EQ(ObjectNameFor("dir/x.y.c"), "x.y.obj");
  EXPECT_EQ(ObjectNameFor("noext"), "noext.obj");
  // The dot belongs to the directory and must not be taken for an extension.
  EXPECT_EQ(ObjectNameFor("a.b\\file"), "file.obj");
}

TEST(LinkArguments, TheMakefileLinkLine) {
  // Unlike the compiler's -I and -D above, these options take their value from the next argument.
  // The remaining names are sorted by extension: .obj to objects, .res to resources, .lib and .a
  // to libraries.
  LinkParse p = ParseLinkArguments({"-s", "-dll", "-entry", "DllMain", "-subsystem", "windows", "-map",
                                    "prog.map", "-o", "prog.dll", "main.obj", "app.res", "user32.lib", "x.a"});
  ASSERT_EQ(p.error, "");
  const LinkOptions& o = p.options;
  EXPECT_TRUE(o.strip);
  EXPECT_TRUE(o.dll);
  EXPECT_EQ(o.entry, "DllMain");
  EXPECT_EQ(o.subsystem, Subsystem::Windows);
  EXPECT_EQ(o.mapFile, "prog.map");
  EXPECT_EQ(o.output, "prog.dll");
  EXPECT_EQ(o.objects, (std::vector<std::string>{"main.obj"}));
  EXPECT_EQ(o.resources, (std::vector<std::string>{"app.res"}));
  EXPECT_EQ(o.libraries, (std::vector<std::string>{"user32.lib", "x.a"}));
}

TEST(LinkArguments, Refusals) {
  EXPECT_EQ(ParseLinkArguments({"a.obj"}).error, "no output file given (-o)");
  EXPECT_EQ(ParseLinkArguments({"-o", "a.exe"}).error, "no object file given");
  EXPECT_EQ(ParseLinkArguments({"-subsystem", "posix", "-o", "a.exe", "a.obj"}).error,
            "unknown subsystem posix (console or windows)");
  // A trailing -o is reported as lacking its value, not as a missing output file.
  EXPECT_EQ(ParseLinkArguments({"-o"}).error, "option -o needs a value");
}

TEST(LibArguments, OutAndObjects) {
  LibParse p = ParseLibArguments({"/OUT:T.lib", "a.obj", "b.obj"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.output, "T.lib");
  EXPECT_EQ(p.options.objects.size(), 2u);
  EXPECT_EQ(ParseLibArguments({"a.obj"}).error, "no library named (/OUT:<file>)");
  // Getting as far as the object check shows that the lower-case /out: was accepted as the library
  // name.
  EXPECT_EQ(ParseLibArguments({"/out:t.lib"}).error, "no object file given");
}
