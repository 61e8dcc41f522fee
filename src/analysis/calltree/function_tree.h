// The call tree of a function: the function as root, the functions it calls as its children,
// and so on through every function defined in an open document.
//
// Each function is expanded once: a later occurrence of a function already expanded elsewhere
// in the tree is a reference leaf (drawn, not expanded again), which keeps the tree linear in
// the number of calls however often a callee is shared. A function already on the path from the
// root is marked recursive and not expanded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/scanner/function_entry.h"

namespace vexal::analysis {

inline constexpr std::string_view kFunctionNotFoundMessage = "Function not found";
inline constexpr std::string_view kCircularityMessage = "Circularity in the function tree.";
inline constexpr std::string_view kNoCalleesMessage = "Function calls no other function";

inline constexpr int kTreeMaxDepth = 20;
inline constexpr std::size_t kTreeNameLength = 80;
inline constexpr std::int32_t kTreeNodeHeight = 20;

inline constexpr std::uint16_t kTreeNodeSelected = 1;
inline constexpr std::uint16_t kTreeNodeRecursive = 2;
inline constexpr std::uint16_t kTreeNodeReference = 4;  // expanded at its first occurrence

inline constexpr int kNoNode = -1;

struct TreeNode {
  int parent = kNoNode, firstChild = kNoNode, prevSibling = kNoNode, nextSibling = kNoNode;
  int levelPrev = kNoNode;
  std::int32_t x = 0, y = 0;
  double prelim = 0, modifier = 0;
  std::int32_t width = 0, height = kTreeNodeHeight;
  std::uint16_t flags = 0;
  std::uint16_t textWidth = 0;
  std::int32_t depth = 0;
  std::string name;
};

struct FunctionTree {
  std::vector<TreeNode> nodes;  // nodes[0] is the root
  [[nodiscard]] std::vector<int> Children(int node) const;
};

struct TreeBuild {
  FunctionTree tree;
  std::string error;  // one of the three messages above, empty on success
  [[nodiscard]] bool Ok() const { return error.empty(); }
};

// The open documents' function indexes in document order, their call sets filled.
using FunctionIndexes = std::vector<const std::vector<FunctionEntry>*>;

[[nodiscard]] TreeBuild BuildFunctionTree(std::string_view root, const FunctionIndexes& indexes);

// The tree as indented text: two blanks a level, recursive and referenced nodes marked.
[[nodiscard]] std::string TreeAsText(const FunctionTree& tree);

}  // namespace vexal::analysis
