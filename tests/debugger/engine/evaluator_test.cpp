// The evaluator on the sample program's globals, locals and register variable.
#include <gtest/gtest.h>

#include <cstdio>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/evaluator.h"
#include "fake_debuggee.h"

namespace vexal::debugger {
namespace {

class EvaluatorTest : public ::testing::Test {
 protected:
  // The values go over the loaded image and the zeroed stack, so they must be written after `s` is
  // built. Each element of `colours` is 100 plus its index, which lets a result show the element
  // it came from: 108 is element 8.
  EvaluatorTest() : s({}) {
    Put(Global("shape"), 3);
    Put(Global("shape") + 4, 4);
    for (std::uint32_t k = 0; k < 10; ++k) Put(Global("colours") + 4 * k, 100 + k);
    Put(0x7FF00 - 8, 11);  // origin.x in main's frame
    Put(0x7FF00 - 4, 12);
  }
  // The name must be a symbol of the sample, since the lookup result is dereferenced at once.
  std::uint32_t Global(const char* name) { return s.info.FindSymbol(name)->value; }
  // Stores the value low byte first, as x86 does: 100 becomes 64 00 00 00 in hex. An address not
  // yet in the map is added.
  void Put(std::uint32_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) s.debuggee.memory[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  EvalResult Eval(const char* text) {
    Registers r;
    r.eax = 3;  // main's register variable i
    EvalContext c{s.info, s.debuggee, r, s.info.FindFunction("main"), 0x7FF00, 10};
    return Evaluate(c, text);
  }
  testing::LoadedSample s;
};

// Operators apply from left to right without precedence: with `i` at 3, `i+1*2` is 8 and picks
// 108, where the usual precedence would give 5 and 105. The inner index `colours[0]-99` is 100 -
// 99 = 1, which picks 101.
TEST_F(EvaluatorTest, AccessPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"shape.x", "shape.x = 3"},
      {"origin.y", "origin.y = 12"},
      {"i", "i = eax:0x3 3"},
      {"colours[i+1*2]", "colours[i+1*2] = 108"},  // (3 + 1) * 2
      {"colours[9/0]", "colours[9/0] = 100"},      // a division by zero is 0
      {"colours[colours[0]-99]", "colours[colours[0]-99] = 101"},
      {"main", "main = function at " },
  };
  for (const auto& [text, line] : cases) {
    EvalResult r = Eval(text);
    ASSERT_TRUE(r.ok) << text << ": " << r.error;
    // Just the start of the line is compared, because the text for `main` goes on with an address.
    EXPECT_EQ(r.line.substr(0, std::string(line).size()), line) << text;
  }
  EvalResult shape = Eval("shape");
  ASSERT_TRUE(shape.ok);
  EXPECT_EQ(shape.valueText, "{ x: 3\ny: 4\n }");
  Registers r;
  EvalContext c{s.info, s.debuggee, r, s.info.FindFunction("main"), 0x7FF00, 10};
  // Passing false folds the structure to its address instead of listing the members.
  EvalResult tip = Evaluate(c, "shape", false);  // the data tip's form
  ASSERT_TRUE(tip.ok);
  char folded[32];
  std::snprintf(folded, sizeof folded, "{ ... } 0x%x", Global("shape"));
  EXPECT_EQ(tip.valueText, folded);
  EvalResult colours = Eval("colours");
  ASSERT_TRUE(colours.ok);
  EXPECT_EQ(colours.valueText, " 100 101 102 103 104 105 106 107 108 109");
}

TEST_F(EvaluatorTest, WhatTheParserRefuses) {
  const std::pair<const char*, const char*> cases[] = {
      {"3+", "Incorrect expression\nan expression starts with a name"},
      {"shape.", "Incorrect expression\na member name must follow"},
      {"colours[1", "Incorrect expression\n']' expected"},
      {"shape.z", "Incorrect expression\nNo member z in shape"},
      {"nothere", "No symbol \"nothere\" in the current context"},
      {"shape @", "Incorrect expression\n'@' is not accepted here"},
      {"shape shape", "Incorrect expression\nunexpected text after shape"},
      {"shape->x", "Incorrect expression\nshape is not a pointer"},
  };
  for (const auto& [text, error] : cases) {
    EvalResult r = Eval(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_EQ(r.error, error) << text;
  }
  // An overlong name must come back as a failed result too; its message is left open.
  EXPECT_FALSE(Eval(std::string(600, 'a').c_str()).ok);
}

}  // namespace
}  // namespace vexal::debugger

#include "debugger/engine/watch_list.h"

namespace vexal::debugger {
namespace {

// The newest watch comes first, so after both additions `origin` is at index 0 and `shape.x` at
// index 1. The `changed` mark compares with the refresh before: writing 9 over 3 sets it once, and
// a further refresh without a write clears it.
TEST_F(EvaluatorTest, WatchesMarkWhatChanged) {
  Registers r;
  r.eax = 3;
  EvalContext c{s.info, s.debuggee, r, s.info.FindFunction("main"), 0x7FF00, 10};
  WatchList watches;
  EXPECT_EQ(watches.Add(c, "i"), "Can't set watch for register variable");
  EXPECT_EQ(watches.Add(c, "nothere"), "Evaluation of nothere failed");
  ASSERT_EQ(watches.Add(c, "shape.x"), "");
  ASSERT_EQ(watches.Add(c, "origin"), "");
  ASSERT_EQ(watches.Watches().size(), 2u);
  watches.Refresh(c);
  EXPECT_FALSE(watches.Watches()[1].changed);
  Put(Global("shape"), 9);
  watches.Refresh(c);
  EXPECT_TRUE(watches.Watches()[1].changed);
  EXPECT_EQ(watches.Watches()[1].valueText, "9");
  EXPECT_FALSE(watches.Watches()[0].changed);
  watches.Refresh(c);
  EXPECT_FALSE(watches.Watches()[1].changed);
  // The same text again takes the old one's place.
  ASSERT_EQ(watches.Add(c, "shape.x"), "");
  EXPECT_EQ(watches.Watches().size(), 2u);
}

}  // namespace
}  // namespace vexal::debugger
