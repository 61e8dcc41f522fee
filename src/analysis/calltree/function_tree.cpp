/*
 * Builds a call tree by looking functions up by name, and prints such a tree as indented text.
 * BuildFunctionTree runs a fresh TreeBuilder, whose Expand adds a node's callees and then recurses
 * into those that have a definition. Nodes refer to each other by position in one vector, so links
 * survive its growth while references to nodes do not.
 */
#include "analysis/calltree/function_tree.h"

#include <unordered_set>

namespace vexal::analysis {
namespace {

// The first match in document order wins, so a name defined in two documents resolves to the
// earlier one. The pointer leads into the caller's index, which must stay unchanged during the
// build.
const FunctionEntry* FindDefinition(std::string_view name, const FunctionIndexes& indexes) {
  for (const auto* index : indexes)
    for (const auto& f : *index)
      if (f.name == name) return &f;
  return nullptr;
}

class TreeBuilder {
 public:
  explicit TreeBuilder(const FunctionIndexes& indexes) : indexes_(indexes) {}

  TreeBuild Build(std::string_view rootName) {
    TreeBuild result;
    const FunctionEntry* root = FindDefinition(rootName, indexes_);
    if (!root) {
      result.error = kFunctionNotFoundMessage;
      return result;
    }
    tree_.nodes.push_back(NewNode(root->name, kNoNode, 0));
    if (!Expand(0, *root)) {
      result.error = kCircularityMessage;
      return result;
    }
    // A root without callees sets the error but still returns its one-node tree; the two failures
    // above return an empty tree.
    if (tree_.nodes[0].firstChild == kNoNode) result.error = kNoCalleesMessage;
    result.tree = std::move(tree_);
    return result;
  }

 private:
  static TreeNode NewNode(std::string_view name, int parent, std::int32_t depth) {
    TreeNode n;
    n.name = std::string(name.substr(0, kTreeNameLength));
    n.parent = parent;
    n.depth = depth;
    return n;
  }

  // Adds every callee before expanding one, so siblings lie side by side in the vector. Expansion
  // is allowed down to depth 21; a callee that would have to expand at depth 22 makes the whole
  // build fail.
  bool Expand(int node, const FunctionEntry& f) {
    const std::int32_t depth = tree_.nodes[static_cast<std::size_t>(node)].depth;
    if (depth > kTreeMaxDepth + 1) return false;
    expanded_.insert(f.name);
    path_.insert(f.name);
    int previous = kNoNode;
    std::vector<std::pair<int, const FunctionEntry*>> toExpand;
    for (const auto& callee : f.calls.All()) {
      const int child = static_cast<int>(tree_.nodes.size());
      tree_.nodes.push_back(NewNode(callee, node, depth + 1));
      TreeNode& c = tree_.nodes.back();
      c.prevSibling = previous;
      if (previous == kNoNode)
        tree_.nodes[static_cast<std::size_t>(node)].firstChild = child;
      else
        tree_.nodes[static_cast<std::size_t>(previous)].nextSibling = child;
      previous = child;
      // This test comes first because a function on the path is also in expanded_ and would
      // otherwise be marked as a reference.
      if (path_.count(callee)) {
        c.flags |= kTreeNodeRecursive;
      } else if (const FunctionEntry* def = FindDefinition(callee, indexes_)) {
        if (expanded_.count(callee))
          c.flags |= kTreeNodeReference;
        else
          toExpand.emplace_back(child, def);
      }
    }
    for (const auto& [child, def] : toExpand) {
      // A sibling expanded before may have expanded this one on the way.
      if (expanded_.count(def->name)) {
        // If A calls B and C, and B calls C, then C is expanded below B and A's own C ends up
        // here.
        tree_.nodes[static_cast<std::size_t>(child)].flags |= kTreeNodeReference;
        continue;
      }
      if (!Expand(child, *def)) return false;
    }
    path_.erase(f.name);
    return true;
  }

  const FunctionIndexes& indexes_;
  FunctionTree tree_;
  std::unordered_set<std::string> path_, expanded_;
};

}  // namespace

std::vector<int> FunctionTree::Children(int node) const {
  std::vector<int> out;
  for (int c = nodes[static_cast<std::size_t>(node)].firstChild; c != kNoNode;
       c = nodes[static_cast<std::size_t>(c)].nextSibling)
    out.push_back(c);
  return out;
}

TreeBuild BuildFunctionTree(std::string_view root, const FunctionIndexes& indexes) {
  return TreeBuilder(indexes).Build(root);
}

std::string TreeAsText(const FunctionTree& tree) {
  std::string out;
  if (tree.nodes.empty()) return out;
  std::vector<int> stack{0};
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    const TreeNode& node = tree.nodes[static_cast<std::size_t>(n)];
    out.append(static_cast<std::size_t>(node.depth) * 2, ' ');
    out += node.name;
    if (node.flags & kTreeNodeRecursive) out += " (recursive)";
    if (node.flags & kTreeNodeReference) out += " (see above)";
    out += '\n';
    auto children = tree.Children(n);
    // Pushed in reverse so that the first callee is popped, and printed, first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

}  // namespace vexal::analysis
