/*
 * Checks the menu's layout, scrolling, opening, keyboard, pointer, wheel and placement logic on
 * OpenMenu values without drawing. Each test entry carries a command named run.<label>, so
 * describe on a pushed action tells which entry was chosen. Tests that scroll or move the
 * highlight call scroll_to first, storing the width reveal_highlight and pointer lay rows out
 * with; placement tests use a real painter and theme so measuring works.
 */
#include "widgets/menu.hpp"

#include <gtest/gtest.h>

#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"
#include "widgets/tooltip.hpp"

namespace morvalet::widgets {
namespace menu_test {

using views::Key;
using views::PointerKind;

studio::MenuEntry entry(std::string label, bool disabled = false, std::optional<std::string> section = {},
                        std::optional<std::string> description = {}) {
    studio::MenuEntry e;
    e.label = label;
    e.disabled = disabled;
    e.section = std::move(section);
    e.description = std::move(description);
    e.action = studio::Action{studio::Action::Command{"run." + label}};
    return e;
}

OpenMenu menu_of(std::vector<studio::MenuEntry> entries) {
    OpenMenu m;
    m.entries = std::move(entries);
    return m;
}

std::vector<studio::MenuEntry> plain(std::size_t count) {
    std::vector<studio::MenuEntry> entries;
    for (std::size_t i = 0; i < count; ++i) entries.push_back(entry("e" + std::to_string(i)));
    return entries;
}

TEST(MenuLayout, HeightsAndScrolling) {
    struct Case {
        const char* name;
        std::vector<studio::MenuEntry> entries;
        float room;  // what placement leaves
        float visible;
        bool scrolls;
    };
    std::vector<studio::MenuEntry> described;
    for (int i = 0; i < 12; ++i) described.push_back(entry("d" + std::to_string(i), false, {}, "what it does"));
    // 12 plain are 8 + 336 = 344, under the 13-entry cap; 13 plain would be 372 but cap at 320;
    // none is the 8 px padding; 12 described are 8 + 12·44 = 536, cut to the 384 px room.
    const std::vector<Case> cases{
        {"12 plain", plain(12), 1000, 8 + 12 * 28, false},
        {"13 plain", plain(13), 1000, 320, true},
        {"none", {}, 1000, 8, false},
        // A short but tall menu in a small window: limited to the room and
        // scrolling, so its last entries stay reachable.
        {"12 described in a 400 px window", described, 400 - 16, 384, true},
    };
    for (const Case& c : cases) {
        OpenMenu m = menu_of(c.entries);
        m.room = c.room;
        EXPECT_EQ(menu::scroll_to(m, 200), c.visible) << c.name;
        // An oversized scroll is clamped by scroll_to: to 0 when nothing scrolls, otherwise to
        // content less visible.
        m.scroll = 10000;
        menu::scroll_to(m, 200);
        EXPECT_EQ(m.scroll > 0, c.scrolls) << c.name;
        if (c.scrolls) {
            EXPECT_EQ(m.scroll, menu::content_height(m, 200) - c.visible) << c.name;
        }
    }
}

TEST(MenuLayout, HeadingsWhereTheSectionChanges) {
    // c has no section, so no heading; d's A differs from c's none and gets one, and e's B
    // another.
    OpenMenu m = menu_of({entry("a", false, "A"), entry("b", false, "A"), entry("c"), entry("d", false, "A"),
                          entry("e", false, "B")});
    std::vector<MenuRow> rows = menu::layout_rows(m, 200);
    using K = MenuRow::Kind;
    std::vector<std::pair<K, std::size_t>> kinds;
    for (const MenuRow& r : rows) kinds.emplace_back(r.kind, r.index);
    EXPECT_EQ(kinds, (std::vector<std::pair<K, std::size_t>>{{K::Heading, 0},
                                                             {K::Entry, 0},
                                                             {K::Entry, 1},
                                                             {K::Entry, 2},
                                                             {K::Heading, 3},
                                                             {K::Entry, 3},
                                                             {K::Heading, 4},
                                                             {K::Entry, 4}}));
    // Width 200 less the 4 px inset on each side.
    EXPECT_EQ(rows[0].rect, (render::Rect{4, 4, 192, 24}));
    EXPECT_EQ(rows[1].rect.y, 28);
    // Entries start at 28, after the first heading, and three of them end at 112.
    EXPECT_EQ(rows[4].rect.y, 28 + 3 * 28 + 9);  // a later heading stands 9 below
    EXPECT_EQ(rows[5].rect.y, 28 + 3 * 28 + 33);
    EXPECT_EQ(menu::content_height(m, 200), rows.back().rect.bottom() + 4);
}

TEST(MenuOpen, HighlightsTheCheckedThenTheFirstEnabledAndDismissesTheTooltip) {
    std::optional<OpenMenu> open;
    Tooltip tip;
    views::HoverHelp help;
    help.title = "Play";
    tooltip::update_hover(tip, help, 0);
    ASSERT_TRUE(tooltip::visible(tip, 1));

    studio::PopupMenu popup;
    popup.entries = {entry("a", true), entry("b"), entry("c")};
    // a is disabled, so the first enabled entry, b, is highlighted.
    menu::open(open, tip, popup, 1);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->highlight, 1u);
    EXPECT_FALSE(tooltip::visible(tip, 1));

