/*
 * Tests the crash report dialog by playing scripted presses, releases, keys and wheel turns
 * against it through a view-model fixture and reading back the actions it pushes and its own
 * fields. Each test starts from a dialog opened over a twenty-line report. Tests call drawn()
 * before reading boxes, so whatever the draw measures can feed the placement they then check.
 * Clicks land at a box's centre, so each box returned by answer_box, toggle_box or close_corner
 * must lie where the dialog actually handles the press.
 */
#include "views/dialogs/crash_report_dialog.hpp"

#include <gtest/gtest.h>

#include "localization/localizer.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace crash_report_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using views::testing::wheel;
using Texts = std::vector<std::string>;

// The window's content area that every placement in these tests is made in.
constexpr render::Rect content{0, 0, 1000, 900};

std::string report_of(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

struct CrashReportTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    // Twenty lines are more than the details box can show at once, which the scrolling test relies
    // on.
    CrashReportDialog dialog = crash_report_state(false, report_of(20));

    // Draws first and only then places, so the returned rect reflects anything the draw measured,
    // such as wider answer labels in another language.
    render::Rect drawn() {
        views::testing::TestFrame frame(1000, 900);
        dialog.draw(fixture.model(), frame.painter, dialog.place(content));
        return dialog.place(content);
    }
    // A full press and release at the box's centre; for box {10, 20, 30, 40} both land at (25,
    // 40).
    std::vector<studio::Action> click(render::Rect rect, render::Rect box) {
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return play(dialog, fixture.model(), rect, {press(x, y), release(x, y)});
    }
};

