/*
 * Applies a drag of a recorded divider to the pane tree, and reads back what lies either side of
 * it. move_divider rejects a non-finite or too-large move from the recorded lengths alone. It then
 * finds the split through split_at and recomputes its shown lengths at the recorded split length.
 * Only when these still match does it rewrite the two children's sizes; split_at_path uses the
 * same lookup without changing anything.
 */
#include <cmath>

#include "layout/panes.hpp"
#include "layout/shown.hpp"

namespace morvalet::layout {
namespace {

// The split a divider's path leads to, or null when the tree changed.
template <class Node>
Node* split_at(Node& root, const std::vector<std::size_t>& path) {
    // Indices count hidden children, and an empty path yields the root.
    Node* node = &root;
    for (std::size_t index : path) {
        auto* split = std::get_if<PaneNode::Split>(&node->content);
        if (split == nullptr || index >= split->children.size()) return nullptr;
        node = &split->children[index];
    }
    // Ending on a pane counts as a changed tree, since place records dividers only for splits.
    return std::holds_alternative<PaneNode::Split>(node->content) ? node : nullptr;
}

}  // namespace

MoveOutcome move_divider(const Divider& divider, PaneNode& root, float distance) {
    if (!std::isfinite(distance)) return MoveOutcome::NotFinite;
    float a = divider.before_length, b = divider.after_length;
    // This is checked before the tree is touched: moving a 208 px side by -88.1 leaves 119.9,
    // which is under 120, so the result is TooSmall.
    if (a + distance < minimum_pane_length || b - distance < minimum_pane_length) return MoveOutcome::TooSmall;
    PaneNode* node = split_at(root, divider.path);
    if (node == nullptr) return MoveOutcome::Stale;
    auto& split = std::get<PaneNode::Split>(node->content);
    std::vector<std::size_t> shown = shown_children(split, divider.width_class);
    // Lengths are recomputed at the recorded split_length and width_class, not the current area,
    // so only a changed tree makes them differ.
    std::vector<float> lengths = shown_lengths(split, shown, divider.split_length);
    std::size_t k = 0;
    while (k < shown.size() && shown[k] != divider.before) ++k;
    if (k + 1 >= shown.size() || shown[k + 1] != divider.after) return MoveOutcome::Stale;
    // A gap over 0.1 px means the sizes changed since the divider was made, for example after an
    // earlier move through it.
    if (std::fabs(lengths[k] - a) > 0.1f || std::fabs(lengths[k + 1] - b) > 0.1f) return MoveOutcome::Stale;

    PaneSize& first = split.children[divider.before].size;
    PaneSize& second = split.children[divider.after].size;
    double weights = 0, weighted_length = 0;
    for (auto [size, length] : {std::pair{&first, a}, std::pair{&second, b}}) {
        if (size->kind != PaneSize::Kind::Weight) continue;
        weights += std::isfinite(size->value) && size->value > 0 ? size->value : 0;
        weighted_length += length;
    }
    // Weighted children keep the sum of their weights, so their siblings
    // keep their shares.
    double k_weight = weights > 0 && weighted_length > 0 ? weights / weighted_length : 1;
    // Fixed sides take their new length in px, and weighted sides take length times weight per px.
    // Weights 1 and 1 at 400 px each, moved by 100, become 1.25 and 0.75, still summing to 2.
    for (auto [size, length] : {std::pair{&first, a + distance}, std::pair{&second, b - distance}}) {
        size->value = size->kind == PaneSize::Kind::Fixed ? length : static_cast<float>(length * k_weight);
    }
    return MoveOutcome::Moved;
}

// Reports the lengths the divider recorded, not current ones; a side that is a split has no view.
std::optional<DividerSides> split_at_path(const Divider& divider, const PaneNode& root) {
    const PaneNode* node = split_at(root, divider.path);
    if (node == nullptr) return std::nullopt;
    const auto& split = std::get<PaneNode::Split>(node->content);
    if (divider.before >= split.children.size() || divider.after >= split.children.size()) return std::nullopt;
    auto side = [&](std::size_t index, float length) {
        const auto* pane = std::get_if<PaneNode::Pane>(&split.children[index].content);
        return DividerSide{pane ? std::optional<std::string>(pane->view) : std::nullopt, length};
    };
    return DividerSides{side(divider.before, divider.before_length), side(divider.after, divider.after_length)};
}

}  // namespace morvalet::layout
