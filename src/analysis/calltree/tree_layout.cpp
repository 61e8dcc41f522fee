/*
 * Turns a call tree into rectangles for drawing and finds the rectangle under a point. LayOutTree
 * measures the names, widens nodes to the maximum of their level, lets WalkerLayout place them
 * along the sibling axis, and combines the result with level offsets into x and y. During the walk
 * prelim holds a node's centre, and modifier a shift its descendants have yet to receive. NodeAt
 * relies on the positions LayOutTree has stored.
 */
#include "analysis/calltree/tree_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vexal::analysis {
namespace {

class WalkerLayout {
 public:
  WalkerLayout(FunctionTree& tree, bool horizontal) : tree_(tree), horizontal_(horizontal) {}

  // The order matters: Apportion, called from FirstWalk, reads the levelPrev links, and SecondWalk
  // replaces the relative prelim values that FirstWalk still compares.
  void Run() {
    LinkLevels();
    FirstWalk(0);
    SecondWalk(0, 0.0);
  }

 private:
  TreeNode& N(int i) { return tree_.nodes[static_cast<std::size_t>(i)]; }

  // The node's size along the sibling axis.
  double SiblingSize(int i) {
    const TreeNode& n = N(i);
    return horizontal_ ? n.height : n.width;
  }
  double MeanSize(int a, int b) { return (SiblingSize(a) + SiblingSize(b)) / 2.0; }
  bool IsLeaf(int i) { return N(i).firstChild == kNoNode || N(i).depth >= kTreeMaxDepth + 1; }
  int LastChild(int i) {
    int c = N(i).firstChild;
    while (c != kNoNode && N(c).nextSibling != kNoNode) c = N(c).nextSibling;
    return c;
  }

  // levelPrev: the previous node at the same depth, left to right.
  void LinkLevels() {
    std::vector<int> last;
    std::vector<int> stack{0};
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      const auto depth = static_cast<std::size_t>(N(n).depth);
      if (last.size() <= depth) last.resize(depth + 1, kNoNode);
      // Nodes leave the stack in preorder, left children first, so last[depth] is the nearest node
      // to the left even when it has another parent.
      N(n).levelPrev = last[depth];
      last[depth] = n;
      auto children = tree_.Children(n);
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }

  // Places children before their parent, and siblings from left to right because each needs the
  // prelim of the one before. Two leaves of size 40 get 0 and 0 + 3 + 40 = 43, and a parent
  // without a left sibling is centred over them at 21.5.
  void FirstWalk(int v) {
    TreeNode& node = N(v);
    node.modifier = 0;
    const int left = node.prevSibling;
    if (IsLeaf(v)) {
      N(v).prelim = left != kNoNode ? N(left).prelim + kSiblingSeparation + MeanSize(left, v) : 0.0;
      return;
    }
    for (int c = N(v).firstChild; c != kNoNode; c = N(c).nextSibling) FirstWalk(c);
    const double midpoint = (N(N(v).firstChild).prelim + N(LastChild(v)).prelim) / 2.0;
    if (left != kNoNode) {
      N(v).prelim = N(left).prelim + kSiblingSeparation + MeanSize(left, v);
      // The node's place is fixed by its left sibling, so its children must shift to be centred on
      // it; the modifier records that shift without visiting them.
      N(v).modifier = N(v).prelim - midpoint;
      Apportion(v);
    } else {
      N(v).prelim = midpoint;
    }
  }

  // Finds the first node, from the left, that lies depth levels below v, where level is how far
  // the search has come. It gives kNoNode when no branch reaches that deep, which ends the loop in
  // Apportion.
  int LeftmostAt(int v, int level, int depth) {
    if (level >= depth) return v;
    if (IsLeaf(v)) return kNoNode;
    for (int c = N(v).firstChild; c != kNoNode; c = N(c).nextSibling) {
      const int found = LeftmostAt(c, level + 1, depth);
      if (found != kNoNode) return found;
    }
    return kNoNode;
  }

  // Pushes v's subtree away from the subtrees on its left, level by level, until one side runs out
  // of nodes. Each level is compared because a lower one can be wider than those above it.
  void Apportion(int v) {
    int leftmost = N(v).firstChild;
    int neighbor = leftmost != kNoNode ? N(leftmost).levelPrev : kNoNode;
    int compareDepth = 1;
    const int depthToStop = kTreeMaxDepth + 1 - N(v).depth;
    while (leftmost != kNoNode && neighbor != kNoNode && compareDepth <= depthToStop) {
      double leftModsum = 0, rightModsum = 0;
      int ancestorLeftmost = leftmost, ancestorNeighbor = neighbor;
      // Climbs from both nodes to v and to the node at v's depth above the neighbour, summing
      // modifiers. These shifts are not yet in the prelim values, so comparing without them would
      // use the wrong positions.
      for (int i = 0; i < compareDepth; ++i) {
        ancestorLeftmost = N(ancestorLeftmost).parent;
        ancestorNeighbor = N(ancestorNeighbor).parent;
        rightModsum += N(ancestorLeftmost).modifier;
        leftModsum += N(ancestorNeighbor).modifier;
      }
      double move = N(neighbor).prelim + leftModsum + kSubtreeSeparation + MeanSize(leftmost, neighbor) -
                    (N(leftmost).prelim + rightModsum);
      if (move > 0) {
        int leftSiblings = 0;
        int t = v;
        while (t != kNoNode && t != ancestorNeighbor) {
          ++leftSiblings;
          t = N(t).prevSibling;
        }
        if (t == kNoNode) return;  // the neighbour is not in a sibling subtree
        // Spreads the move over the siblings in between to keep their gaps even. With a move of 12
        // and three siblings to shift, v moves by 12, the next by 8 and the next by 4, while
        // ancestorNeighbor stays.
        const double portion = move / leftSiblings;
        for (t = v; t != ancestorNeighbor; t = N(t).prevSibling) {
          N(t).prelim += move;
          N(t).modifier += move;
          move -= portion;
        }
      }
      ++compareDepth;
      leftmost = IsLeaf(leftmost) ? LeftmostAt(v, 0, compareDepth) : N(leftmost).firstChild;
      neighbor = leftmost != kNoNode ? N(leftmost).levelPrev : kNoNode;
    }
  }

