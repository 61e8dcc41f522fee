// The revision description: its fields in order, and the steps of ">>" and "<<" with their
// refusals at the ends.
#include <gtest/gtest.h>

#include "cms/views/revision_description.h"

namespace vexal::cms {
namespace {

// A record is turned into labelled fields for display, and a step through the list gives a new
// index or a refusal. The two are tested apart, since StepRevision works from a count and an index
// without any records.
TEST(RevisionDescription, FieldsInTheOrderShown) {
  // The "None" before the name is the record's branches value, which has no field in the expected
  // list.
  RevisionRecord r{"1.2", "bob", "2026.3.4.5.6.7", "alice", "Exp", 3, 1, "fixed it\n", "None", "rel"};
  const auto fields = RevisionDescriptionFields(r);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Number", "1.2"},  {"Name", "rel"},        {"Date", "2026.3.4.5.6.7"}, {"Author", "alice"},
      {"State", "Exp"},   {"Locked by", "bob"},   {"Lines added", "3"},       {"Lines deleted", "1"},
      {"Description", "fixed it\n"}};
  EXPECT_EQ(fields, expected);
}

// A refused step keeps the index. An empty list gives "No revisions present" even going forward,
// where a list at its last entry gives "No next revision".
TEST(RevisionDescription, StepsAndTheirEnds) {
  struct Case {
    std::size_t count, index;
    int direction;
    std::size_t to;
    const char* refusal;
  } cases[] = {
      {3, 0, kStepForward, 1, ""},
      {3, 1, kStepForward, 2, ""},
      {3, 2, kStepForward, 2, "No next revision"},
      {3, 2, kStepBack, 1, ""},
      {3, 0, kStepBack, 0, "No revisions present"},
      {1, 0, kStepForward, 0, "No next revision"},
      {1, 0, kStepBack, 0, "No revisions present"},
      {0, 0, kStepForward, 0, "No revisions present"},
      {0, 0, kStepBack, 0, "No revisions present"},
  };
  for (const Case& c : cases) {
    const RevisionStep s = StepRevision(c.count, c.index, c.direction);
    EXPECT_EQ(s.index, c.to) << c.count << " " << c.index << " " << c.direction;
    EXPECT_EQ(s.refusal, c.refusal) << c.count << " " << c.index << " " << c.direction;
  }
}

}  // namespace
}  // namespace vexal::cms