    popup.entries[2].checked = true;
    // With c checked, the checked pass wins over the first enabled entry.
    menu::open(open, tip, popup, 2);
    EXPECT_EQ(open->highlight, 2u);
    // Reopening replaces the menu rather than adding entries; popup was passed by value, so its
    // entries are still here.
    EXPECT_EQ(open->entries.size(), 3u);
}

TEST(MenuKeys, MoveSkippingDisabledChooseAndClose) {
    std::optional<OpenMenu> open;
    Tooltip tip;
    studio::PopupMenu all_off;
    all_off.entries = {entry("a", true), entry("b", true)};
    // With every entry disabled nothing is highlighted, arrows find nothing and Enter does
    // nothing, but Escape still closes.
    menu::open(open, tip, all_off, 0);
    EXPECT_FALSE(open->highlight);
    EXPECT_EQ(menu::key(*open, Key::ArrowDown), MenuKeyResult::Nothing);
    EXPECT_FALSE(open->highlight);
    EXPECT_EQ(menu::key(*open, Key::Enter), MenuKeyResult::Nothing);
    EXPECT_EQ(menu::key(*open, Key::Escape), MenuKeyResult::Close);

    OpenMenu m = menu_of({entry("a"), entry("b", true), entry("c"), entry("d", true)});
    menu::scroll_to(m, 200);
    EXPECT_EQ(menu::key(m, Key::ArrowUp), MenuKeyResult::Nothing);
    EXPECT_EQ(m.highlight, 2u);  // from none: the last enabled
    menu::key(m, Key::ArrowDown);
    EXPECT_EQ(m.highlight, 0u);  // wraps past the disabled last
    menu::key(m, Key::ArrowUp);
    EXPECT_EQ(m.highlight, 2u);
    EXPECT_EQ(menu::key(m, Key::Space), MenuKeyResult::Choose);
    EXPECT_EQ(menu::key(m, views::key_for_character(U'x')), MenuKeyResult::Nothing);

    std::vector<studio::Action> actions;
    // Highlight 2 is c, so Enter closes the menu and pushes run.c.
    open = m;
    menu::key_event(open, Key::Enter, actions);
    EXPECT_FALSE(open);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(studio::describe(actions[0]), "Command run.c");
}

TEST(MenuKeys, RevealKeepsTheHighlightInView) {
    OpenMenu m = menu_of(plain(20));  // content 8 + 560, visible 320
    menu::scroll_to(m, 200);
    m.highlight = 0;
    // Fifteen steps from 0 reach entry 15, whose row bottom is scrolled to 4 px above the view's
    // bottom.
    for (int i = 0; i < 15; ++i) menu::key(m, Key::ArrowDown);
    ASSERT_EQ(m.highlight, 15u);
    float bottom = 4 + 16 * 28;
    EXPECT_EQ(m.scroll, bottom + 4 - 320);
    menu::key(m, Key::ArrowDown);
    menu::key(m, Key::ArrowDown);
    menu::key(m, Key::ArrowDown);
    menu::key(m, Key::ArrowDown);
    menu::key(m, Key::ArrowDown);  // wraps to the first
    // Entry 0's top is 4, so revealing it scrolls back to 0.
    EXPECT_EQ(m.highlight, 0u);
    EXPECT_EQ(m.scroll, 0);
}

struct MenuPointer : ::testing::Test {
    std::optional<OpenMenu> open;
    std::vector<studio::Action> actions;
    void SetUp() override {
        OpenMenu m = menu_of({entry("a"), entry("b", true), entry("c")});
        // Placed at (100, 100), 200 wide and 8 + 3·28 = 92 tall; y 100 + 4 + 28 + 10 lies in b,
        // the disabled entry, and 56 instead of 28 lies in c.
        m.rect = {100, 100, 200, menu::scroll_to(m, 200)};
        open = m;
    }
    views::PointerShape send(PointerKind kind, float x, float y, float wheel = 0) {
        return menu::pointer(open, {.kind = kind, .wheel_y = wheel, .x = x, .y = y}, actions);
    }
};

TEST_F(MenuPointer, MoveHighlightsEnabledEntriesAndReleaseChoosesThem) {
    EXPECT_EQ(send(PointerKind::Move, 150, 100 + 4 + 28 + 10), views::PointerShape::Arrow);  // disabled
    EXPECT_EQ(open->highlight, std::nullopt);
    EXPECT_EQ(send(PointerKind::Move, 150, 100 + 4 + 56 + 10), views::PointerShape::Hand);
    EXPECT_EQ(open->highlight, 2u);
    // A press inside keeps the menu open and chooses nothing.
    send(PointerKind::Press, 150, 110);
    send(PointerKind::Release, 150, 100 + 4 + 28 + 10);  // over the disabled entry
    ASSERT_TRUE(open);
    EXPECT_TRUE(actions.empty());
    // Leave does not close, and a release over a chooses it with no press before it.
    send(PointerKind::Leave, 0, 0);
    send(PointerKind::Release, 150, 100 + 4 + 10);
    EXPECT_FALSE(open);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(studio::describe(actions[0]), "Command run.a");
}

TEST_F(MenuPointer, PressOutsideOrSecondaryPressCloses) {
    send(PointerKind::Press, 150, 110);
    EXPECT_TRUE(open);
    // (50, 50) is outside the rectangle, so the press closes.
    send(PointerKind::Press, 50, 50);
    EXPECT_FALSE(open);
    // Reopens the menu for the secondary press.
    SetUp();
    send(PointerKind::SecondaryPress, 150, 110);
    EXPECT_FALSE(open);
    EXPECT_TRUE(actions.empty());
}

TEST(MenuWheel, StaysInRange) {
    std::optional<OpenMenu> open = menu_of(plain(20));
    std::vector<studio::Action> actions;
    // 20 plain entries: content 568, visible 320, so the scroll ranges from 0 to 248.
    open->rect = {0, 0, 200, menu::scroll_to(*open, 200)};
    menu::pointer(open, {.kind = PointerKind::Wheel, .wheel_y = 100, .x = 50, .y = 50}, actions);
    EXPECT_EQ(open->scroll, 100);
    menu::pointer(open, {.kind = PointerKind::Wheel, .wheel_y = 10000, .x = 50, .y = 50}, actions);
    EXPECT_EQ(open->scroll, 8 + 20 * 28 - 320);
    menu::pointer(open, {.kind = PointerKind::Wheel, .wheel_y = -100000, .x = 50, .y = 50}, actions);
    EXPECT_EQ(open->scroll, 0);
    menu::pointer(open, {.kind = PointerKind::Wheel, .wheel_y = 100, .x = 500, .y = 50}, actions);
    EXPECT_EQ(open->scroll, 0);  // outside
    // A hit beyond the visible height finds nothing even where a row would be.
    EXPECT_FALSE(menu::hit(*open, 200, 50, 330));
    // y 10 lies in the first entry, which is enabled.
    EXPECT_EQ(menu::hit(*open, 200, 50, 10), (std::pair<bool, std::size_t>{true, 0}));
}

struct MenuPlacement : ::testing::Test {
    std::vector<render::Instance> instances;
    render::TextSystem& system = render::testing::fresh_text_system();
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    render::Painter painter{{0, 0, 800, 600}, instances, system, 1, std::nullopt};
    render::Rect window{0, 0, 800, 600};

