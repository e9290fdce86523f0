/*
 * Tests the pane layout through its public calls. Cases cover the default tree in a wide and a
 * narrow area, a table of distribute results, and divider moves, including dividers that no longer
 * match the tree or point past it.
 */
#include "layout/panes.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace morvalet::layout {
namespace {

using K = PaneSize::Kind;

// These leaves are open and docked to no edge, so no width class hides them.
PaneNode pane(std::string view, PaneSize size) { return {size, PaneNode::Pane{std::move(view), false, true, PaneEdge::None}}; }

PaneNode row(std::vector<PaneNode> children) {
    return {{K::Weight, 1}, PaneNode::Split{std::move(children), SplitDirection::SideBySide}};
}

TEST(PaneLayout, DefaultTreeInAWideArea) {
    PaneLayout layout = default_panes();
    EXPECT_EQ(layout.name, "Arrangement");
    // Width class 1 docks every pane. The editor takes its fixed 320 of 900 and the row the 580
    // left, and the timeline gets 1600-208-264 = 1128.
    PaneArrangement a = arrange(layout, {0, 0, 1600, 900}, 1);
    const std::vector<PlacedPane> panes = {
        {"browser", {0, 0, 208, 580}, PaneEdge::None},
        {"timeline", {208, 0, 1128, 580}, PaneEdge::None},
        {"inspector", {1336, 0, 264, 580}, PaneEdge::None},
        {"editor", {0, 580, 1600, 320}, PaneEdge::None},
    };
    EXPECT_EQ(a.panes, panes);
    // place recurses into the row first and records its two dividers, then the root's divider
    // between the row and the editor.
    ASSERT_EQ(a.dividers.size(), 3u);
    // Grips are centred on the boundaries: 208-4 = 204, and for the editor 580-4 = 576.
    EXPECT_EQ(a.dividers[0].grip, (Rect{204, 0, 8, 580}));
    EXPECT_EQ(a.dividers[1].grip, (Rect{1332, 0, 8, 580}));
    EXPECT_EQ(a.dividers[2].grip, (Rect{0, 576, 1600, 8}));
    EXPECT_EQ(a.dividers[0].path, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(a.dividers[2].path.empty());
    EXPECT_EQ(a.dividers[1].before_length, 1128);
    EXPECT_EQ(a.dividers[1].after_length, 264);
    EXPECT_EQ(a.dividers[1].split_length, 1600);

    // Where two grips cross, the one made last wins.
    EXPECT_EQ(pane_at(a, 206, 100)->grip, a.dividers[0].grip);
    // (206, 578) lies inside both the browser grip and the editor grip, and the editor grip was
    // made later.
    EXPECT_EQ(pane_at(a, 206, 578)->grip, a.dividers[2].grip);
    EXPECT_EQ(pane_at(a, 212, 100), std::nullopt);  // right edge is outside
    // A grip's left edge is inside it.
    EXPECT_EQ(pane_at(a, 204, 100)->grip, a.dividers[0].grip);

    EXPECT_EQ(split_at_path(a.dividers[0], layout.root),
              (DividerSides{{"browser", 208}, {"timeline", 1128}}));
    // The before side is the row split, so it has no view.
    EXPECT_EQ(split_at_path(a.dividers[2], layout.root), (DividerSides{{std::nullopt, 580}, {"editor", 320}}));
}

TEST(PaneLayout, NarrowAreaFloatsEdgePanes) {
    // Browser and inspector are hidden in width class 0, leaving the timeline alone in the row
    // with no divider. They then float over the full 900 px height.
    PaneArrangement a = arrange(default_panes(), {0, 0, 1200, 900}, 0);
    const std::vector<PlacedPane> panes = {
        {"timeline", {0, 0, 1200, 580}, PaneEdge::None},
        {"editor", {0, 580, 1200, 320}, PaneEdge::None},
        {"browser", {0, 0, 208, 900}, PaneEdge::Left},
        {"inspector", {936, 0, 264, 900}, PaneEdge::Right},
    };
    EXPECT_EQ(a.panes, panes);
    ASSERT_EQ(a.dividers.size(), 1u);
    EXPECT_EQ(a.dividers[0].width_class, 0);

    // A closed pane neither docks nor floats; a bad area counts as empty.
    PaneLayout layout = default_panes();
    auto& top = std::get<PaneNode::Split>(std::get<PaneNode::Split>(layout.root.content).children[0].content);
    std::get<PaneNode::Pane>(top.children[0].content).open = false;
    // With the browser closed, only timeline, editor and inspector remain.
    EXPECT_EQ(arrange(layout, {0, 0, 1200, 900}, 0).panes.size(), 3u);
    // The NAN x becomes 0, and the width -5 and height INFINITY become 0, so every pane gets a
    // zero rect.
    PaneArrangement empty = arrange(default_panes(), {NAN, 0, -5, INFINITY}, 1);
    for (const PlacedPane& p : empty.panes) EXPECT_EQ(p.rect.x + p.rect.width + p.rect.height, 0) << p.view;
}

TEST(PaneLayout, Distribution) {
    struct Case {
        float length;
        std::vector<PaneSize> sizes;
        std::vector<float> expected;
    };
    // Other rows show that fixed-only sizes scale to fill the length and invalid fixed sizes split
    // it equally. Zero weights share the rest evenly, fixed sizes collapse when even the minimum
    // won't fit, and a NAN length gives zeros.
    const Case cases[] = {
        {500, {{K::Fixed, 208}, {K::Weight, 1}, {K::Fixed, 264}}, {380.0f * 208 / 472, 120, 380.0f * 264 / 472}},
        {800, {{K::Fixed, 100}, {K::Fixed, 300}}, {200, 600}},
        {90, {{K::Fixed, 0}, {K::Fixed, -4}, {K::Fixed, NAN}}, {30, 30, 30}},
        {600, {{K::Weight, 1}, {K::Weight, 2}}, {200, 400}},
        {600, {{K::Weight, 0}, {K::Weight, 0}, {K::Fixed, 200}}, {200, 200, 200}},
        {100, {{K::Fixed, 50}, {K::Weight, 1}}, {0, 100}},
        {NAN, {{K::Fixed, 50}, {K::Weight, 1}}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<float> got = distribute(c.length, c.sizes);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-3) << c.length << " " << i;
    }
    // 208*380/472 is about 167.46.
    EXPECT_NEAR(distribute(500, {{K::Fixed, 208}, {K::Weight, 1}, {K::Fixed, 264}})[0], 167.5, 0.1);
}

TEST(PaneLayout, MovingDividers) {
    PaneLayout layout = default_panes();
    // This divider lies between the browser (fixed 208) and the timeline (weight 1, 1128 px).
    Divider browser_edge = arrange(layout, {0, 0, 1600, 900}, 1).dividers[0];
    EXPECT_EQ(move_divider(browser_edge, layout.root, -88.1f),
              MoveOutcome::TooSmall);
    EXPECT_EQ(move_divider(browser_edge, layout.root, NAN), MoveOutcome::NotFinite);
    // Rejected moves leave the tree unchanged.
    EXPECT_EQ(layout, default_panes());
    // 208-88 = 120 is exactly the minimum, so the move is allowed and the timeline grows to 1216.
    EXPECT_EQ(move_divider(browser_edge, layout.root, -88), MoveOutcome::Moved);
    const auto& top = std::get<PaneNode::Split>(std::get<PaneNode::Split>(layout.root.content).children[0].content);
    EXPECT_EQ(top.children[0].size, (PaneSize{K::Fixed, 120}));
    EXPECT_FLOAT_EQ(top.children[1].size.value, 1216.0f / 1128);  // its length times its old weight per px
    // Arranging again gives 120 + 1216 + 264 = 1600.
    EXPECT_EQ(arrange(layout, {0, 0, 1600, 900}, 1).panes[1].rect, (Rect{120, 0, 1216, 580}));
    // The old divider no longer matches the tree.
    EXPECT_EQ(move_divider(browser_edge, layout.root, 10), MoveOutcome::Stale);

    PaneNode pair = row({pane("a", {K::Weight, 1}), pane("b", {K::Weight, 1})});
    PaneLayout two{pair, "two"};
    // Two weights of 1 in 800 px give 400 each.
    Divider middle = arrange(two, {0, 0, 800, 100}, 1).dividers.at(0);
    EXPECT_EQ(move_divider(middle, two.root, 100), MoveOutcome::Moved);
    const auto& split = std::get<PaneNode::Split>(two.root.content);
    EXPECT_FLOAT_EQ(split.children[0].size.value, 1.25f);
    EXPECT_FLOAT_EQ(split.children[1].size.value, 0.75f);
    // The new weights give 500 and 300 px against the recorded 400 and 400, so even a zero move is
    // Stale.
    EXPECT_EQ(move_divider(middle, two.root, 0), MoveOutcome::Stale);

    // A path that now reaches a pane, or an index past the end.
    Divider lost = middle;
    lost.path = {0};
    EXPECT_EQ(move_divider(lost, two.root, 0), MoveOutcome::Stale);
    EXPECT_EQ(split_at_path(lost, two.root), std::nullopt);
    lost.path = {};
    lost.after = 5;
    EXPECT_EQ(split_at_path(lost, two.root), std::nullopt);
}

}  // namespace
}  // namespace morvalet::layout
