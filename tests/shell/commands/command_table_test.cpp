// The command table: which row answers an id, what happens without a document, and that a
// part arriving later takes a command over.
#include "shell/commands/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexal {
namespace {

// Sends command ids through a small table and checks two things for each: the outcome that
// Dispatch reports, and the word that the handler left in the shared string ran. The fixture fills
// the table in its constructor, with rows that overlap on purpose. The first test walks a list of
// cases over those rows, and the second adds one more row to see it win.
struct Case {
  const char* what;
  int command;
  bool haveDocument;
  DispatchOutcome outcome;
  std::string ran;  // which handler ran, "" for none
};

class CommandTableTest : public ::testing::Test {
 protected:
  CommandTableTest() {
    table.Add(1103, CommandOwner::Text, DocumentNeed::Document, [this] { ran = "save"; });
    table.Add(1101, CommandOwner::Text, DocumentNeed::None, [this](const CommandCall& c) { ran = "new " + std::to_string(c.parameter); });
    // This range shares 1310 to 1312 with the later one and has 1305 inside it, so one id can have
    // two rows that would answer.
    table.AddRange(1300, 1312, CommandOwner::Shell, DocumentNeed::None, [this](const CommandCall& c) { ran = "tool " + std::to_string(c.command); });
    table.Add(1305, CommandOwner::Shell, DocumentNeed::Document, [this] { ran = "single"; });
    table.AddRange(1310, 1320, CommandOwner::Shell, DocumentNeed::None, [this] { ran = "later range"; });
  }
  CommandTable table;
  std::string ran;
};

TEST_F(CommandTableTest, EachIdReachesItsRow) {
  const Case cases[] = {
      {"a document command with a document", 1103, true, DispatchOutcome::Ran, "save"},
      {"a document command without one is taken but does nothing", 1103, false, DispatchOutcome::NeedsDocument, ""},
      {"a command for no document runs without one", 1101, false, DispatchOutcome::Ran, "new 7"},
      {"a range passes the id it got", 1301, false, DispatchOutcome::Ran, "tool 1301"},
      {"a single row wins over the range around it", 1305, true, DispatchOutcome::Ran, "single"},
      {"the single row keeps its own need of a document", 1305, false, DispatchOutcome::NeedsDocument, ""},
      {"the later range wins where two overlap", 1311, false, DispatchOutcome::Ran, "later range"},
      {"the earlier range still holds outside the later", 1309, false, DispatchOutcome::Ran, "tool 1309"},
      {"an id with no row is unknown", 4242, true, DispatchOutcome::Unknown, ""},
  };
  for (const Case& c : cases) {
    // Without this, the second case would still see "save" from the first, although its handler
    // never ran.
    ran.clear();
    const DispatchResult r = table.Dispatch({c.command, 7}, c.haveDocument);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(ran, c.ran) << c.what;
  }
}

TEST_F(CommandTableTest, ALaterRowTakesTheCommandOverAndAnswers) {
  // The row for 1103 in the fixture needs a document, so Ran without one proves that the new row
  // answered.
  table.Add(1103, CommandOwner::Shell, DocumentNeed::None, [](const CommandCall& c) { return c.parameter * 2; });
  const DispatchResult r = table.Dispatch({1103, 21}, false);
  EXPECT_EQ(r.outcome, DispatchOutcome::Ran);
  // The handler's return value comes back as the answer: 21 * 2 = 42.
  EXPECT_EQ(r.answer, 42);
  ASSERT_NE(table.Find(1103), nullptr);
  EXPECT_EQ(table.Find(1103)->owner, CommandOwner::Shell);
  EXPECT_EQ(table.Find(4242), nullptr);
}

}  // namespace
}  // namespace vexal
