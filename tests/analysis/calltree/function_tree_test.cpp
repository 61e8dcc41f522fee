// The function tree: which nodes it holds for recursion, shared and undefined callees and deep
// chains, and where the layout puts them.
#include "analysis/calltree/function_tree.h"

#include <gtest/gtest.h>

#include "analysis/calltree/tree_layout.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"

namespace vexal::analysis {
namespace {

// Holds the scanned documents that a tree is built from. The two vectors run in parallel, so
// indexes[i] lists the functions of lines[i]. The object owns both, and Indexes() only lends
// pointers into it.
struct Sources {
  explicit Sources(const std::vector<std::string>& texts) {
    // All texts are split before the first one is scanned, so lines no longer grows, and its
    // elements no longer move, while the indexes are made from them.
    for (const auto& t : texts) lines.emplace_back(t);
    for (auto& l : lines) {
      indexes.push_back(FindCFunctions(l).functions);
      // Works on the list pushed just before, through back(), so the functions have to be found
      // and stored first. Without this step the entries would have no calls to build a tree from.
      CollectCalls(l, indexes.back());
    }
  }
  // The pointers refer to elements of the member indexes. They hold only while this object lives
  // and the vector does not grow.
  FunctionIndexes Indexes() const {
    FunctionIndexes out;
    for (const auto& i : indexes) out.push_back(&i);
    return out;
  }
  std::vector<TextLines> lines;
  std::vector<std::vector<FunctionEntry>> indexes;
};

TreeBuild Build(const std::vector<std::string>& texts, const char* root) {
  // Has to be a named local: the pointers handed to BuildFunctionTree lead into it, and it is
  // destroyed when Build returns.
  Sources s(texts);
  return BuildFunctionTree(root, s.Indexes());
}

TEST(FunctionTree, RecursionUndefinedCalleesAndOtherDocuments) {
  auto b = Build({"int fact(int n)\n{\n  if (n < 2) return 1;\n  printf(\"x\");\n  return n * fact(n - 1);\n}\n"
                  "int main(void)\n{\n  return fact(helper());\n}\n",
                  "int helper(void)\n{\n  return 3;\n}\n"},
                 "main");
  ASSERT_TRUE(b.Ok()) << b.error;
  const std::string text = TreeAsText(b.tree);
  // helper lives in the second document and calls nothing; printf is defined nowhere.
  EXPECT_NE(text.find("main\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  fact\n"), std::string::npos) << text;
  // Two spaces stand for one level: fact is called by main at level 1, so its call of itself
  // appears at level 2 with four spaces.
  EXPECT_NE(text.find("    fact (recursive)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    printf\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  helper\n"), std::string::npos) << text;
  // The five are main, fact, printf, the recursive fact and helper. The inner fact is a leaf;
  // expanding it again would never end.
  EXPECT_EQ(b.tree.nodes.size(), 5u) << text;
}

TEST(FunctionTree, ASharedCalleeIsExpandedOnce) {
  // Each level reaches the next through two callers: 2^10 occurrences if every one were expanded.
  std::string text;
  // Pass i defines f(i), which calls a(i) and b(i), and both of these call f(i+1). So f1 to f10
  // each have two callers.
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i), next = "f" + std::to_string(i + 1) + "();\n";
    text += "void f" + n + "(void)\n{\n  a" + n + "();\n  b" + n + "();\n}\n";
    text += "void a" + n + "(void)\n{\n  " + next + "}\n";
    text += "void b" + n + "(void)\n{\n  " + next + "}\n";
  }
  // Ends the chain with a callee that is defined nowhere, which adds one leaf to the tree.
  text += "void f10(void)\n{\n  done();\n}\n";
  auto b = Build({text}, "f0");
  ASSERT_TRUE(b.Ok()) << b.error;
  // f0 to f10 give 11 nodes, the a and b functions 20 and done 1, which makes 32 expanded nodes.
  // The second occurrences of f1 to f10 add 10 references.
  EXPECT_EQ(b.tree.nodes.size(), 42u);
  int references = 0;
  for (const auto& n : b.tree.nodes) references += (n.flags & kTreeNodeReference) ? 1 : 0;
  EXPECT_EQ(references, 10);
  EXPECT_NE(TreeAsText(b.tree).find("f2 (see above)"), std::string::npos);
}

