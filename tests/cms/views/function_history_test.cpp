// Function history across revisions: a function changed, moved, renamed and deleted.
#include "cms_fixture.h"

#include "editor/language/language.h"
#include "cms/views/function_history.h"

namespace vexal::cms {
namespace {

// Four revisions of one file are checked in and a fifth text is left in the working file; the
// trace then follows a function by name from one text to the next. A change pairs the last text
// before it with the first one after it, so a mere move or a difference in blanks adds nothing.
TEST_F(CmsTest, FunctionHistoryFollowsOneFunction) {
  const LanguageList languages;
  ASSERT_TRUE(PutText("x.c", "int f(void)\n{\n  return 1;\n}\n\nint g(void)\n{\n  return 0;\n}\n"));  // 1.1
  ASSERT_TRUE(PutText("x.c", "int f(void)\n{\n  return 2;\n}\n\nint g(void)\n{\n  return 0;\n}\n"));  // 1.2 f changed
  ASSERT_TRUE(PutText("x.c", "int g(void)\n{\n  return 0;\n}\n\nint f(void)\n{\n  return  2;\n}\n"));  // 1.3 moved, blanks
  ASSERT_TRUE(PutText("x.c", "int g(void)\n{\n  return 0;\n}\n\nint h(void)\n{\n  return 2;\n}\n"));  // 1.4 renamed to h
  fs.Put("w/x.c", "int g(void)\n{\n  return 0;\n}\n\nint f(void)\n{\n  return 9;\n}\n");               // working file

  FunctionHistory h = TraceFunctionOfFile(session, "w/x.c", "f", "", languages);
  ASSERT_TRUE(h.ok) << h.error;
  ASSERT_EQ(h.changes.size(), 3u);
  EXPECT_EQ(h.changes[0].before.revision, "1.1");
  EXPECT_EQ(h.changes[0].after.revision, "1.2");
  EXPECT_EQ(h.changes[1].before.revision, "1.3");  // 1.2 -> 1.3 only moved it
  EXPECT_FALSE(h.changes[1].after.present);         // gone in 1.4
  // f is absent from 1.4 and present in the working file, so its return is a third change, with
  // the working text named "new".
  EXPECT_EQ(h.changes[2].after.revision, "new");
  EXPECT_EQ(h.changes[2].after.text, "int f(void)\n{\n  return 9;\n}\n");
  EXPECT_TRUE(output.Has("Get all revisions"));
  EXPECT_TRUE(output.Has("Diff: 1.1 1.2"));

  // g reads the same in each text though its place shifts, so the trace succeeds with an empty
  // list.
  FunctionHistory g = TraceFunctionOfFile(session, "w/x.c", "g", "1.2", languages);
  ASSERT_TRUE(g.ok) << g.error;
  EXPECT_TRUE(g.changes.empty());
  EXPECT_EQ(g.Unchanged("g"), "Function g hasn't changed");

  // The puts made 1.1 to 1.4; an unknown starting revision is a failure, not an empty history.
  EXPECT_FALSE(TraceFunctionOfFile(session, "w/x.c", "f", "1.9", languages).ok);
}

}  // namespace
}  // namespace vexal::cms
