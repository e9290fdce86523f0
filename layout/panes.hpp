#pragma once
// The tree of panes that divides the studio window's main area, laid out
// into rectangles and grips, and the arithmetic of dragging a divider. It
// knows nothing of views: panes are named by their view id. Lengths are
// logical px.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::layout {

using render::Rect;

// Negative or non-finite values count as 0.
struct PaneSize {
    enum class Kind : std::uint8_t { Fixed, Weight };
    Kind kind = Kind::Weight;
    float value = 1;  // Fixed: logical px; Weight: a share of the room the fixed ones leave
    friend bool operator==(const PaneSize&, const PaneSize&) = default;
};

// The window edge a pane floats against when it leaves the docked layout.
enum class PaneEdge : std::uint8_t { None, Left, Right, Top, Bottom };

enum class SplitDirection : std::uint8_t {
    SideBySide,  // children left to right, along the width
    Stacked,     // children top to bottom, along the height
};

struct PaneNode {
    struct Split {
        std::vector<PaneNode> children;
        SplitDirection direction = SplitDirection::SideBySide;
        friend bool operator==(const Split&, const Split&) = default;
    };
    struct Pane {
        std::string view;        // "browser", "timeline", "inspector", "editor"
        bool host_flag = false;  // kept for the view host; not read here
        bool open = true;
        PaneEdge edge = PaneEdge::None;
        friend bool operator==(const Pane&, const Pane&) = default;
    };

    PaneSize size;
    std::variant<Split, Pane> content;

    friend bool operator==(const PaneNode&, const PaneNode&) = default;
};

struct PaneLayout {
    PaneNode root;
    std::string name;
    friend bool operator==(const PaneLayout&, const PaneLayout&) = default;
};

struct PlacedPane {
    std::string view;
    Rect rect;
    PaneEdge edge = PaneEdge::None;  // None when docked; the pane's edge when floating
    friend bool operator==(const PlacedPane&, const PlacedPane&) = default;
};

// The grip between two adjacent shown children of a split, with what the
// layout saw, so that a drag can tell when the tree changed under it.
struct Divider {
    std::vector<std::size_t> path;  // child indices from the root to the split, hidden ones counted
    std::size_t before = 0;
    std::size_t after = 0;
    Rect grip;
    float before_length = 0;
    float after_length = 0;
    float split_length = 0;
    SplitDirection direction = SplitDirection::SideBySide;
    int width_class = 0;
    friend bool operator==(const Divider&, const Divider&) = default;
};

struct PaneArrangement {
    std::vector<PlacedPane> panes;  // docked in tree order, then floating in tree order
    std::vector<Divider> dividers;  // in the order made
};

enum class MoveOutcome : std::uint8_t { Moved = 0, TooSmall = 1, NotFinite = 2, Stale = 3 };

// Either side of a divider: the pane's view id when that child is a single
// pane, with the length the divider recorded.
struct DividerSide {
    std::optional<std::string> view;
    float length = 0;
    friend bool operator==(const DividerSide&, const DividerSide&) = default;
};

struct DividerSides {
    DividerSide before;
    DividerSide after;
    friend bool operator==(const DividerSides&, const DividerSides&) = default;
};

// No side of a divider may become shorter than this.
inline constexpr float minimum_pane_length = 120;

// The lengths of children with `sizes` sharing `length`: fixed ones shrink
// together (never grow) to leave each weighted one the minimum, weighted
// ones share the rest.
std::vector<float> distribute(float length, const std::vector<PaneSize>& sizes);

// Width class: 0 below 1500 px, 1 from 1500, 2 from 2200; only 0 differs here.
PaneLayout default_panes();
PaneArrangement arrange(const PaneLayout& layout, Rect area, int width_class);
std::optional<Divider> pane_at(const PaneArrangement& arrangement, float x, float y);
MoveOutcome move_divider(const Divider& divider, PaneNode& root, float distance);
std::optional<DividerSides> split_at_path(const Divider& divider, const PaneNode& root);

}  // namespace morvalet::layout
