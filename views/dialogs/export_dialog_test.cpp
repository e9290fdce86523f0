/*
 * Tests drive ExportDialog through a fixture view model, with an export list that the test edits
 * between steps; the dialog's line source returns that list. Each step re-places the dialog in a
 * fixed content area, and a click presses and releases at a box's centre. The tests cover the span
 * text, the start command's choice bytes, locking while an export starts or runs, following only
 * exports newer than `seen_export`, growth for a finished export's remark, asks that started no
 * export, and the buttons.
 */
#include "views/dialogs/export_dialog.hpp"

#include <gtest/gtest.h>

#include "model/records.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/glyphs.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace export_dialog_test {

using studio::ProcessLine;
using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using Texts = std::vector<std::string>;

// Each call to rect() re-places the dialog in this area, so the height it reports reflects what
// the dialog measured in its last drawing.
constexpr render::Rect content{0, 0, 1000, 900};

// Every line carries the same label; only the id, state and progress vary between tests.
ProcessLine line(std::uint64_t id, decltype(ProcessLine::state) state, std::optional<float> progress = {}) {
    ProcessLine made;
    made.label = "Saved as /tmp/song.wav";
    made.state = std::move(state);
    made.progress = progress;
    made.id = id;
    return made;
}

struct ExportDialogTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    // The dialog below is built with `seen_export` 4, so it must treat this finished export as not
    // its own.
    std::vector<ProcessLine> exports{line(4, ProcessLine::Done{})};  // an earlier export
    // The lambda captures `this`, so the dialog sees each push to or pop from `exports` made after
    // construction.
    ExportDialog dialog{[this](const views::ViewModel&) { return exports; }, 4};

    render::Rect rect() { return dialog.place(content); }
    // Plays the given events against the dialog placed as rect() gives it and returns the actions
    // it emitted.
    std::vector<studio::Action> steps(std::initializer_list<views::testing::Step> given) {
        return play(dialog, fixture.model(), rect(), given);
    }
    std::vector<studio::Action> click(render::Rect box) {
        // The box's centre, for example (x + w/2, y + h/2), so press and release both land inside
        // it.
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return steps({press(x, y), release(x, y)});
    }
};

TEST_F(ExportDialogTest, SpanTextsReadBarsBeatsTicksAndTheLength) {
    model::ProjectRecord& song = fixture.song;
    // With 4/4, a quarter note is one beat and four beats make a bar.
    song.time_signature = {4, units::NoteValue::quarter};
    // At 120 BPM a quarter note lasts 0.5 s, so the length in seconds is beats × 0.5.
    song.tempo_map = tempo_map::from_tempo(120);
    const auto span = [&](units::Rational from, units::Rational to) {
        return export_span_text(fixture.model(), song, from, to);
    };
    // Nine beats: eight fill bars 1 and 2, so the end falls on bar 3, beat 2; 9 × 0.5 s gives 4.5
    // s.
    EXPECT_EQ(span(units::Rational(), units::Rational::whole(9)), "001.1.000 to 003.2.000 · 4.5 s");
    // An empty span still prints both positions and a zero length with one decimal place.
    EXPECT_EQ(span(units::Rational(), units::Rational()), "001.1.000 to 001.1.000 · 0.0 s");
    // The length is rounded to tenths before it is split into minutes.
    const struct {
        units::Rational beats;  // at 120 BPM, half a second each
        const char* length;
    } lengths[] = {
        {units::Rational::from_reduced(2997, 25), "59.9 s"},   // 59.94 s
        {units::Rational::from_reduced(2998, 25), "1 min 0 s"},  // 59.96 s
        {units::Rational::whole(370), "3 min 5 s"},
        {units::Rational::whole(371), "3 min 5.5 s"},
        {units::Rational::from_reduced(7399, 20), "3 min 5 s"},  // 184.975 s
        {units::Rational::from_reduced(739, 2), "3 min 4.8 s"},  // 184.75 s
    };
    for (const auto& length : lengths)
        EXPECT_TRUE(span(units::Rational(), length.beats).ends_with(std::string("· ") + length.length)) << length.length;
    song.tempo_map = tempo_map::from_tempo(122);
    // 512 beats × 60 / 122 ≈ 251.80 s, which is 4 min 11.8 s; 512 / 4 = 128 full bars puts the end
    // at bar 129.
    EXPECT_EQ(span(units::Rational(), units::Rational::whole(512)), "001.1.000 to 129.1.000 · 4 min 11.8 s");
    // In 6/8 the beat becomes the eighth note and a bar holds three quarter notes.
    song.time_signature = {6, units::NoteValue::eighth};
    // A quarter of a quarter note is half an eighth-note beat, shown as 480 ticks; 0.125 s prints
    // as 0.1 s.
    EXPECT_EQ(span(units::Rational(), units::Rational::from_reduced(1, 4)), "001.1.000 to 001.1.480 · 0.1 s");
    // Three quarter notes fill one 6/8 bar, so the end is bar 2, beat 1; the time is still 3 × 0.5
    // s.
    EXPECT_EQ(span(units::Rational(), units::Rational::whole(3)), "001.1.000 to 002.1.000 · 1.5 s");
}

