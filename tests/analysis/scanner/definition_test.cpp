// "Search definition" for C: the identifier at the cursor and the order of the sources.
#include <gtest/gtest.h>

#include "analysis/scanner/definition_search.h"
#include "analysis/scanner/function_list.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"

namespace vexal::analysis {
namespace {

// Asks for the definition of whatever stands at a cursor position in this small C text and checks
// which source answers, at which place and with which message. The fixture scans the text for
// structures and sets up the sources as callbacks, and FindDefinition consults them through At.
// Tests add or remove callbacks as they go, so later expectations in a test depend on the lines
// before them. The last test covers the function list: head text, order and selection. The numbers
// at the right count lines from 1, as At does.
const char kText[] =
    "#include \"defs.h\"\n"                  // 1
    "struct pt { int x; };\n"                // 2
    "int total;\n"                           // 3
    "int f(int a) {\n"                       // 4
    "  switch (a) {\n"                       // 5
    "  case 1: total = g(2); break;\n"       // 6
    "  case 2: { switch (a) { case 9: ; } }\n"  // 7
    "  default: p->x = 42;\n"                // 8
    "  }\n"                                  // 9
    "  return alone(a);\n"                   // 10
    "}\n";                                   // 11

// The callbacks hold this and pointers to src, so they are good only as long as the fixture lives.
// Each test gets a fresh fixture, and a source changed in one does not reach the next.
class Definition : public ::testing::Test {
 protected:
  Definition() : src(kText) {
    index.Scan(src, &src, "T.C", {});
    sources.currentDocument = &src;
    sources.structure = [this](std::string_view n) { return index.Find(n); };
    // Stands in for a real lookup by giving the first place in the code where the name occurs,
    // whether or not that is a definition.
    sources.firstDefinition = [this](std::string_view n) -> std::optional<DefinitionPlace> {
      auto line = FirstCodeOccurrence(src, n);
      if (!line) return std::nullopt;
      return DefinitionPlace{"T.C", &src, *line, {}};
    };
  }
  // Takes the line as numbered beside kText and subtracts 1, because positions count from 0. The
  // offset already does.
  DefinitionResult At(std::int32_t line, std::int32_t offset) { return FindDefinition(src, {line - 1, offset}, sources); }

