/*
 * Runs DivergencesDialog through scripted pointer and key steps over seven sample rows and checks
 * the actions it pushes. The fixture draws once on construction, so button widths and list sizes
 * are set before any step. `rows` returns the member `listed` by value on each call, so a test can
 * change the rows between steps.
 */
#include "views/dialogs/divergences_dialog.hpp"

#include <gtest/gtest.h>

#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace divergences_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::move;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using Texts = std::vector<std::string>;

constexpr render::Rect content{0, 0, 1000, 900};

std::vector<studio::DivergenceRow> divergences(std::size_t count) {
    std::vector<studio::DivergenceRow> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({"Volume of Bass", "Kept here: -6 dB", "Elsewhere: -3 dB", 100 + i, true});
    return rows;
}

struct DivergencesTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    std::vector<studio::DivergenceRow> listed = divergences(7);
    // Members initialise in declaration order, so `listed` is filled before the dialog reads its
    // size, 7, here.
    DivergencesDialog dialog{[this](const views::ViewModel&) { return listed; }, listed.size()};
    render::Rect rect = dialog.place(content);

    DivergencesTest() { draw(); }
    void draw() {
        views::testing::TestFrame frame(1000, 900);
        dialog.draw(fixture.model(), frame.painter, rect);
    }
    std::vector<studio::Action> steps(std::initializer_list<views::testing::Step> given) {
        return play(dialog, fixture.model(), rect, given);
    }
    std::vector<studio::Action> click(render::Rect box) {
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return steps({press(x, y), release(x, y)});
    }
};

TEST_F(DivergencesTest, HeightIsFixedByTheRowsAtOpen) {
    // Seven rows cap at four: 95 + 4 · 104.
    EXPECT_EQ(rect.height, 95 + 416);
    listed.resize(2);
    EXPECT_EQ(dialog.place(content).height, 95 + 416);
    DivergencesDialog none{[](const views::ViewModel&) { return std::vector<studio::DivergenceRow>{}; }, 0};
    EXPECT_EQ(none.place(content).height, 139);
    // With no rows and nothing selected, Enter pushes nothing.
    EXPECT_TRUE(play(none, fixture.model(), none.place(content), {key(views::Key::Enter)}).empty());
}

TEST_F(DivergencesTest, RowButtonsSettleTheirRow) {
    EXPECT_THAT(click(dialog.keep_box(rect, 1)), ActionsAre(Texts{"Command divergence.keep divergence 101"}));
    EXPECT_THAT(click(dialog.bring_back_box(rect, 2)), ActionsAre(Texts{"Command divergence.bring-back divergence 102"}));
    listed[2].can_bring_back = false;
    // Press and release on a bring-back whose row cannot be brought back push nothing.
    EXPECT_TRUE(click(dialog.bring_back_box(rect, 2)).empty());
}

TEST_F(DivergencesTest, EnterKeepsTheRowUnderThePointer) {
    // Twenty px into row 2; the move selects it and the Enter keeps divergence 102.
    const float y = dialog.row_top(rect, 2) + 20;
    EXPECT_THAT(steps({move(rect.x + 100, y), key(views::Key::Enter)}),
                ActionsAre(Texts{"Command divergence.keep divergence 102"}));
    // Leave clears the selection, so the Enter after it pushes nothing.
    EXPECT_TRUE(steps({views::testing::leave(0, 0), key(views::Key::Enter)}).empty());
}

TEST_F(DivergencesTest, KeysMoveAndScrollTheSelection) {
    steps({key(views::Key::ArrowUp)});
    EXPECT_EQ(dialog.selected, 6u);
    // Up with nothing selected picks row 6, scrolled to 728 − 416 = 312.
    EXPECT_EQ(dialog.list.offset, 7 * 104 - dialog.list.visible);
    steps({key(views::Key::ArrowDown)});
    EXPECT_EQ(dialog.selected, 6u);  // stays on the last
    // Eight ups from row 6 stop at row 0, scrolled back to the top.
    for (int i = 0; i < 8; ++i) steps({key(views::Key::ArrowUp)});
    EXPECT_EQ(dialog.selected, 0u);
    EXPECT_EQ(dialog.list.offset, 0);
    // Settled rows leave: the selection keeps to the rows there are.
    listed.resize(1);
    steps({key(views::Key::ArrowDown)});
    EXPECT_EQ(dialog.selected, 0u);
}

TEST_F(DivergencesTest, ButtonsScrolledOutOfTheListDoNothing) {
    const render::Rect area = DivergencesDialog::list_area(rect);
    steps({views::testing::wheel(rect.x + 100, area.y + 10, 0, 100)});
    ASSERT_EQ(dialog.list.offset, 100);
    // Row 0's Keep now lies under the header, inside the dialog.
    const render::Rect hidden = dialog.keep_box(rect, 0);
    // The box runs from the dialog's y + 11 to y + 39, above the list starting at y + 45, so the
    // click lands outside the list.
    ASSERT_LT(hidden.bottom(), area.y);
    ASSERT_GT(hidden.y, rect.y);
    EXPECT_TRUE(click(hidden).empty());
}

TEST_F(DivergencesTest, ClosingPaths) {
    EXPECT_THAT(steps({key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
    // A press outside the dialog closes it.
    EXPECT_THAT(steps({press(2, 2)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(click(close_corner(rect)), ActionsAre(Texts{"Overlay closed"}));
}

}  // namespace divergences_dialog_test
}  // namespace morvalet::dialogs
