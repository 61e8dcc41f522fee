// The definition search of a document finds parameters, locals and globals through the
// declaration analysis, in that order.
#include "analysis/declarations/definition_sources.h"

#include <gtest/gtest.h>

#include "analysis/scanner/document_scanner.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::analysis {
namespace {

// Runs the whole path from file to result. The files are stored before reading, the hooks are
// installed before the document is loaded, and the scan comes before Functions() is asked for the
// list that DeclarationSources needs.
TEST(DefinitionSources, ParametersLocalsThenGlobals) {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor(fs, prompt, clock);
  LanguageList languages;
  DocumentScanner scanner(languages);
  scanner.InstallHooks(editor);
  // Known only through the include in a.c, so finding it shows that includes are followed.
  fs.Put("/src/defs.h", "extern long shared_total;\n");
  fs.Put("/src/a.c",
         "#include \"defs.h\"\nint counter;\n\nint add(int left, int right)\n{\n  int sum = left + right;\n"
         "  counter = sum + shared_total;\n  return sum;\n}\n");
  Document* doc = editor.FindDocument("/src/a.c", true);
  editor.MakeViewCurrent(editor.NewView(*doc));
  ASSERT_TRUE(editor.ReadFile(*doc, "/src/a.c"));
  ASSERT_TRUE(scanner.Scan(*doc));

  IncludeOptions includes;
  // Only includes in quotes are followed, and they are read from the files in memory.
  includes.flags = kFollowQuotedIncludes;
  includes.files = &fs;
  DocumentScanner::DefinitionContext context;
  context.includes = includes;
  context.files = &fs;
  // The dot on line 7: "  counter = sum + shared_total;"
  context.declarations = DeclarationSources(*doc, scanner.Functions(*doc), 6, IncludeReaderFor(includes, doc->name()));
  struct Case {
    std::uint32_t offset;
    const char* what;
    std::int32_t line;
  };
  const Case cases[] = {{14, "Local", 6}, {4, "Global", 2}};
  for (const auto& c : cases) {
    const auto r = scanner.FindDefinitionAt(editor, *doc, 7, c.offset, context);
    EXPECT_EQ(r.kind, DefinitionResult::Found) << c.what << " " << r.text;
    EXPECT_EQ(r.what, c.what);
    EXPECT_EQ(r.place.line, c.line) << c.what;
  }
  // Offset 22 lies within shared_total. The place found is in the header and not in the document
  // searched.
  const auto header = scanner.FindDefinitionAt(editor, *doc, 7, 22, context);
  EXPECT_EQ(header.what, "Global");
  EXPECT_EQ(header.place.file, "/src/defs.h");
  // On line 6 "left" is the parameter, not the first place the word stands.
  context.declarations = DeclarationSources(*doc, scanner.Functions(*doc), 5, IncludeReaderFor(includes, doc->name()));
  const auto arg = scanner.FindDefinitionAt(editor, *doc, 6, 14, context);
  EXPECT_EQ(arg.what, "Argument");
  EXPECT_EQ(arg.place.line, 4);
  EXPECT_EQ(arg.place.text, "int left");
}

}  // namespace
}  // namespace vexal::analysis

namespace vexal::analysis {
namespace {

TEST(DefinitionSources, IncludePathSplitsAtSemicolonsAndCommas) {
  // Empty parts are dropped, so the two semicolons at the end add no entry. The colon of a drive
  // does not split.
  EXPECT_EQ(SplitIncludePath("C:\\ocm\\include;D:\\mine,E:\\more;;"),
            (std::vector<std::string>{"C:\\ocm\\include", "D:\\mine", "E:\\more"}));
  EXPECT_TRUE(SplitIncludePath("").empty());
}

}  // namespace
}  // namespace vexal::analysis