  TextLines src;
  StructureIndex index;
  DefinitionSources sources;
};

TEST_F(Definition, IdentifierAtTheCursor) {
  EXPECT_EQ(At(1, 3).kind, DefinitionResult::OpenInclude);
  EXPECT_EQ(At(1, 3).text, "defs.h");
  // Offset 18 is the "4" of 42, and a number is refused with its own message rather than searched
  // for.
  EXPECT_EQ(At(8, 18).text, "'42' is not an identifier");
  EXPECT_EQ(At(11, 0).text, "Place the cursor at the symbol you want to search");
  auto r = At(3, 6);  // "total", found as the first place it stands
  EXPECT_EQ(r.kind, DefinitionResult::Found);
  EXPECT_EQ(r.place.line, 3);
  EXPECT_EQ(At(3, 9).place.line, 3);  // just past the word still names it
}

TEST_F(Definition, SourcesInOrder) {
  auto r = At(2, 8);  // "pt": the structure comes first
  EXPECT_EQ(r.what, "Structure");
  EXPECT_EQ(r.place.line, 2);
  // Answers for "a" alone, so the lookups further down pass it by. It stays set for the rest of
  // the test, like the sources added after it.
  sources.parameter = [](std::string_view n) -> std::optional<DefinitionPlace> {
    if (n != "a") return std::nullopt;
    return DefinitionPlace{"T.C", nullptr, 4, "int a"};
  };
  EXPECT_EQ(At(5, 10).what, "Argument");
  sources.function = [](std::string_view n) -> std::optional<DefinitionPlace> {
    if (n != "g") return std::nullopt;
    return DefinitionPlace{"OTHER.C", nullptr, 7, "int g(int)"};
  };
  // Offset 19 is the parenthesis just past "g", which still names the word before it.
  r = At(6, 19);  // "g(": a function
  EXPECT_EQ(r.what, "Function");
  EXPECT_EQ(r.place.file, "OTHER.C");
  sources.browse = [](std::string_view n) -> std::optional<BrowseHit> {
    if (n != "helper") return std::nullopt;
    return BrowseHit{"helper", 12, "LIB.C", "int helper;"};
  };
  // "helper" does not occur in kText and the sources set so far turn it down, which leaves the
  // browse data to answer.
  TextLines other("  x = helper;\n");
  r = FindDefinition(other, {0, 7}, sources);
  EXPECT_EQ(r.what, "Browse");
  EXPECT_EQ(r.place.file, "LIB.C");
  EXPECT_EQ(r.place.line, 12);
}

TEST_F(Definition, CallWhoseOnlyDefinitionIsTheCursorLine) {
  // The first occurrence of "alone" is the call under the cursor itself, and leading the user back
  // there would be no answer.
  auto r = At(10, 10);  // "alone(" is nowhere else
  EXPECT_EQ(r.kind, DefinitionResult::ErrorBox);
  EXPECT_EQ(r.text, "'alone': not found");
  // With the source gone altogether the message is a different one from that of a source that
  // found nothing useful.
  sources.firstDefinition = nullptr;
  EXPECT_EQ(At(10, 10).text, "Can't find the definition of 'alone'");
}

TEST_F(Definition, MembersAndSwitches) {
  auto r = At(8, 14);  // "x" after "->"
  EXPECT_EQ(r.what, "");
  EXPECT_EQ(r.text, "Can't find the definition of 'x'");
  r = At(5, 3);  // "switch ("
  EXPECT_EQ(r.kind, DefinitionResult::CaseLabels);
  EXPECT_EQ(r.lines, (std::vector<std::int32_t>{6, 7, 8}));
  r = At(8, 3);  // "default" of the outer switch
  EXPECT_EQ(r.kind, DefinitionResult::Switch);
  EXPECT_EQ(r.lines, (std::vector<std::int32_t>{5}));
  r = At(7, 26);  // "case 9" of the inner switch
  EXPECT_EQ(r.kind, DefinitionResult::Switch);
  EXPECT_EQ(r.lines, (std::vector<std::int32_t>{7}));
}

TEST(FunctionList, HeadTextAndOrder) {
  TextLines src("static int\n   zeta(int a,\n        int b)\n{\n}\nint alpha(void) {}\n");
  auto index = FindCFunctions(src).functions;
  ASSERT_EQ(index.size(), 2u);
  // The head spans two lines with deep indents, and each line break with its blanks becomes a
  // single space.
  EXPECT_EQ(FunctionHeadText(src, index[0]), "static int zeta(int a, int b)");
  // False keeps the order of the source, true sorts by name. The result holds positions in the
  // index, which itself stays as it is.
  EXPECT_EQ(FunctionListOrder(index, false), (std::vector<int>{0, 1}));
  EXPECT_EQ(FunctionListOrder(index, true), (std::vector<int>{1, 0}));
  TextLines longHead("int f(" + std::string(300, 'a') + "\n)\n{}\n");
  auto one = FindCFunctions(longHead).functions;
  ASSERT_EQ(one.size(), 1u);
  // The head is more than 300 characters long and is cut at 200.
  EXPECT_EQ(FunctionHeadText(longHead, one[0]).size(), 200u);

  FunctionList list = BuildFunctionList(index, "C:\\SRC\\MAIN.C", 5, true);
  EXPECT_EQ(list.title, "c:\\src\\main.c");
  EXPECT_EQ(list.countText, "2 functions");
  EXPECT_EQ(list.names, (std::vector<std::string>{"alpha", "zeta"}));
  // The cursor line counts from 0, so 5 is the sixth line. The selection is a position in the
  // sorted names, not in the index.
  EXPECT_EQ(list.selected, 0);  // alpha holds the cursor's line
  EXPECT_EQ(BuildFunctionList(index, "X", 3, true).selected, 1);  // zeta
  EXPECT_EQ(BuildFunctionList(index, "X", 100, false).selected, 0);  // none: the first
  // An empty list has no first entry to fall back on, hence -1.
  EXPECT_EQ(BuildFunctionList({}, "X", 0, false).selected, -1);
}

}  // namespace
}  // namespace vexal::analysis