TEST_F(ExportDialogTest, ChoicesGoIntoTheStartCommandAndLockTheDialog) {
    // 616 is the height with the default one-line details and no status area.
    EXPECT_EQ(rect().height, 616) << "before it starts an export";
    // Picks the second option for range, format and files, and leaves loudness at its first.
    for (auto [section, option] : {std::pair{0, 1}, {1, 1}, {3, 1}}) click(dialog.option_box(rect(), section, option));
    EXPECT_EQ(dialog.chosen, (std::array<std::uint8_t, 4>{1, 1, 0, 1}));
    // The choices print two digits per byte, highest byte first, with range in the lowest byte:
    // {1,1,0,1} reads files 01, loudness 00, format 01, range 01.
    EXPECT_THAT(steps({key(views::Key::Enter)}),
                ActionsAre(Texts{"Command project.export.start export choices 01000101"}));
    // Starting adds the status area, which takes the height from 616 to 653.
    EXPECT_EQ(rect().height, 653);
    // Starting: locked, a second start does nothing and the options stay.
    EXPECT_TRUE(dialog.locked(fixture.model()));
    EXPECT_TRUE(steps({key(views::Key::Enter)}).empty());
    click(dialog.option_box(rect(), 0, 0));
    EXPECT_EQ(dialog.chosen[0], 1);
    // Rendering: Escape stops the export it follows, not the older one.
    exports.push_back(line(9, ProcessLine::Running{}, 0.5f));
    EXPECT_THAT(steps({key(views::Key::Escape)}), ActionsAre(Texts{"Command process.cancel process 9", "Overlay closed"}));
}

