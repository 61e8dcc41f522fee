// The comparison engine: the scripts it makes for typical changes, the ignore options, and
// that its script always turns file 1 into file 2 exactly, whatever the line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "utils/compare/diff_engine.h"
#include "utils/compare/edit_script.h"

namespace vexal::compare {
namespace {

std::string Numbered(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// FormatEditScript needs the lines of b, because the script carries the inserted text itself.
std::string Script(const std::string& a, const std::string& b, DiffOptions o = {}) {
  Lines la = SplitLines(a), lb = SplitLines(b);
  return FormatEditScript(CompareLines(la, lb, o).changes, lb);
}

std::string Apply(const std::string& script, const std::string& input) {
  std::string out;
  ApplyResult r = ApplyEditScript(script, input, out);
  EXPECT_TRUE(r.ok) << r.error;
  return out;
}

TEST(CompareLines, GivesTheExpectedScripts) {
  const std::string ten = Numbered(1, 10);
  std::string line5 = ten;
  // The match includes the line end, so the 7 characters replaced are the whole line.
  line5.replace(line5.find("line 5\n"), 7, "changed\n");
  struct Case {
    const char* what;
    std::string a, b, script;
  } cases[] = {
      {"identical", ten, ten, ""},
      {"one line changed", ten, line5, "d5 1\na5 1\nchanged\n"},
      {"one line appended", ten, ten + "extra\n", "a10 1\nextra\n"},
      {"first line removed", ten, Numbered(2, 10), "d1 1\n"},
      {"both empty", "", "", ""},
      {"from nothing", "", "x\n", "a0 1\nx\n"},
      {"to nothing", "x\ny\n", "", "d1 2\n"},
      {"final line end added", "a\nb", "a\nb\n", "d2 1\na2 1\nb\n"},
      {"final line end removed", "a\nb\n", "a\nb", "d2 1\na2 1\nb"},
      {"CR LF differs from LF", "a\r\nb\r\n", "a\r\nb\n", "d2 1\na2 1\nb\n"},
      {"a duplicated line is added after its twin", "a\nx\nb\n", "a\nx\nx\nb\n", "a2 1\nx\n"},
      {"an insertion slides onto its neighbour", "a\nb\nc\n", "a\nb\nx\nb\nc\n", "a2 2\nx\nb\n"},
      {"two deletions merge into one", "h\nb\nz\nb\nt\n", "h\nt\n", "d2 3\n"},
      {"repeated lines are added after the first", "1\n2\n3\n", "1\n2\n2\n2\n3\n", "a2 2\n2\n2\n"},
      {"a repeated pair is removed as one block", "q\nw\nq\nw\ne\n", "q\nw\ne\n", "d3 2\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Script(c.a, c.b), c.script) << c.what;
}

// The code is 0 for equal texts and 1 for differing ones.
TEST(CompareLines, EqualFilesGiveCodeZeroAndNoChanges) {
  std::string t = Numbered(1, 50);
  Lines a = SplitLines(t), b = SplitLines(t);
  DiffResult r = CompareLines(a, b);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.changes.empty());
  std::string longer = t + "more\n";
  Lines c = SplitLines(longer);
  EXPECT_EQ(CompareLines(a, c).code, 1);
}

// The first option evens out blanks and the second ignores case. A run of blanks or tabs counts as
// one blank and blanks at the line end don't count, yet ab and a b still differ, since one has no
// blank at all.
TEST(CompareLines, IgnoreOptions) {
  struct Case {
    std::string a, b;
    DiffOptions o;
    int code;
  } cases[] = {
      {"a  b\n", "a b \n", {true, false}, 0},
      {"a\tb\n", "a b\n", {true, false}, 0},
      {"a  b\n", "a b \n", {false, false}, 1},
      {"ab\n", "a b\n", {true, false}, 1},
      {"ABC\n", "abc\n", {false, true}, 0},
      {"ABC\n", "abc\n", {false, false}, 1},
      {"x\nA  B\ny\n", "x\na b\ny\n", {true, true}, 0},
  };
  for (const auto& c : cases) {
    Lines a = SplitLines(c.a), b = SplitLines(c.b);
    EXPECT_EQ(CompareLines(a, b, c.o).code, c.code) << c.a << " vs " << c.b;
  }
}

// Random edits of random texts, including texts whose lines repeat a lot, texts without a
// final line end and texts with CR LF and lone CR: the script must rebuild file 2 exactly.
TEST(CompareLines, ScriptAlwaysRebuildsTheSecondFile) {
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 rng(12345);
  const char* pool[] = {"{\n", "}\n", "\n", "  return 0;\n", "int x;\r\n", "x++;\n", "@@\n", "a\rb\n", "end"};
  for (int round = 0; round < 400; ++round) {
    const int vocabulary = 2 + round % 7;
    auto randomLine = [&] {
      // Two of the vocabulary + 2 values lead to a unique line: half of them when vocabulary is 2,
      // a fifth when it is 8.
      int k = static_cast<int>(rng() % (vocabulary + 2));
      if (k < 9 && k < vocabulary) {
        std::string l = pool[k];
        if (l.back() != '\n') l += '\n';
        return l;
      }
      return "unique " + std::to_string(rng()) + "\n";
    };
    std::vector<std::string> a;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) a.push_back(randomLine());
    std::vector<std::string> b = a;
    const int edits = static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      int op = static_cast<int>(rng() % 3);
      // The position may equal the size of b, where only an insertion is possible; the guards
      // below make erasing and replacing there do nothing.
      size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
      if (op == 0 || b.empty())
        b.insert(b.begin() + static_cast<long>(at), randomLine());
      else if (at < b.size() && op == 1)
        b.erase(b.begin() + static_cast<long>(at));
      else if (at < b.size())
        b[at] = randomLine();
    }
    std::string ta, tb;
    for (auto& l : a) ta += l;
    for (auto& l : b) tb += l;
    // Every line ends in a line feed, so this takes just that: a final CR LF leaves a lone CR.
    if (rng() % 4 == 0 && !ta.empty()) ta.pop_back();
    if (rng() % 4 == 0 && !tb.empty()) tb.pop_back();
    EXPECT_EQ(Apply(Script(ta, tb), ta), tb) << "round " << round;
  }
}

// All 20000 lines differ and stand in reverse order, so at most one can be kept and nearly the
// whole file is a change. Only the rebuilt text is checked, not the length of the script.
TEST(CompareLines, ReversedFileFinishesAndRebuilds) {
  std::string a, b;
  const int n = 20000;
  for (int i = 0; i < n; ++i) a += "line " + std::to_string(i) + "\n";
  for (int i = n - 1; i >= 0; --i) b += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(Apply(Script(a, b), a), b);
}

// Long files with scattered small changes take the early split and must still rebuild.
TEST(CompareLines, LongFilesWithScatteredChangesRebuild) {
  std::mt19937 rng(7);
  std::string a, b;
  int changed = 0;
  for (int i = 0; i < 30000; ++i) {
    // The two numbers together make each line different: i = 977 gives statement 0 of 1, where i =
    // 0 gave statement 0 of 0.
    std::string l = "statement " + std::to_string(i % 977) + " of " + std::to_string(i / 977) + ";\n";
    a += l;
    if (rng() % 100 == 0) {
      b += "edited " + std::to_string(i) + "\n";
      ++changed;
    } else {
      b += l;
    }
  }
  Lines la = SplitLines(a), lb = SplitLines(b);
  DiffResult r = CompareLines(la, lb);
  int deleted = 0;
  // An edited line of a has no equal in b and must be deleted, so changed is the least possible
  // sum.
  for (const auto& c : r.changes) deleted += c.deleted;
  EXPECT_EQ(deleted, changed);  // nothing beyond the edited lines
  EXPECT_EQ(Apply(FormatEditScript(r.changes, lb), a), b);
}

}  // namespace
}  // namespace vexal::compare
