// A definition asked for by another process: found through the function index, or added.
#include "shell/commands/definition_request.h"

#include <gtest/gtest.h>

#include "analysis/scanner/document_scanner.h"
#include "editor/text/text_fixture.h"
#include "shell/core/shared_text.h"

namespace vexal {
namespace {

// Asks for a function by its prototype text and checks where the dot lands or what is added to the
// document. Request parses the text, and GoToOrAddDefinition then works on the open document
// through the scanner, whose hooks are installed before a test opens anything.
class DefinitionRequestTest : public testing::TextFixture {
 protected:
  DefinitionRequestTest() : scanner(languages) { scanner.InstallHooks(editor); }
  PrototypeRequest Request(const std::string& text) {
    PrototypeRequest r;
    EXPECT_TRUE(ParsePrototype(text, r)) << text;
    return r;
  }
  // Stands before scanner because members are built in this order and the scanner is built from
  // the list.
  LanguageList languages;
  analysis::DocumentScanner scanner;
};

constexpr char kSource[] =
    "int Foo (char *s);\n"           // a prototype is no definition
    "/* Foo ( in a comment */\n"
    "static int\n"
    "Foo (char *s)\n"
    "{\n"
    "  return Bar (s);\n"            // a call is no definition either
    "}\n";

TEST_F(DefinitionRequestTest, TheIndexFindsTheDefinitionAndNotItsPrototypeOrCalls) {
  Open("C:\\work\\a.c", kSource);
  EXPECT_EQ(GoToOrAddDefinition(editor, scanner, Request("int Foo (char *s);")), DefinitionRequestResult::Found);
  EXPECT_EQ(DotPos(), (testing::Pos{4, 0}));
  EXPECT_FALSE(editor.document().flags & kDocModified);
}

TEST_F(DefinitionRequestTest, AFunctionNotThereIsAddedAtTheEnd) {
  Document& doc = Open("C:\\work\\a.c", kSource);
  // This is the line that calls Bar, so a call must not pass for the definition.
  Dot(6, 3);
  EXPECT_EQ(GoToOrAddDefinition(editor, scanner, Request("int Bar (char *s);")), DefinitionRequestResult::Added);
  const auto lines = Lines(doc);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[7], "int Bar (char *s)");
  EXPECT_EQ(lines[8], "{");
  EXPECT_EQ(lines[9], "}");
  EXPECT_EQ(DotPos().line, 6u) << "the dot stays on its line";
  EXPECT_TRUE(doc.flags & kDocModified);
  EXPECT_EQ(GoToOrAddDefinition(editor, scanner, Request("int Bar (char *s);")), DefinitionRequestResult::Found)
      << "asked again, the new function is found";
  EXPECT_EQ(DotPos().line, 8u);
}

}  // namespace
}  // namespace vexal
