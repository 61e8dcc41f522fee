// The edit-script interpreter: commands in order, commands that go back, and every way a
// script can fail to fit its text.
#include <gtest/gtest.h>

#include "utils/compare/edit_script.h"

namespace vexal::compare {
namespace {

TEST(ApplyEditScript, AppliesScripts) {
  struct Case {
    const char* what;
    const char* input;
    const char* script;
    const char* output;
  } cases[] = {
      {"empty script copies", "a\nb\n", "", "a\nb\n"},
      {"delete and insert", "a\nb\nc\n", "d2 1\na2 1\nB\n", "a\nB\nc\n"},
      {"insert at the top", "a\n", "a0 2\nx\ny\n", "x\ny\na\n"},
      {"blanks and tabs between fields", "a\nb\n", "  d1\t 1 trailing words\n", "b\n"},
      {"last inserted line without end", "a\n", "a1 1\nz", "a\nz"},
      {"delete last line without end", "a\nb", "d2 1\n", "a\n"},
      {"delete the line after a text without final end", "a\nb", "d3 1\n", "a\nb"},
      {"a command going back applies to the text made so far", "a\nb\nc\n", "d3 1\nd1 1\n", "b\n"},
      {"going back after an insertion", "a\nb\nc\n", "a3 1\nd\na0 1\nz\n", "z\na\nb\nc\nd\n"},
      {"at signs are plain text", "a\n", "a1 1\n@x@\n", "a\n@x@\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    ApplyResult r = ApplyEditScript(c.script, c.input, out);
    EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(out, c.output) << c.what;
  }
}

// Deleting past the end and inserting after a line that isn't there both give EOF during edit, as
// does a number too large for 64 bits. When the script itself runs out of lines to insert, as in
// a1 3 followed by x alone, another message tells it apart.
TEST(ApplyEditScript, RefusesScriptsThatDoNotFit) {
  struct Case {
    const char* input;
    const char* script;
    const char* error;
  } cases[] = {
      {"a\n", "x1 1\n", "unknown command in edit script: x"},
      {"a\n", "d\n", "missing line number in edit script"},
      {"a\n", "d1\n", "incorrect range in edit script"},
      {"a\n", "d1 5\n", "EOF during edit"},
      {"a\n", "d7 1\n", "EOF during edit"},
      {"a\n", "a9 1\nx\n", "EOF during edit"},
      {"a\n", "a1 3\nx\n", "Incorrect CMS file: Unexpected EOF"},
      {"a\n", "a1 2\nx", "Incorrect CMS file: Unexpected EOF"},
      {"a\n", "d99999999999999999999 1\n", "EOF during edit"},
  };
  for (const auto& c : cases) {
    std::string out;
    ApplyResult r = ApplyEditScript(c.script, c.input, out);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.error, c.error) << c.script;
  }
}

}  // namespace
}  // namespace vexal::compare
