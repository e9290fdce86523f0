/*
 * Exercises the studio's edit entry points on the fixture's small song: single edits, gestures,
 * held taps, live automation, undo and redo, and the "nothing given" report. The helpers find
 * tracks by name, read volumes, reach the session the studio edits, and count the after_edit lines
 * in the fixture's log. Each case opens its own fixture, so the log, status list and session start
 * fresh. Transaction counts are compared with the number the session held at the start, because
 * the small song already has some.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/live_automation.hpp"
#include "model/project.hpp"
#include "session/session.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::studio {
namespace studio_edit_test {

using command::EditCommand;
namespace edit = command::edit;

// A missing name fails the test but returns a default id, so the test goes on with an id that
// matches no track.
model::ObjectId track_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, track] : studio.song()->tracks)
        if (track.name == name) return id;
    ADD_FAILURE() << "no track " << name;
    return {};
}

float volume_of(const Studio& studio, const std::string& name) {
    return studio.song()->tracks.at(track_named(studio, name)).mixer.volume;
}

// Reaches the session through line_in_use, the same one the studio's edit methods change.
session::Session& session_of(Studio& studio) { return versioning::line_in_use(*studio.history()).session; }

// taken returns every line since the fixture opened, so this is the total number of edits that
// reached after_edit.
std::size_t after_edits(testing::StudioFixture& fixture) {
    const auto lines = fixture.log->taken();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "after_edit"));
}

// Builders for the four GestureStep alternatives, which apply_gesture_edit tells apart by which
// one it holds.
GestureStep begin() { return {GestureStep::Begin{}}; }
GestureStep step(EditCommand edit) { return {GestureStep::Step{std::move(edit)}}; }
GestureStep end() { return {GestureStep::End{}}; }
GestureStep cancel() { return {GestureStep::Cancel{}}; }

TEST(ApplyEdit, ChangedUnchangedAndRefused) {
    struct Case {
        const char* name;
        bool unknown_track;
        float volume;
        bool changes;
        std::vector<std::string> status;
    };
    // Volumes are given relative to the track's start. -12 changes the volume, 0 changes nothing
    // and reports nothing, and an unknown track is refused with a status naming its id.
    const Case cases[] = {
        {"changed", false, -12.0f, true, {}},
        {"no operation", false, 0.0f, false, {}},
        {"refused", true, -12.0f, false, {"That was refused: Session(Refused(Missing(ffffffff.12345)))"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        // Set first so the case can show that only an edit that changes something clears the mark.
        studio->redo_available = true;
        // This id is on no track; the refusal text shows it as ffffffff.12345.
        const auto keys = c.unknown_track ? model::ObjectId{0xffffffff, 12345} : track_named(*studio, "Keys");
        const std::size_t transactions = session_of(*studio).transactions.size();

        // Volumes are relative to the track's own, so that 0 changes nothing.
        const float start = c.unknown_track ? 0.0f : volume_of(*studio, "Keys");
        // For the refused case start is 0, so the edit asks for -12 on a track that does not
        // exist.
        EXPECT_EQ(studio->apply_edit(edit::SetVolume{keys, start + c.volume}), c.changes);
        EXPECT_EQ(studio->redo_available, !c.changes);
        EXPECT_EQ(studio->project.last_edit.has_value(), c.changes);
        EXPECT_EQ(after_edits(fixture), c.changes ? 1u : 0u);
        EXPECT_EQ(studio->project.open->unsaved_since().has_value(), c.changes);
        EXPECT_EQ(session_of(*studio).transactions.size(), transactions + (c.changes ? 1 : 0));
        EXPECT_EQ(std::vector<std::string>(studio->status.begin(), studio->status.end()), c.status);
        if (c.changes) {
            EXPECT_EQ(volume_of(*studio, "Keys"), start - 12.0f);
            // The transaction's stamp takes its physical part from the fixture's wall clock.
            EXPECT_EQ(session_of(*studio).transactions.back().id.physical, testing::fixture_now_ms);
        }
    }
}

// With no project the studio has no history, so every entry point returns before it changes
// anything or reports.
TEST(ApplyEdit, OnTheStartScreenChangesNothing) {
    testing::StudioFixture fixture;
    fixture.with_project = false;
    auto studio = fixture.open();
    EXPECT_FALSE(studio->apply_edit(edit::RenameProject{"Song"}));
    studio->undo();
    studio->redo();
    studio->apply_gesture_edit(begin());
    EXPECT_TRUE(studio->status.empty());
    EXPECT_EQ(after_edits(fixture), 0u);
}

TEST(Gestures, BecomeOneTransactionOrNone) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");
    const std::size_t transactions = session_of(*studio).transactions.size();

    // Begin, two steps, finish: one transaction holding the last step.
    studio->redo_available = true;
    // While the gesture is open, the steps change what is shown but add no transaction; End
    // records one set_volume transaction holding -9.
    studio->apply_gesture_edit(begin());
    EXPECT_TRUE(studio->gesture_running);
    studio->apply_gesture_edit(step(edit::SetVolume{keys, -3.0f}));
    studio->apply_gesture_edit(step(edit::SetVolume{keys, -9.0f}));
    EXPECT_EQ(volume_of(*studio, "Keys"), -9.0f) << "the step is what is shown";
    EXPECT_EQ(session_of(*studio).transactions.size(), transactions);
    studio->apply_gesture_edit(end());
    EXPECT_FALSE(studio->gesture_running);
    EXPECT_EQ(session_of(*studio).transactions.size(), transactions + 1);
    EXPECT_EQ(session_of(*studio).transactions.back().kind, command::EditKind::set_volume);
    EXPECT_EQ(volume_of(*studio, "Keys"), -9.0f);
    EXPECT_FALSE(studio->redo_available);
    EXPECT_TRUE(studio->project.last_edit.has_value());

    // Cancel gives the song back as it was before the gesture.
    studio->apply_gesture_edit(begin());
    studio->apply_gesture_edit(step(edit::SetVolume{keys, 2.0f}));
    // The song goes back to -9, the gesture is gone, and the transaction count is unchanged.
    studio->apply_gesture_edit(cancel());
    EXPECT_EQ(volume_of(*studio, "Keys"), -9.0f);
    EXPECT_FALSE(session_of(*studio).gesture.has_value());
    EXPECT_EQ(session_of(*studio).transactions.size(), transactions + 1);

    // An edit made during a drag closes the drag first: two transactions.
    studio->apply_gesture_edit(begin());
    studio->apply_gesture_edit(step(edit::SetVolume{keys, 1.0f}));
    // The drag is finished before the rename, so this drag (at 1.0) and the rename add two
    // transactions, three more than at the start.
    EXPECT_TRUE(studio->apply_edit(edit::RenameProject{"Renamed"}));
    EXPECT_FALSE(session_of(*studio).gesture.has_value());
    EXPECT_EQ(session_of(*studio).transactions.size(), transactions + 3);
    EXPECT_EQ(volume_of(*studio, "Keys"), 1.0f);
    EXPECT_EQ(studio->song()->name, "Renamed");
    EXPECT_TRUE(studio->status.empty());
}

TEST(Gestures, ARefusedStepIsReportedAndTheDragGoesOn) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");
    studio->apply_gesture_edit(begin());
    studio->apply_gesture_edit(step(edit::SetVolume{keys, -3.0f}));
    // The missing track is refused and reported, but the drag stays open, and End keeps -3 from
    // the accepted step.
    studio->apply_gesture_edit(step(edit::SetVolume{model::ObjectId{0xffffffff, 1}, -4.0f}));
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0], "That was refused: Session(Refused(Missing(ffffffff.1)))");
    studio->apply_gesture_edit(end());
    EXPECT_EQ(volume_of(*studio, "Keys"), -3.0f);

    // A track that another track was put into since cannot be taken away.
    studio->status.clear();
    // Adds "Group" at the top level, then "Inside" within it.
    ASSERT_TRUE(studio->apply_edit(edit::AddTrack{std::nullopt, command::Placement::last(), "Group", std::nullopt}));
    ASSERT_TRUE(studio->apply_edit(
        edit::AddTrack{track_named(*studio, "Group"), command::Placement::last(), "Inside", std::nullopt}));
    // With Inside's undo entry dropped, Group's entry is on top of the stack, and undoing it is
    // refused because Inside was built on it.
    session_of(*studio).undo_stack.pop_back();
    studio->undo();
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0], "\"Add track\" cannot be undone: something was built on it since. Undo moves on "
                                 "to the edit before it");
    EXPECT_FALSE(studio->redo_available);
}

TEST(Gestures, AHeldTapIsFinishedBeforeTheNextEdit) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const std::size_t transactions = session_of(*studio).transactions.size();
    // Two taps and an open tap gesture holding a tempo step. apply_edit ends them first, so
    // set_tempo is recorded just before rename_project.
    studio->taps = {Instant{}, Instant{} + std::chrono::milliseconds(500)};
    studio->apply_gesture_edit(begin());
    studio->apply_gesture_edit(step(edit::SetTempo{100.0}));
    studio->tap_gesture_open = true;

    EXPECT_TRUE(studio->apply_edit(edit::RenameProject{"After the taps"}));
    EXPECT_TRUE(studio->taps.empty());
    EXPECT_FALSE(studio->tap_gesture_open);
    EXPECT_FALSE(studio->gesture_running);
    const auto& recorded = session_of(*studio).transactions;
    ASSERT_EQ(recorded.size(), transactions + 2);
    EXPECT_EQ(recorded[recorded.size() - 2].kind, command::EditKind::set_tempo);
    EXPECT_EQ(recorded.back().kind, command::EditKind::rename_project);
}

TEST(Gestures, AStoppedDragMovesTheVolumeEvenWhereItIsAutomated) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");
    const model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
    // A volume point at position 0. With no output the studio is not playing, so the drag moves
    // the volume itself: the curve keeps one point and End clears written_automation.
    ASSERT_TRUE(studio->apply_edit(edit::WriteAutomation{volume, {{rational::exact(0, 1), -1.0}}}));

    studio->apply_gesture_edit(begin());
    studio->apply_gesture_edit(step(edit::SetVolume{keys, -5.0f}));
    studio->apply_gesture_edit(end());
    EXPECT_EQ(volume_of(*studio, "Keys"), -5.0f);
    EXPECT_EQ(model::curve_points(*studio->song(), volume).size(), 1u);
    EXPECT_FALSE(studio->written_automation.has_value());
}

// The rule as the studio applies it while playing, with the heard position
// moving on between the steps.
TEST(LiveAutomation, PointsFollowThePositionHeard) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");
    const auto drums = track_named(*studio, "Drums");
    const model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
    ASSERT_TRUE(studio->apply_edit(edit::WriteAutomation{volume, {{rational::exact(0, 1), -1.0}}}));
    const model::ProjectRecord& song = *studio->song();
    using rational::exact;

    // Carried from call to call, as the studio's written_automation is during a drag.
    std::optional<WrittenAutomation> written;
    struct Step {
        units::Rational heard;
        float volume;
        std::vector<edit::AutomationPoint> points;
        units::Rational to;
    };
    // The range always starts at 2, the first position heard. A step at the same position adds a
    // second point there. A position heard before the last point adds nothing and leaves the end
    // at 5/2.
    const Step steps[] = {
        {exact(2, 1), -2.0f, {{exact(2, 1), -2.0}}, exact(2, 1)},
        {exact(5, 2), -3.0f, {{exact(2, 1), -2.0}, {exact(5, 2), -3.0}}, exact(5, 2)},
        {exact(5, 2), -4.0f, {{exact(2, 1), -2.0}, {exact(5, 2), -3.0}, {exact(5, 2), -4.0}}, exact(5, 2)},
        // Heard before the last point (the loop wrapped): nothing is added.
        {exact(1, 1), -5.0f, {{exact(2, 1), -2.0}, {exact(5, 2), -3.0}, {exact(5, 2), -4.0}}, exact(5, 2)},
        {exact(3, 1), -6.0f,
         {{exact(2, 1), -2.0}, {exact(5, 2), -3.0}, {exact(5, 2), -4.0}, {exact(3, 1), -6.0}}, exact(3, 1)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(rational::to_beats(s.heard));
        const auto made = live_automation_edit(song, edit::SetVolume{keys, s.volume}, s.heard, written);
        ASSERT_TRUE(made.has_value());
        const auto* range = std::get_if<edit::WriteAutomationRange>(&*made);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->target, volume);
        EXPECT_EQ(range->from, exact(2, 1));
        EXPECT_EQ(range->to, s.to);
        ASSERT_EQ(range->points.size(), s.points.size());
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            EXPECT_EQ(range->points[i].at, s.points[i].at) << i;
            EXPECT_EQ(range->points[i].value, s.points[i].value) << i;
        }
    }

    // The edit it gives applies: the drag's span is rewritten.
    ASSERT_TRUE(studio->apply_edit(*live_automation_edit(song, edit::SetVolume{keys, -7.0f}, exact(4, 1), written)));
    // The point at 0 plus the five written points (2, 5/2, 5/2, 3 and 4) make 6.
    EXPECT_EQ(model::curve_points(*studio->song(), volume).size(), 6u);

    // Without points on the target, and for other edits, the update stays.
    std::optional<WrittenAutomation> none;
    // Drums has no volume points, and muting is not written as automation; both give no edit and
    // leave none empty.
    EXPECT_FALSE(live_automation_edit(*studio->song(), edit::SetVolume{drums, -2.0f}, exact(1, 1), none));
    EXPECT_FALSE(live_automation_edit(*studio->song(), edit::Mute{keys, true}, exact(1, 1), none));
    EXPECT_FALSE(none.has_value());
}

TEST(LiveAutomation, AnotherTargetStartsItsOwnList) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");
    const model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
    const model::AutomationTarget pan{keys, model::ParameterName::builtin("pan")};
    ASSERT_TRUE(studio->apply_edit(edit::WriteAutomation{volume, {{rational::exact(0, 1), -1.0}}}));
    ASSERT_TRUE(studio->apply_edit(edit::WriteAutomation{pan, {{rational::exact(0, 1), 0.0}}}));

    std::optional<WrittenAutomation> written;
    ASSERT_TRUE(live_automation_edit(*studio->song(), edit::SetVolume{keys, -2.0f}, rational::exact(1, 1), written));
    // Switching to pan starts a new list at the heard 3 with one point of 0.5; the volume list is
    // not carried over.
    const auto made = live_automation_edit(*studio->song(), edit::SetPan{keys, 0.5f}, rational::exact(3, 1), written);
    ASSERT_TRUE(made.has_value());
    const auto& range = std::get<edit::WriteAutomationRange>(*made);
    EXPECT_EQ(range.target, pan);
    EXPECT_EQ(range.from, rational::exact(3, 1));
    ASSERT_EQ(range.points.size(), 1u);
    EXPECT_EQ(range.points[0].value, 0.5);
}

TEST(UndoRedo, MarksAndMessages) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");
    const float start = volume_of(*studio, "Keys");
    ASSERT_TRUE(studio->apply_edit(edit::SetVolume{keys, -9.0f}));
    ASSERT_TRUE(studio->apply_edit(edit::SetPan{keys, 0.5f}));

    // Two undos that change the song keep the redo mark; an edit clears it.
    studio->undo();
    // Each undo that changes the song sets the mark; the redo below brings back -9 and keeps it.
    EXPECT_TRUE(studio->redo_available);
    studio->undo();
    EXPECT_TRUE(studio->redo_available);
    EXPECT_EQ(volume_of(*studio, "Keys"), start);
    studio->redo();
    EXPECT_EQ(volume_of(*studio, "Keys"), -9.0f);
    EXPECT_TRUE(studio->redo_available);
    ASSERT_TRUE(studio->apply_edit(edit::RenameProject{"Again"}));
    EXPECT_FALSE(studio->redo_available);

    // A redo that finds nothing clears the mark.
    studio->redo_available = true;
    // A redo with nothing to redo clears a mark that was set by hand.
    studio->redo();
    EXPECT_FALSE(studio->redo_available);

    // Undo during a gesture drops the gesture and says nothing.
    studio->apply_gesture_edit(begin());
    // Undo during a gesture drops the step (volume back to -9) but undoes nothing earlier: the
    // name stays "Again" and no status is pushed.
    studio->apply_gesture_edit(step(edit::SetVolume{keys, 3.0f}));
    studio->undo();
    EXPECT_FALSE(session_of(*studio).gesture.has_value());
    EXPECT_EQ(volume_of(*studio, "Keys"), -9.0f);
    EXPECT_EQ(studio->song()->name, "Again");
    EXPECT_TRUE(studio->status.empty());

    // Undoing everything, then once more with the stack empty: no message.
    while (!session_of(*studio).undo_stack.empty()) studio->undo();
    // With the stack empty, kind_to_undo gives none, so the last undo pushes no message.
    studio->status.clear();
    studio->undo();
    EXPECT_TRUE(studio->status.empty());
}

TEST(UndoRedo, WhatCannotBeUndoneIsNamed) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto keys = track_named(*studio, "Keys");

    // The volume set again by a later edit whose undo entry is gone (as
    // when it came from elsewhere): nothing is left to undo of the first.
    ASSERT_TRUE(studio->apply_edit(edit::SetVolume{keys, -9.0f}));
    ASSERT_TRUE(studio->apply_edit(edit::SetVolume{keys, -3.0f}));
    // Dropping the -3 entry leaves the -9 entry on top. Its undo finds the volume changed since,
    // says so, and leaves -3 in place.
    session_of(*studio).undo_stack.pop_back();
    studio->redo_available = false;
    studio->undo();
    EXPECT_FALSE(studio->redo_available);
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0], "Nothing left to undo of \"Set volume\": it has been changed since");
    EXPECT_EQ(volume_of(*studio, "Keys"), -3.0f);
}

TEST(ReportNothingGiven, NamesTheCommandOrItsId) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // The fake window knows device.add-plugin, so it is named by its message; the unknown id is
    // named as it stands.
    studio->report_nothing_given("device.add-plugin");
    studio->report_nothing_given("no.such-command");
    ASSERT_EQ(studio->status.size(), 2u);
    EXPECT_EQ(studio->status[0], "Add plugin: nothing was given to act on");
    EXPECT_EQ(studio->status[1], "no.such-command: nothing was given to act on");
}

}  // namespace studio_edit_test
}  // namespace morvalet::studio