// Covers a CRLF ending, an empty line kept between two line ends, and empty text giving no lines
// at all.
TEST(CrashReportLines, SplitAtEitherLineEndWithoutATrailingEmptyLine) {
    EXPECT_EQ(report_lines("a\r\nb\nc\n"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(report_lines("a\n\nb"), (Texts{"a", "", "b"}));
    EXPECT_EQ(report_lines(""), Texts{});
}

// Before any draw the measures are the header's defaults, and the placed height comes from them
// alone.
TEST_F(CrashReportTest, OpensWithItsStartingMeasures) {
    EXPECT_EQ(dialog.sentence_lines, 3);
    EXPECT_EQ(dialog.widths, (std::array<float, 4>{129, 94, 101, 94}));
    EXPECT_EQ(dialog.place(content).height, 143 + 54);
}

// The setting value differs from the enum value for decline and always: decline (1) sends "2" and
// always (2) sends "1".
TEST_F(CrashReportTest, EachAnswerGivesItsSettingValueAndCloses) {
    const render::Rect rect = drawn();
    const std::pair<CrashReportDialog::Answer, std::string> answers[] = {
        {CrashReportDialog::send, "0"},
        {CrashReportDialog::decline, "2"},
        {CrashReportDialog::always, "1"},
        {CrashReportDialog::never, "3"},
    };
    // One rect from one draw serves all four clicks, since answering does not move the answer
    // boxes.
    for (const auto& [answer, value] : answers)
        EXPECT_THAT(click(rect, dialog.answer_box(rect, answer)),
                    ActionsAre(Texts{"Command settings.change settings change 15 " + value + " 0", "Overlay closed"}));
    // Send is the rightmost, the others each 8 px further left.
    EXPECT_EQ(dialog.answer_box(rect, CrashReportDialog::send).right(), rect.right() - 13);
    EXPECT_EQ(dialog.answer_box(rect, CrashReportDialog::decline).right(),
              dialog.answer_box(rect, CrashReportDialog::send).x - 8);
}

// The Russian labels are measured during drawn(), and the dialog widens so that never, the
// leftmost answer, still starts at least 13 px inside its left edge.
TEST_F(CrashReportTest, AnswersTooLongForTheDialogWidenItRatherThanLeaveIt) {
    fixture.localizer = localization::bundles_for_language("ru");
    const render::Rect rect = drawn();
    EXPECT_GT(rect.width, 576);
    const render::Rect never = dialog.answer_box(rect, CrashReportDialog::never);
    EXPECT_GE(never.x, rect.x + 13);
    EXPECT_EQ(dialog.answer_box(rect, CrashReportDialog::send).right(), rect.right() - 13);
    // English answers fit the dialog as it is.
    fixture.localizer = localization::bundles_for_language("en");
    // Drawing again in English must bring the width back down, so the widths follow the current
    // language rather than only growing.
    EXPECT_EQ(drawn().width, 576);
}

// (2, 2) lies above the dialog, which place_dialog always puts 80 px below the content's top.
TEST_F(CrashReportTest, LeavingWithoutAnAnswerOnlyCloses) {
    const render::Rect rect = drawn();
    EXPECT_THAT(click(rect, close_corner(rect)), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {press(2, 2)}), ActionsAre(Texts{"Overlay closed"}));
}

// Toggling the details pushes no action; it only changes the dialog's own state, and the next
// placement is 228 px taller.
TEST_F(CrashReportTest, DetailsGrowTheDialogAndScrollToTheLastLine) {
    render::Rect rect = drawn();
    const float closed_height = rect.height;
    EXPECT_TRUE(click(rect, dialog.toggle_box(rect)).empty());
    ASSERT_TRUE(dialog.details_shown);
    rect = drawn();
    EXPECT_EQ(rect.height, closed_height + 228);
    const render::Rect box = dialog.details_box(rect);
    play(dialog, fixture.model(), rect, {wheel(box.x + 5, box.y + 5, 0, 30)});
    EXPECT_EQ(dialog.details_offset, 30);
    // Twenty lines of 14 px in 216: the last line's bottom meets the box at 64.
    play(dialog, fixture.model(), rect, {wheel(box.x + 5, box.y + 5, 0, 500)});
    EXPECT_EQ(dialog.details_offset, 64);
    // Outside the box the wheel does nothing.
    play(dialog, fixture.model(), rect, {wheel(rect.x + 2, rect.y + 2, 0, -500)});
    EXPECT_EQ(dialog.details_offset, 64);
    // Hiding and showing again starts at the top.
    click(rect, dialog.toggle_box(rect));
    // Once hidden the dialog is shorter, so the toggle is found in a fresh placement rather than
    // in the taller rect.
    click(dialog.place(content), dialog.toggle_box(dialog.place(content)));
    EXPECT_TRUE(dialog.details_shown);
    EXPECT_EQ(dialog.details_offset, 0);
}

// Fifteen lines of 14 px take 210 px, less than the 216 px box, so the largest offset is 0 and the
// wheel cannot move it.
TEST_F(CrashReportTest, AShortReportCannotScroll) {
    dialog = crash_report_state(true, report_of(15));
    dialog.details_shown = true;
    const render::Rect rect = drawn();
    const render::Rect box = dialog.details_box(rect);
    play(dialog, fixture.model(), rect, {wheel(box.x + 5, box.y + 5, 0, 100)});
    EXPECT_EQ(dialog.details_offset, 0);
}

// Each probe sits 1 px inside its control's top-left corner; a point in the body away from every
// control keeps the arrow.
TEST_F(CrashReportTest, CursorIsAHandOverEveryControl) {
    const render::Rect rect = drawn();
    const auto shape = [&](render::Rect box) {
        return dialog.hover_help(fixture.model(), rect, box.x + 1, box.y + 1).pointer;
    };
    EXPECT_EQ(shape(dialog.answer_box(rect, CrashReportDialog::never)), views::PointerShape::Hand);
    EXPECT_EQ(shape(dialog.toggle_box(rect)), views::PointerShape::Hand);
    EXPECT_EQ(shape(close_corner(rect)), views::PointerShape::Hand);
    EXPECT_EQ(shape({rect.x + 2, rect.y + 50, 1, 1}), views::PointerShape::Arrow);
}

}  // namespace crash_report_dialog_test
}  // namespace morvalet::dialogs