TEST_F(ExportDialogTest, ADoneExportStaysShownAndExportAgainFollowsOnlyANewer) {
    // Starts an export so that the dialog waits for a process newer than 4.
    steps({key(views::Key::Enter)});
    exports.push_back(line(9, ProcessLine::Done{}));
    {
        views::testing::TestFrame frame(1000, 900);
        // The drawing happens while the studio still lists process 9, so the dialog has seen that
        // line before it is dropped.
        dialog.draw(fixture.model(), frame.painter, rect());
    }
    exports.pop_back();  // the studio dropped the finished process
    ASSERT_TRUE(dialog.current_line(fixture.model()));
    EXPECT_EQ(dialog.current_line(fixture.model())->id, 9u);
    EXPECT_FALSE(dialog.locked(fixture.model()));
    // A finished export unlocks the dialog, so Enter starts again, here with every choice still at
    // zero.
    EXPECT_THAT(steps({key(views::Key::Enter)}), ActionsAre(Texts{"Command project.export.start export choices 00000000"}));
    EXPECT_EQ(dialog.seen_export, 9u);
    // Once `seen_export` reaches 9, the kept line is no longer this dialog's.
    EXPECT_FALSE(dialog.current_line(fixture.model()));
    // With no export to follow, Escape sends no cancel command and only closes the dialog.
    EXPECT_THAT(steps({key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
}

TEST_F(ExportDialogTest, WhatAFinishedExportLeftOutStandsUnderItsLineAndTheDialogGrowsForIt) {
    steps({key(views::Key::Enter)});
    // A finished export whose remark is long enough to wrap over several lines.
    exports.push_back(line(9, ProcessLine::Done{"Cello is silent in the file: it is not on this computer. Harp is "
                                                 "silent in the file: the instrument library cannot be reached."}));
    const render::Rect before = rect();
    const render::Color warning = fixture.base.theme.warning;
    const auto drawn = [&](render::Rect at) {
        views::testing::TestFrame frame(1000, 900);
        dialog.draw(fixture.model(), frame.painter, at);
        return frame.instances;
    };
    // This drawing measures the remark's lines, which the next place() then uses.
    drawn(before);
    // The next layout makes room for the remark's lines, which stay clear
    // of the buttons.
    const render::Rect after = rect();
    // The dialog must grow by at least two more 14-pixel lines.
    EXPECT_GE(after.height, before.height + 2 * 14);
    const auto instances = drawn(after);
    // The remark starts one 14-pixel line below the top of the status area and must end above
    // Export.
    const float top = dialog.status_top(after) + 14;
    const float bottom = dialog.start_box(after).y;
    EXPECT_TRUE(views::testing::glyphs_in(instances, warning, {after.x, top, after.width, bottom - top}).any);
    // No warning-coloured glyph may reach down into the button row.
    EXPECT_FALSE(views::testing::glyphs_in(instances, warning, {after.x, bottom, after.width, after.bottom() - bottom}).any);
}

TEST_F(ExportDialogTest, AnAskThatStartedNoExportLeavesStarting) {
    // The pair is the studio's count of asks that started no export plus that ask's message;
    // starting records the count of 3 as already seen.
    fixture.base.export_asks = {3, std::nullopt};  // earlier dialogs' asks
    steps({key(views::Key::Enter)});
    EXPECT_TRUE(dialog.locked(fixture.model()));
    // The chooser failed: the options, Export and Close are back.
    fixture.base.export_asks = {4, "no session bus is running"};
    EXPECT_FALSE(dialog.locked(fixture.model()));
    EXPECT_TRUE(dialog.ask_ended(fixture.model()));
    click(dialog.option_box(rect(), 1, 1));
    EXPECT_EQ(dialog.chosen[1], 1);
    // Only format is 1, so only the second-lowest byte reads 01.
    EXPECT_THAT(steps({key(views::Key::Enter)}), ActionsAre(Texts{"Command project.export.start export choices 00000100"}));
    // Restarting records the count of 4, so the dialog waits for a newer ask.
    EXPECT_TRUE(dialog.locked(fixture.model())) << "waiting again for the new ask";
    EXPECT_THAT(steps({key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
}

TEST_F(ExportDialogTest, AFailedExportUnlocks) {
    steps({key(views::Key::Enter)});
    // Process 10 is newer than 4; its failure ends the wait just as a finished export would.
    exports.push_back(line(10, ProcessLine::Failed{"disk full"}));
    EXPECT_FALSE(dialog.locked(fixture.model()));
    click(dialog.option_box(rect(), 2, 1));
    EXPECT_EQ(dialog.chosen[2], 1);
}

TEST_F(ExportDialogTest, ButtonsAndAPressOutside) {
    {
        views::testing::TestFrame frame(1000, 900);
        // A drawing comes first, as in use, so the boxes the test clicks are the ones the dialog
        // drew.
        dialog.draw(fixture.model(), frame.painter, rect());
    }
    EXPECT_THAT(click(dialog.close_box(rect())), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(click(close_corner(rect())), ActionsAre(Texts{"Overlay closed"}));
    // A press near the content's corner lands outside the dialog and closes it.
    EXPECT_THAT(steps({press(2, 2)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(click(dialog.start_box(rect())),
                ActionsAre(Texts{"Command project.export.start export choices 00000000"}));
    // Once the Start click has begun an export, the option area shows the arrow pointer instead of
    // a hand.
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect(), rect().x + 30, rect().y + 80).pointer,
              views::PointerShape::Arrow);  // options are locked while starting
}

}  // namespace export_dialog_test
}  // namespace morvalet::dialogs
