/*
 * Turns a pane tree into placed rectangles and divider grips for one area. arrange cleans the
 * area, then Arranger::place walks the tree depth first and keeps only the children that is_shown
 * accepts. It splits each split's length with distribute through shown_lengths and records a
 * Divider between each pair of neighbouring shown children. In width class 0, float_edges then
 * lays the open edge panes over the whole area. pane_at hit-tests the recorded grips, and
 * move_divider uses the same shown_children and shown_lengths to check a divider against the tree.
 */
#include <cmath>

#include "layout/panes.hpp"
#include "layout/shown.hpp"

namespace morvalet::layout {
namespace {

// NaN, infinities, zero and negatives all become 0, so later arithmetic never sees them; for
// example -5 gives 0.
float usable_length(float value) { return std::isfinite(value) && value > 0 ? value : 0; }

PaneNode pane(std::string view, PaneSize size, PaneEdge edge, bool host_flag) {
    return {size, PaneNode::Pane{std::move(view), host_flag, true, edge}};
}

// width_class stays fixed for the whole pass, and out collects docked panes and then dividers as
// place emits them.
struct Arranger {
    int width_class;
    PaneArrangement out;

    // path holds child indices from the root to node. Each index is pushed before recursing and
    // popped after, so it names the current split again when a divider is recorded.
    void place(const PaneNode& node, Rect rect, std::vector<std::size_t>& path) {
        if (const auto* p = std::get_if<PaneNode::Pane>(&node.content)) {
            out.panes.push_back({p->view, rect, PaneEdge::None});
            return;
        }
        const auto& split = std::get<PaneNode::Split>(node.content);
        std::vector<std::size_t> shown = shown_children(split, width_class);
        // A split whose children are all hidden adds nothing.
        if (shown.empty()) return;
        // A lone shown child takes the whole rect and gets no divider. In width class 0 the
        // default row keeps only the timeline this way.
        if (shown.size() == 1) {
            path.push_back(shown[0]);
            place(split.children[shown[0]], rect, path);
            path.pop_back();
            return;
        }
        bool across = split.direction == SplitDirection::SideBySide;
        float start = across ? rect.x : rect.y;
        float length = across ? rect.width : rect.height;
        std::vector<float> lengths = shown_lengths(split, shown, length);
        float at = start;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            bool last = k + 1 == shown.size();
            // The last child takes the remainder rather than its computed length, so the children
            // end exactly at the split's far edge despite float rounding.
            float extent = last ? start + length - at : lengths[k];
            Rect child = across ? Rect{at, rect.y, extent, rect.height} : Rect{rect.x, at, rect.width, extent};
            path.push_back(shown[k]);
            place(split.children[shown[k]], child, path);
            path.pop_back();
            if (last) break;
            float boundary = at + lengths[k];
            Divider divider;
            // The path is copied after the child's index was popped, so it leads to this split;
            // the root split's dividers have an empty path.
            divider.path = path;
            divider.before = shown[k];
            divider.after = shown[k + 1];
            // The grip is 8 px wide and straddles the boundary from boundary-4 to boundary+4, so a
            // boundary at 208 gives x 204 to 212.
            divider.grip = across ? Rect{boundary - 4, rect.y, 8, rect.height} : Rect{rect.x, boundary - 4, rect.width, 8};
            // These recorded lengths, together with the split length and width class, let
            // move_divider recompute the split and notice a changed tree.
            divider.before_length = lengths[k];
            divider.after_length = lengths[k + 1];
            divider.split_length = length;
            divider.direction = split.direction;
            divider.width_class = width_class;
            out.dividers.push_back(std::move(divider));
            at = boundary;
        }
    }

    // Walks the whole tree without consulting is_shown and places every open pane that has an edge
    // against that edge of the full area, so floating panes overlap docked ones.
    void float_edges(const PaneNode& node, Rect area) {
        if (const auto* p = std::get_if<PaneNode::Pane>(&node.content)) {
            if (!p->open || p->edge == PaneEdge::None) return;
            bool sideways = p->edge == PaneEdge::Left || p->edge == PaneEdge::Right;
            float room = sideways ? area.width : area.height;
            // A fixed size is clamped to the room, and a weighted size takes all of it. For
            // example, inspector fixed at 264 in a 1200 px area lands at x = 1200-264 = 936.
            float across = node.size.kind == PaneSize::Kind::Fixed ? std::min(usable_length(node.size.value), room) : room;
            Rect rect = area;
            switch (p->edge) {
            case PaneEdge::Left: rect.width = across; break;
            case PaneEdge::Right: rect.x = area.right() - across, rect.width = across; break;
            case PaneEdge::Top: rect.height = across; break;
            case PaneEdge::Bottom: rect.y = area.bottom() - across, rect.height = across; break;
            case PaneEdge::None: break;
            }
            out.panes.push_back({p->view, rect, p->edge});
            return;
        }
        for (const PaneNode& child : std::get<PaneNode::Split>(node.content).children) float_edges(child, area);
    }
};

}  // namespace

