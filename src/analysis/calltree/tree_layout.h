// Positions of the function tree's nodes for drawing: Walker's node-positioning algorithm for
// general trees, with the sibling and subtree separations of the tree window.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "analysis/calltree/function_tree.h"

namespace vexal::analysis {

inline constexpr double kSiblingSeparation = 3.0;
inline constexpr double kSubtreeSeparation = 7.0;
inline constexpr std::int32_t kLevelSeparation = 25;
inline constexpr std::int32_t kTreeTextMargin = 4;  // added to a name's measured width

// 0: root at the top, levels going down; 1: at the bottom, going up; 2: at the left, going
// right; 3: at the right, going left.
enum class TreeOrientation { Down = 0, Up = 1, Right = 2, Left = 3 };

struct TreeExtent {
  std::int32_t width = 0, height = 0;
};

// Measures each name (`measure` returns its text width in pixels), equalises the extents of each
// sibling group and of each level, and sets every node's x and y (its top left corner, from the
// origin of the tree's bounding box). Returns the tree's extent.
TreeExtent LayOutTree(FunctionTree& tree, TreeOrientation orientation,
                      const std::function<std::int32_t(std::string_view)>& measure);

// The node whose rectangle holds the point, or kNoNode.
[[nodiscard]] int NodeAt(const FunctionTree& tree, std::int32_t x, std::int32_t y);

}  // namespace vexal::analysis