  // Passes a node's modifier to its children only, since the node's own prelim already includes
  // that shift.
  void SecondWalk(int v, double modsum) {
    N(v).prelim += modsum;  // from here on prelim is the final sibling coordinate
    for (int c = N(v).firstChild; c != kNoNode; c = N(c).nextSibling) SecondWalk(c, modsum + N(v).modifier);
  }

  FunctionTree& tree_;
  bool horizontal_;
};

}  // namespace

TreeExtent LayOutTree(FunctionTree& tree, TreeOrientation orientation,
                      const std::function<std::int32_t(std::string_view)>& measure) {
  // Besides saving work, this keeps back() below from being called on empty vectors.
  if (tree.nodes.empty()) return {};
  const bool horizontal = orientation == TreeOrientation::Right || orientation == TreeOrientation::Left;
  for (auto& n : tree.nodes) {
    n.textWidth = static_cast<std::uint16_t>(std::min<std::int32_t>(measure(n.name) + kTreeTextMargin, 0xFFFF));
    n.width = n.textWidth;
    n.height = kTreeNodeHeight;
  }
  // The nodes of one level share the widest extent of the level.
  std::vector<std::int32_t> levelWidth;
  for (const auto& n : tree.nodes) {
    const auto d = static_cast<std::size_t>(n.depth);
    if (levelWidth.size() <= d) levelWidth.resize(d + 1, 0);
    levelWidth[d] = std::max(levelWidth[d], n.width);
  }
  // Needs a pass of its own, because a level's maximum is known only after all nodes are measured.
  for (auto& n : tree.nodes) n.width = levelWidth[static_cast<std::size_t>(n.depth)];
  std::vector<std::int32_t> levelExtent(levelWidth.size(), kTreeNodeHeight);
  if (horizontal) levelExtent = levelWidth;

  WalkerLayout(tree, horizontal).Run();

  std::vector<std::int32_t> levelStart(levelExtent.size(), 0);
  for (std::size_t d = 1; d < levelExtent.size(); ++d) levelStart[d] = levelStart[d - 1] + levelExtent[d - 1] + kLevelSeparation;
  const std::int32_t levelTotal = levelStart.back() + levelExtent.back();

  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (const auto& n : tree.nodes) {
    const double size = horizontal ? n.height : n.width;
    // The leftmost edge may lie off zero after the walk; subtracting low later puts the smallest
    // sibling coordinate at 0.
    low = std::min(low, n.prelim - size / 2.0);
    high = std::max(high, n.prelim + size / 2.0);
  }
  const auto siblingTotal = static_cast<std::int32_t>(std::ceil(high - low));

  for (auto& n : tree.nodes) {
    const auto d = static_cast<std::size_t>(n.depth);
    const double size = horizontal ? n.height : n.width;
    const auto sibling = static_cast<std::int32_t>(std::lround(n.prelim - size / 2.0 - low));
    std::int32_t level = levelStart[d];
    const std::int32_t levelSize = horizontal ? n.width : n.height;
    // Mirrors the levels within the total extent. Going up with three levels of height 20, the
    // starts are 0, 45 and 90 and the total is 110, so the root lands at 90 and the deepest level
    // at 0.
    if (orientation == TreeOrientation::Up || orientation == TreeOrientation::Left)
      level = levelTotal - levelStart[d] - levelSize;
    if (horizontal) {
      n.x = level;
      n.y = sibling;
    } else {
      n.x = sibling;
      n.y = level;
    }
  }
  return horizontal ? TreeExtent{levelTotal, siblingTotal} : TreeExtent{siblingTotal, levelTotal};
}

int NodeAt(const FunctionTree& tree, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const TreeNode& n = tree.nodes[i];
    // The right and bottom edges are excluded, so a point on the border of two touching nodes
    // belongs to one of them.
    if (x >= n.x && x < n.x + n.width && y >= n.y && y < n.y + n.height) return static_cast<int>(i);
  }
  return kNoNode;
}

}  // namespace vexal::analysis