// A split whose descendants are all hidden counts as hidden, so its siblings take its room.
bool is_shown(const PaneNode& node, int width_class) {
    if (const auto* p = std::get_if<PaneNode::Pane>(&node.content))
        return p->open && (width_class != 0 || p->edge == PaneEdge::None);
    for (const PaneNode& child : std::get<PaneNode::Split>(node.content).children)
        if (is_shown(child, width_class)) return true;
    return false;
}

// The indices point into split.children in order, so hidden children are skipped but still
// counted.
std::vector<std::size_t> shown_children(const PaneNode::Split& split, int width_class) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < split.children.size(); ++i)
        if (is_shown(split.children[i], width_class)) shown.push_back(i);
    return shown;
}

// The result is parallel to shown: one length per shown child.
std::vector<float> shown_lengths(const PaneNode::Split& split, const std::vector<std::size_t>& shown, float length) {
    std::vector<PaneSize> sizes;
    for (std::size_t i : shown) sizes.push_back(split.children[i].size);
    return distribute(length, sizes);
}

std::vector<float> distribute(float length, const std::vector<PaneSize>& sizes) {
    float room = usable_length(length);
    double fixed = 0, weights = 0;
    std::size_t weighted = 0, positive = 0;
    for (const PaneSize& size : sizes) {
        float value = usable_length(size.value);
        if (size.kind == PaneSize::Kind::Fixed) {
            fixed += value;
        } else {
            weights += value;
            ++weighted;
            positive += value > 0;
        }
    }
    // When every weight is zero, each weighted child still reserves the minimum and they share the
    // rest equally.
    if (weights == 0) positive = weighted;
    std::vector<float> lengths;
    lengths.reserve(sizes.size());
    // With no weighted sizes, fixed values scale to fill the room exactly, even upward: 800 with
    // 100 and 300 gives 200 and 600. If all of them are zero or invalid, the room is split
    // equally.
    if (weighted == 0) {
        for (const PaneSize& size : sizes)
            lengths.push_back(fixed > 0 ? static_cast<float>(usable_length(size.value) * room / fixed)
                                        : room / static_cast<float>(sizes.size()));
        return lengths;
    }
    // Room is reserved at minimum_pane_length per counted weighted child, and fixed sizes shrink
    // only when they don't fit the rest. For 500 with 208, weight 1 and 264: spare 380, scale
    // 380/472, weighted 120.
    double spare = std::max(room - minimum_pane_length * static_cast<double>(positive), 0.0);
    double scale = fixed > 0 && spare < fixed ? spare / fixed : 1;
    // If even the reserve does not fit, spare is 0 and the fixed sizes collapse to 0: 100 with
    // fixed 50 and weight 1 gives 0 and 100.
    double rest = std::max(room - fixed * scale, 0.0);
    for (const PaneSize& size : sizes) {
        double value = usable_length(size.value);
        if (size.kind == PaneSize::Kind::Fixed) lengths.push_back(static_cast<float>(value * scale));
        else lengths.push_back(static_cast<float>(weights > 0 ? value * rest / weights : rest / static_cast<double>(weighted)));
    }
    return lengths;
}

// At 1600 by 900, the stacked root gives the editor 320 and the row 580, and the row gives 208,
// 1128 and 264.
PaneLayout default_panes() {
    using K = PaneSize::Kind;
    PaneNode row{{K::Weight, 1},
                 PaneNode::Split{{pane("browser", {K::Fixed, 208}, PaneEdge::Left, true),
                                  pane("timeline", {K::Weight, 1}, PaneEdge::None, false),
                                  pane("inspector", {K::Fixed, 264}, PaneEdge::Right, true)},
                                 SplitDirection::SideBySide}};
    PaneNode root{{K::Weight, 1},
                  PaneNode::Split{{std::move(row), pane("editor", {K::Fixed, 320}, PaneEdge::None, true)},
                                  SplitDirection::Stacked}};
    return {std::move(root), "Arrangement"};
}

// The root is placed only if shown, and floating panes follow the docked ones in out.panes.
PaneArrangement arrange(const PaneLayout& layout, Rect area, int width_class) {
    if (!std::isfinite(area.x)) area.x = 0;
    if (!std::isfinite(area.y)) area.y = 0;
    area.width = usable_length(area.width);
    area.height = usable_length(area.height);
    Arranger arranger{width_class, {}};
    std::vector<std::size_t> path;
    if (is_shown(layout.root, width_class)) arranger.place(layout.root, area, path);
    if (width_class == 0) arranger.float_edges(layout.root, area);
    return std::move(arranger.out);
}

// Searching from the last divider lets a later grip win where grips overlap. Grips are half-open,
// so the left and top edges are inside and the right and bottom edges are outside.
std::optional<Divider> pane_at(const PaneArrangement& arrangement, float x, float y) {
    for (auto it = arrangement.dividers.rbegin(); it != arrangement.dividers.rend(); ++it) {
        const Rect& g = it->grip;
        if (g.x <= x && x < g.x + g.width && g.y <= y && y < g.y + g.height) return *it;
    }
    return std::nullopt;
}

}  // namespace morvalet::layout
