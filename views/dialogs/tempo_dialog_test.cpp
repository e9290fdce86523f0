/*
 * Tests the tempo dialog by placing it in 1000 by 700 content and playing scripted key events
 * through it. The cases cover the opening text, selection and placement; which texts are accepted
 * or refused; the edit each target kind produces; when the refusal line goes away; and that the
 * line is painted in the theme's warning colour.
 */
#include "views/dialogs/tempo_dialog.hpp"

#include <gtest/gtest.h>

#include "commands/edit_command.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace tempo_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::typed;

constexpr render::Rect content{0, 0, 1000, 700};

struct TempoDialogTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;

    // The caret and anchor are collapsed at the end so that Enter submits exactly this text, not a
    // selection typed over.
    std::vector<studio::Action> submit(TempoDialog& dialog, std::string text) {
        dialog.text.text = std::move(text);
        dialog.text.caret = dialog.text.anchor = dialog.text.text.size();
        return play(dialog, fixture.model(), dialog.place(content), {key(views::Key::Enter)});
    }
};

// 120 becomes "120.00". Anchor 0 and caret 6 select all six characters, and keep_width is still 52
// because no draw has run.
TEST_F(TempoDialogTest, OpensWithTwoDecimalsSelected) {
    TempoDialog dialog = tempo_dialog_for_clips({{1, 5}}, 120);
    EXPECT_EQ(dialog.text.text, "120.00");
    EXPECT_EQ(dialog.text.anchor, 0u);
    EXPECT_EQ(dialog.text.caret, 6u);
    EXPECT_EQ(dialog.keep_width, 52);
    EXPECT_EQ(dialog.place(content), (render::Rect{276, 80, 448, 191}));
}

TEST_F(TempoDialogTest, AcceptsAndRefusesTexts) {
    struct Case {
        std::string text;
        std::optional<double> tempo;
    };
    // Accepted: a trailing unit word, surrounding spaces, and the inclusive bounds 20 and 400.
    // Refused: a comma decimal, an exponent, values just outside the range, an empty text and a
    // plain word.
    const Case cases[] = {
        {"87 BPM", 87},   {" 87.5 ", 87.5}, {"20", 20},          {"400", 400},         {"87,5", std::nullopt},
        {"1e2", std::nullopt}, {"400.01", std::nullopt}, {"19.99", std::nullopt}, {"", std::nullopt},
        {"fast", std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so one case's refusal cannot carry into the next; the new
        // change at whole 4 must come back as the edit's position.
        TempoDialog dialog(studio::TempoDialogData::NewChange{units::Rational::whole(4)}, 100);
        std::vector<studio::Action> actions = submit(dialog, c.text);
        if (!c.tempo) {
            EXPECT_TRUE(actions.empty()) << c.text;
            EXPECT_TRUE(dialog.refused) << c.text;
            continue;
        }
        ASSERT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit add-tempo-change", "Overlay closed"}))
            << c.text;
        const auto& edit = std::get<command::edit::AddTempoChange>(std::get<studio::Action::Edit>(actions[0].value).edit);
        EXPECT_EQ(edit.tempo, *c.tempo) << c.text;
        EXPECT_EQ(edit.at, units::Rational::whole(4));
        EXPECT_FALSE(dialog.refused);
    }
}

TEST_F(TempoDialogTest, EachTargetGetsItsOwnEdit) {
    TempoDialog clips = tempo_dialog_for_clips({{1, 5}, {1, 6}}, 98.5);
    // Submitting the dialog's own "98.50" checks that the opening text parses back to the given
    // tempo.
    std::vector<studio::Action> actions = submit(clips, clips.text.text);
    ASSERT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit set-clip-tempo", "Overlay closed"}));
    const auto& set = std::get<command::edit::SetRecordingSetting>(std::get<studio::Action::Edit>(actions[0].value).edit);
    EXPECT_EQ(set.clips, (std::vector<model::ObjectId>{{1, 5}, {1, 6}}));
    EXPECT_EQ(std::get<command::edit::recording::Tempo>(set.setting).tempo, 98.5);

    TempoDialog change(studio::TempoDialogData::Change{{2, 9}}, 140);
    actions = submit(change, "141");
    ASSERT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit set-tempo-change", "Overlay closed"}));
    const auto& changed = std::get<command::edit::SetTempoChange>(std::get<studio::Action::Edit>(actions[0].value).edit);
    EXPECT_EQ(changed.tempo_change, (model::ObjectId{2, 9}));
    EXPECT_EQ(changed.tempo, 141);
}

TEST_F(TempoDialogTest, TypingAfterARefusalHidesTheLine) {
    TempoDialog dialog(studio::TempoDialogData::NewChange{}, 100);
    // 9000 is above 400, so it is refused.
    submit(dialog, "9000");
    ASSERT_TRUE(dialog.refused);
    // A caret move changes nothing and keeps the line.
    play(dialog, fixture.model(), dialog.place(content), {key(views::Key::ArrowLeft)});
    EXPECT_TRUE(dialog.refused);
    // Backspace changes the text, so the refusal line goes away.
    play(dialog, fixture.model(), dialog.place(content), {key(views::Key::Backspace)});
    EXPECT_FALSE(dialog.refused);
    submit(dialog, "x");
    // Typed text arrives as IME input, which clears the refusal as well.
    play(dialog, fixture.model(), dialog.place(content), {typed("1")});
    EXPECT_FALSE(dialog.refused);
}

TEST_F(TempoDialogTest, RefusalLineIsDrawnInTheWarningColour) {
    TempoDialog dialog(studio::TempoDialogData::NewChange{}, 100);
    const render::Rect rect = dialog.place(content);
    const auto warning_pixels = [&] {
        views::testing::TestFrame frame(1000, 700);
        dialog.draw(fixture.model(), frame.painter, rect);
        const render::testing::Image image = frame.rasterize();
        const render::Color w = fixture.base.theme.warning;
        int count = 0;
        // Scans the band where the refusal line is drawn: the dialog's y of 80 plus 115, for 18
        // rows, from x 289 to 576. A pixel counts when each channel is within 40 of the warning
        // colour.
        for (std::uint32_t y = 115 + 80; y < 115 + 80 + 18; ++y)
            for (std::uint32_t x = 276 + 13; x < 276 + 300; ++x) {
                const auto p = image.at(x, y);
                if (std::abs(p[0] - w.r * 255) < 40 && std::abs(p[1] - w.g * 255) < 40 && std::abs(p[2] - w.b * 255) < 40)
                    ++count;
            }
        return count;
    };
    EXPECT_EQ(warning_pixels(), 0);
    // "0" is below 20, so it is refused and the line is drawn on the next call.
    submit(dialog, "0");
    EXPECT_GT(warning_pixels(), 10);
}

}  // namespace tempo_dialog_test
}  // namespace morvalet::dialogs