TEST(FunctionTree, MessagesForMissingRootNoCalleesAndTooDeepChains) {
  EXPECT_EQ(Build({"void a(void)\n{\n}\n"}, "zz").error, kFunctionNotFoundMessage);
  // The assignment is no call, so the root exists but has nothing below it. That is an error of
  // its own, not a tree of one node.
  EXPECT_EQ(Build({"void a(void)\n{\n  x = 1;\n}\n"}, "a").error, kNoCalleesMessage);
  // Defines c0 to c(length-1), each calling the next. The last name called has no definition, so
  // the deepest level equals length.
  auto chain = [](int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
      text += "void c" + std::to_string(i) + "(void)\n{\n  c" + std::to_string(i + 1) + "();\n}\n";
    return text;
  };
  EXPECT_TRUE(Build({chain(22)}, "c0").Ok());  // levels 0 to 22, the last one undefined
  // One level more than the chain above, with its leaf at level 23. The circularity message stands
  // for excessive depth here, as no function in this chain calls itself.
  EXPECT_EQ(Build({chain(23)}, "c0").error, kCircularityMessage);
}

TEST(FunctionTree, LayoutRootAtTheLeftChildrenCentredWithoutOverlap) {
  auto b = Build({"void r(void)\n{\n  alpha();\n  beta();\n  gamma();\n}\n"
                  "void alpha(void)\n{\n  x1();\n  x2();\n}\n"
                  "void gamma(void)\n{\n  y1();\n  y2();\n  y3();\n}\n"},
                 "r");
  ASSERT_TRUE(b.Ok());
  // A reference, since the layout writes positions and sizes into the nodes and the checks below
  // read them from the same tree.
  auto& tree = b.tree;
  // The measuring function gives every character 8 units, so the expected widths can be worked out
  // by hand: 8 for "r", 40 for "alpha".
  const auto extent = LayOutTree(tree, TreeOrientation::Right, [](std::string_view s) {
    return static_cast<std::int32_t>(s.size() * 8);
  });
  const TreeNode& root = tree.nodes[0];
  EXPECT_EQ(root.x, 0);
  EXPECT_EQ(root.width, 8 + kTreeTextMargin);
  const auto children = tree.Children(0);
  ASSERT_EQ(children.size(), 3u);
  for (int c : children) EXPECT_EQ(tree.nodes[c].x, root.width + kLevelSeparation);
  // One level shares one width, the widest name's.
  EXPECT_EQ(tree.nodes[children[0]].width, 5 * 8 + kTreeTextMargin);
  // Siblings top to bottom, never overlapping, the root centred on its children.
  for (std::size_t i = 1; i < children.size(); ++i)
    EXPECT_GE(tree.nodes[children[i]].y, tree.nodes[children[i - 1]].y + kTreeNodeHeight);
  // The mean of the top edges of the first and last child. It can be compared with root.y directly
  // as long as the nodes are equally high; the tolerance of 1 absorbs integer halving.
  const double centre = (tree.nodes[children.front()].y + tree.nodes[children.back()].y) / 2.0;
  EXPECT_NEAR(root.y, centre, 1.0);
  // Nodes of the deepest level do not overlap either, across subtrees.
  std::vector<const TreeNode*> grand;
  for (const auto& n : tree.nodes)
    if (n.depth == 2) grand.push_back(&n);
  // x1 and x2 under alpha, y1 to y3 under gamma; beta has no callees. The step from x2 to y1 is
  // the one that crosses subtrees.
  ASSERT_EQ(grand.size(), 5u);
  for (std::size_t i = 1; i < grand.size(); ++i) EXPECT_GE(grand[i]->y, grand[i - 1]->y + kTreeNodeHeight);
  for (const auto& n : tree.nodes) {
    EXPECT_GE(n.y, 0);
    EXPECT_LE(n.y + n.height, extent.height);
    EXPECT_LE(n.x + n.width, extent.width);
    // NodeAt returns an index into tree.nodes. The pointer difference yields the same index only
    // because n is a reference to the element and not a copy.
    EXPECT_EQ(NodeAt(tree, n.x + 1, n.y + 1), &n - &tree.nodes[0]);
  }
}

}  // namespace
}  // namespace vexal::analysis