    OpenMenu anchored(render::Rect anchor, bool align_right, std::size_t count = 3) {
        OpenMenu m = menu_of(plain(count));
        m.anchor = anchor;
        m.align_right = align_right;
        return m;
    }
};

TEST_F(MenuPlacement, BelowAboveAlignedAndWithinTheMargins) {
    OpenMenu below = anchored({100, 100, 30, 20}, false);
    // Three short labels come out at the 160 px floor; 4 px below the anchor's bottom at 120 gives
    // y 124.
    EXPECT_EQ(menu::place(below, painter, theme, window), (render::Rect{100, 124, 160, 92}));
    EXPECT_EQ(below.rect, (render::Rect{100, 124, 160, 92}));

    OpenMenu above = anchored({100, 540, 30, 20}, false);
    // Below would end at 564 + 92 + 8 > 600, so it flips above: 540 − 4 − 92.
    EXPECT_EQ(menu::place(above, painter, theme, window).y, 540 - 4 - 92);

    OpenMenu right = anchored({400, 100, 26, 24}, true);
    // Right-aligned: the right edge matches the anchor's 400 + 26.
    EXPECT_EQ(menu::place(right, painter, theme, window).right(), 426);

    OpenMenu edge_right = anchored({790, 100, 10, 20}, false);
    // x 790 is clamped to 800 − 160 − 8 = 632, so the right edge is 792.
    EXPECT_EQ(menu::place(edge_right, painter, theme, window).right(), 792);
    OpenMenu edge_left = anchored({0, 100, 26, 24}, true);
    // Right-aligned to 26 would start at −134; the left margin clamp gives 8.
    EXPECT_EQ(menu::place(edge_left, painter, theme, window).x, 8);

    OpenMenu wide_anchor = anchored({100, 100, 300, 20}, false);
    // The anchor's 300 px width wins over the measured width.
    EXPECT_EQ(menu::place(wide_anchor, painter, theme, window).width, 300);

    // Too tall for either side: it keeps 8 px from the top and, limited to
    // the room, from the bottom too.
    OpenMenu tall = anchored({100, 250, 30, 20}, false, 12);
    tall.entries[11].description = "x";
    render::Rect small_window{0, 0, 800, 300};
    // One described entry makes content 8 + 11·28 + 44 = 360 against room 300 − 16 = 284; below
    // the anchor at 274 does not fit and above would start at −38, so y clamps to 8 and the height
    // to 284.
    render::Rect placed = menu::place(tall, painter, theme, small_window);
    EXPECT_EQ(placed.y, 8);
    EXPECT_EQ(placed.height, 284);
}

}  // namespace
}  // namespace morvalet::widgets
