// Interactive merges: refusals, decisions in order and the output they give.
#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "platform/prompt.h"
#include "utils/compare_ui/merge_session.h"

namespace vexal::compare {
namespace {

// Drives MergeSession from two texts to an output file in an in-memory file system. Decide picks a
// side for the current change and moves to the next, returning false once none is left; Finish
// then writes the result, asking through the scripted prompt when one side was chosen throughout.
// MergeRefusal is tested apart, as a check on the three paths. These two texts are the shared
// input of several tests.
const std::string kOld = "one\ntwo\nthree\nfour\nfive\n";
const std::string kNew = "one\nTWO\nthree\nfour\nfive\nsix\n";  // two changes: line 2, line 6 added

TEST(MergeRefusal, OutputMustBeAThirdFileAndInputsFiles) {
  MemoryFileSystem fs;
  // A false result means success, here and for ReadFile below. The folder must exist for the "/d"
  // row to be refused as an input that is not a file.
  EXPECT_FALSE(fs.MakeDirectory("/d"));
  // Spelling does not make a path different: "\X\A.c" counts as "/x/a.c", and "./A.C" as "a.c".
  // The accepted row names files that were never put in fs, so their absence is no reason for
  // refusal.
  struct Case {
    const char* a;
    const char* b;
    const char* out;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"/a.c", "/b.c", "", "Name of output file should be\ndifferent from both input files"},
      {"/a.c", "/b.c", "/A.C", "Name of output file should be\ndifferent from both input files"},
      {"/x/a.c", "/b.c", "\\X\\A.c", "Name of output file should be\ndifferent from both input files"},
      {"a.c", "/b.c", "./A.C", "Name of output file should be\ndifferent from both input files"},
      {"/a.c", "/b.c", "/b.c", "Name of output file should be\ndifferent from both input files"},
      {"/d", "/b.c", "/out.c", "Merge works with 2 files only"},
      {"/a.c", "/b.c", "/out.c", nullptr},
  };
  for (const Case& c : cases) {
    auto r = MergeRefusal(fs, c.a, c.b, c.out);
    if (c.refusal) {
      // ASSERT leaves the test here, because reading *r from an empty optional would be undefined.
      ASSERT_TRUE(r.has_value()) << c.out;
      EXPECT_EQ(*r, c.refusal) << c.out;
    } else {
      EXPECT_FALSE(r.has_value()) << c.out;
    }
  }
}

TEST(MergeSession, IdenticalTextsHaveNothingToDecide) {
  MergeSession s(kOld, kOld);
  EXPECT_TRUE(s.identical());
  EXPECT_TRUE(s.finished());
  EXPECT_FALSE(s.Decide(MergeSide::Left));
}

TEST(MergeSession, MixedDecisionsWriteFileOneWithTheRightHandChanges) {
  struct Case {
    MergeSide first, second;
    const char* output;
  } cases[] = {
      {MergeSide::Right, MergeSide::Left, "one\nTWO\nthree\nfour\nfive\n"},
      {MergeSide::Left, MergeSide::Right, "one\ntwo\nthree\nfour\nfive\nsix\n"},
  };
  for (const Case& c : cases) {
    MergeSession first(kOld, kNew);
    MergeSession s = std::move(first);  // the window keeps a moved session
    ASSERT_EQ(s.changes().size(), 2u);
    EXPECT_EQ(s.current(), 0u);
    EXPECT_TRUE(s.Decide(c.first));
    EXPECT_FALSE(s.finished());
    EXPECT_TRUE(s.Decide(c.second));
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(s.Decide(MergeSide::Left));  // nothing left to decide

    MemoryFileSystem fs;
    ScriptedPrompt prompt;
    EXPECT_EQ(s.Finish(fs, prompt, "a.c", "b.c", "/out.c"), MergeOutcome::Written);
    std::string out;
    ASSERT_FALSE(fs.ReadFile("/out.c", out));
    EXPECT_EQ(out, c.output);
    // Each side won one change, so the output is a copy of neither input and no question may be
    // asked.
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(prompt.infos, std::vector<std::string>{"Merge finished"});
  }
}

// Taking one side for every change makes the output equal to one input, so Finish asks first. Yes
// writes the copy, while No gives Declined and leaves no file.
TEST(MergeSession, OneSidedMergeAsksBeforeCopying) {
  struct Case {
    MergeSide side;
    Answer answer;
    const char* question;
    const char* output;  // null: nothing written
  } cases[] = {
      {MergeSide::Right, Answer::Yes,
       "No text from file a.c was used,\nthe new file would be a copy of b.c\n\nCopy anyway?", kNew.c_str()},
      {MergeSide::Left, Answer::Yes,
       "No text from file b.c was used,\nthe new file would be a copy of a.c\n\nCopy anyway?", kOld.c_str()},
      {MergeSide::Right, Answer::No,
       "No text from file a.c was used,\nthe new file would be a copy of b.c\n\nCopy anyway?", nullptr},
  };
  for (const Case& c : cases) {
    MergeSession s(kOld, kNew);
    // The loop ends by itself: with two changes Decide succeeds twice and then returns false.
    while (s.Decide(c.side)) {
    }
    MemoryFileSystem fs;
    ScriptedPrompt prompt({c.answer});
    MergeOutcome o = s.Finish(fs, prompt, "a.c", "b.c", "/out.c");
    EXPECT_EQ(prompt.questions, std::vector<std::string>{c.question});
    std::string out;
    if (c.output) {
      EXPECT_EQ(o, MergeOutcome::Written);
      ASSERT_FALSE(fs.ReadFile("/out.c", out));
      EXPECT_EQ(out, c.output);
    } else {
      EXPECT_EQ(o, MergeOutcome::Declined);
      EXPECT_TRUE(fs.ReadFile("/out.c", out));  // not written
      EXPECT_TRUE(prompt.infos.empty());
    }
  }
}

TEST(MergeSession, UnfinishedMergeWritesNothing) {
  MergeSession s(kOld, kNew);
  // Only the first of the two changes is decided, so finished() is still false when Finish is
  // called.
  s.Decide(MergeSide::Right);
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  EXPECT_EQ(s.Finish(fs, prompt, "a.c", "b.c", "/out.c"), MergeOutcome::Failed);
  EXPECT_FALSE(fs.Exists("/out.c"));
}

TEST(MergeSession, OutputWithCrLfLineEnds) {
  MergeSession s("a\nb\nc", "a\nB\nc\r\n");
  ASSERT_FALSE(s.identical());
  while (!s.finished()) s.Decide(s.current() == 0 ? MergeSide::Right : MergeSide::Left);
  MemoryFileSystem fs;
  ScriptedPrompt prompt({Answer::Yes});
  s.Finish(fs, prompt, "a.c", "b.c", "/out.c", true);
  std::string out;
  ASSERT_FALSE(fs.ReadFile("/out.c", out));
  EXPECT_EQ(out.substr(0, 6), "a\r\nB\r\n");
  // The second text already has a CR before its last LF; adding another on output would show up as
  // two in a row.
  EXPECT_EQ(out.find("\r\r"), std::string::npos);
}

TEST(MergeSession, IgnoredDifferencesAreNotChanges) {
  // With both options on, the number of blanks, a blank at the line end and the case of letters
  // make no change.
  MergeSession s("a  b\nX\n", "a b \nx\n", DiffOptions{true, true});
  EXPECT_TRUE(s.identical());
}

}  // namespace
}  // namespace vexal::compare
