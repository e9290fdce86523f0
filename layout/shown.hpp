#pragma once
// Which children of a split take part in a layout, shared by laying out and
// by checking a divider against the tree it was made from.
#include <cstddef>
#include <vector>

#include "layout/panes.hpp"

namespace morvalet::layout {

// A pane is shown when open and, in width class 0, docked to no edge; a
// split when any descendant is.
bool is_shown(const PaneNode& node, int width_class);
std::vector<std::size_t> shown_children(const PaneNode::Split& split, int width_class);
std::vector<float> shown_lengths(const PaneNode::Split& split, const std::vector<std::size_t>& shown, float length);

}  // namespace morvalet::layout
