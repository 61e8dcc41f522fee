// Looking revisions up by number and rebuilding them from the head and the edit scripts.
#include <gtest/gtest.h>

#include <map>

#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"
#include "utils/compare/edit_script.h"

namespace vexal::cms {
namespace {

// 1.3 -> 1.2 -> 1.1 on the trunk; 1.2 branches to 1.2.1.1 -> 1.2.1.2 and to 1.2.3.1;
// 1.2.1.1 branches to 1.2.1.1.1.1.
class Tree : public ::testing::Test {
 protected:
  // All texts are made before the first Add, because Add compares a revision with the one it is
  // built from. They differ just in the third line, which names the revision, so a script applied
  // to the wrong base or left out shows in the rebuilt text. Reindex comes last, when deltas and
  // texts are complete.
  void SetUp() override {
    for (const char* n : {"1.3", "1.2", "1.1", "1.2.1.1", "1.2.1.2", "1.2.3.1", "1.2.1.1.1.1"}) {
      std::string t = "common 1\ncommon 2\n";
      t += std::string("only in ") + n + "\n";
      t += "common 3\n";
      content[n] = t;
    }
    Add("1.3", "", "1.2", {});
    Add("1.2", "1.3", "1.1", {"1.2.1.1", "1.2.3.1"});
    Add("1.1", "1.2", "", {});
    Add("1.2.1.1", "1.2", "1.2.1.2", {"1.2.1.1.1.1"});
    Add("1.2.1.2", "1.2.1.1", "", {});
    Add("1.2.3.1", "1.2", "", {});
    Add("1.2.1.1.1.1", "1.2.1.1", "", {});
    a.head = "1.3";
    a.Reindex();
  }
  // Here from is the neighbour nearer the head, whose text the script turns into that of n. On the
  // trunk this goes back in time, from 1.3 to 1.2, and on a branch forward, from 1.2 to 1.2.1.1.
  // The head has no such neighbour and keeps its full text.
  void Add(const std::string& n, const std::string& from, const std::string& next, std::vector<std::string> branches) {
    a.deltas.push_back({n, "2000.1.1.0.0.0", "alice", "Exp", branches, next, "", false});
    std::string text = content[n];
    if (!from.empty()) {
      compare::Lines x = compare::SplitLines(content[from]), y = compare::SplitLines(content[n]);
      text = compare::FormatEditScript(compare::CompareLines(x, y).changes, y);
    }
    a.texts.push_back({n, "log of " + n, text, false});
  }
  CmsArchive a;
  std::map<std::string, std::string> content;
};

TEST_F(Tree, LooksRevisionsUp) {
  struct Case {
    const char* given;
    const char* found;  // or the error
    bool ok;
  } cases[] = {
      {"", "1.3", true},
      {"1", "1.3", true},
      {"1.2", "1.2", true},
      {"1.5", "1.3", true},
      {"1.2.1", "1.2.1.2", true},
      {"1.2.1.1", "1.2.1.1", true},
      {"1.2.1.9", "1.2.1.2", true},
      {"1.2.1.1.1", "1.2.1.1.1.1", true},
      {"1.2.1.1.1.1", "1.2.1.1.1.1", true},
      {"2", "Branch number 2 not present.", false},
      {"0", "Branch number 0 too low.", false},
      {"1.0", "Revision number 1.0 too low.", false},
      {"1.4.1", "Revision 1.4 not present.", false},
      {"1.1.1", "No side branches present for 1.1.", false},
      {"1.2.2", "Branch number 1.2.2 not present.", false},
      {"1.2.4", "Branch number 1.2.4 too high.", false},
      {"1.2.1.0", "Revision number 1.2.1.0 too low.", false},
      {"1.2.1.2.1.1", "No side branches present for 1.2.1.2.", false},
  };
  for (const auto& c : cases) {
    Lookup l = LookupRevision(a, c.given);
    EXPECT_EQ(l.ok, c.ok) << c.given;
    EXPECT_EQ(c.ok ? l.number : l.error, c.found) << c.given;
  }
  // The path lists the revisions from the head to the target in the order their texts are applied;
  // 1.1 is not on the way.
  EXPECT_EQ(LookupRevision(a, "1.2.1.2").path, (std::vector<std::string>{"1.3", "1.2", "1.2.1.1", "1.2.1.2"}));
  // With no revisions even the empty number, which otherwise means the head, is an error.
  EXPECT_EQ(LookupRevision(CmsArchive{}, "").error, "CMS file empty.");
}

TEST_F(Tree, RebuildsEveryRevision) {
  for (const auto& [number, text] : content) {
    std::string built, error;
    ASSERT_TRUE(BuildRevision(a, PathTo(a, number), built, error)) << number << ": " << error;
    EXPECT_EQ(built, text) << number;
  }
}

TEST_F(Tree, ReportsMissingAndBrokenTexts) {
  std::string built, error;
  a.texts.erase(a.texts.begin() + 2);  // 1.1
  // Erasing moves the later texts down, so the index must be rebuilt before the next lookup by
  // number.
  a.Reindex();
  EXPECT_FALSE(BuildRevision(a, PathTo(a, "1.1"), built, error));
  EXPECT_EQ(error, "Can't find delta for revision 1.1");
  a.FindText("1.2")->text = "d40 2\n";  // past the end of the text
  EXPECT_FALSE(BuildRevision(a, PathTo(a, "1.2"), built, error));
  EXPECT_EQ(error, "EOF during edit (revision 1.2)");
}

}  // namespace
}  // namespace vexal::cms
