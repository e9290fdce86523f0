/*
 * Runs the automation and send rules through edit_song on the fixture songs. Each test checks the
 * outcome or exact refusal, the kinds of operations recorded, the id counter, and that
 * expect_round_trip applies the operations to give the expected project. In these songs the first
 * drawn id is 100, so an unchanged ids.next of 100 shows that nothing was drawn.
 */
#include "commands/automation_rules.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "commands/structure_edits_fixture.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace op = operation;
using Strings = std::vector<std::string_view>;

// The one curve that the range, delete and move tests edit.
const model::AutomationTarget volume_of_b{track_b, name("volume")};

// Track B's volume with points at 2, 4, 8 and 8 1/16.
model::ProjectRecord song_with_volume_curve() {
    auto project = full_song();
    auto& curve = project.automation[volume_of_b];
    std::uint64_t next = 60;
    // Point ids run 60 to 63, all at -3. The last sits 1/16 beat past 8, so a range ending at 8
    // must keep it.
    for (auto const at : {beats(2), beats(4), beats(8), beats(129, 16)}) {
        curve.emplace(id(next), model::PointRecord{id(next), at, -3});
        ++next;
    }
    return project;
}

std::vector<Rational> positions(const model::ProjectRecord& project, const model::AutomationTarget& target) {
    std::vector<Rational> at;
    // Positions come in the order curve_points yields them, and are compared as is against the
    // expected lists.
    for (auto const& point : model::curve_points(project, target)) at.push_back(point.at);
    return at;
}

TEST(AutomationRules, RangeWriteReplacesThePointsFromStartToEndInclusive) {
    auto const project = song_with_volume_curve();
    auto const written = edit_song(project, edit::WriteAutomationRange{volume_of_b, beats(4), beats(8),
                                                                       {{beats(5), 0}, {beats(6), -1}}});
    ASSERT_TRUE(written.outcome);
    // Range 4 to 8 removes the points at 4 and 8 and writes the two new ones. Both removals come
    // before both inserts.
    EXPECT_EQ(operation_kinds(written.operations),
              (Strings{"remove-point", "remove-point", "insert-point", "insert-point"}));
    auto const after = expect_round_trip(project, written.operations);
    EXPECT_EQ(positions(after, volume_of_b), (std::vector{beats(2), beats(5), beats(6), beats(129, 16)}));

    // A reversed range is refused even with no points to write.
    auto const backwards = edit_song(project, edit::WriteAutomationRange{volume_of_b, beats(8), beats(4), {}});
    EXPECT_EQ(backwards.outcome.error(), EditError::out_of_range());
    // A bad third value refuses before anything is removed or an id drawn.
    auto const bad = edit_song(project, edit::WriteAutomationRange{volume_of_b, beats(4), beats(8),
                                                                   {{beats(5), 0}, {beats(6), 0}, {beats(7), 40}}});
    EXPECT_EQ(bad.outcome.error(), EditError::out_of_range());
    EXPECT_TRUE(bad.operations.empty());
    EXPECT_EQ(bad.ids.next, 100U);
}

TEST(AutomationRules, PointWritesCheckTheTargetFirst) {
    auto const project = full_song();
    struct Case {
        model::AutomationTarget target;
        EditError refusal;
    };
    // Each bad target must give exactly its refusal: either a missing object or a parameter its
    // owner lacks.
    for (auto const& [target, refusal] : std::vector<Case>{
             {{clip_a, name("volume")}, EditError::missing(clip_a)},
             {{track_a, name("cutoff")}, EditError::no_such_parameter(track_a)},
             {{reverb, name("nothing")}, EditError::no_such_parameter(reverb)},
         }) {
        auto const refused = edit_song(project, edit::WriteAutomation{target, {{beats(0), 0}}});
        // The parameter text is printed so a failing case names itself.
        EXPECT_EQ(refused.outcome.error(), refusal) << target.parameter.text();
    }

    auto const written = edit_song(project, edit::WriteAutomation{{reverb, name("mix")}, {{beats(3), 0.9}}});
    ASSERT_TRUE(written.outcome);
    EXPECT_EQ(operation_kinds(written.operations), (Strings{"insert-point"}));
    expect_round_trip(project, written.operations);

    // A plug-in's knobs are automated like any number parameter.
    auto const knob = edit_song(project, edit::WriteAutomation{{plugin, name("p3")}, {{beats(1), 2.5}}});
    ASSERT_TRUE(knob.outcome);
    expect_round_trip(project, knob.operations);
    // A knob the plug-in does not have is still refused.
    EXPECT_EQ(edit_song(project, edit::WriteAutomation{{plugin, name("p9")}, {{beats(1), 0}}}).outcome.error(),
              EditError::no_such_parameter(plugin));
}

TEST(AutomationRules, DeleteRemovesEachKnownPointOnce) {
    auto const project = song_with_volume_curve();
    // Point 61 is listed twice and 999 not at all, yet exactly one removal is recorded.
    auto const deleted = edit_song(project, edit::DeleteAutomation{volume_of_b, {id(61), id(999), id(61)}});
    ASSERT_TRUE(deleted.outcome);
    EXPECT_EQ(operation_kinds(deleted.operations), (Strings{"remove-point"}));
    expect_round_trip(project, deleted.operations);

    // A known curve with an unknown point, and a target on object 999, both succeed with nothing
    // recorded.
    for (auto const& target : {volume_of_b, model::AutomationTarget{id(999), name("volume")}}) {
        auto const nothing = edit_song(project, edit::DeleteAutomation{target, {id(998)}});
        EXPECT_TRUE(nothing.outcome);
        EXPECT_TRUE(nothing.operations.empty());
    }
}

TEST(AutomationRules, MovingAPointWritesItAnewWithANewId) {
    auto const project = song_with_volume_curve();
    // Point 61 already sits at 4 with -3, so this move records nothing.
    auto const still = edit_song(project, edit::MoveAutomationPoint{volume_of_b, id(61), beats(4), -3});
    EXPECT_TRUE(still.outcome);
    EXPECT_TRUE(still.operations.empty());

    auto const moved = edit_song(project, edit::MoveAutomationPoint{volume_of_b, id(61), beats(17, 4), -3});
    ASSERT_TRUE(moved.outcome);
    ASSERT_EQ(operation_kinds(moved.operations), (Strings{"remove-point", "insert-point"}));
    // The reinserted point takes the first drawn id, 100, not 61.
    EXPECT_EQ(std::get<op::InsertPoint>(moved.operations[1]).point.id, id(100));
    auto const after = expect_round_trip(project, moved.operations);
    EXPECT_FALSE(model::find_curve_point(after, volume_of_b, id(61)));

    EXPECT_EQ(edit_song(project, edit::MoveAutomationPoint{volume_of_b, id(999), beats(1), 0}).outcome.error(),
              EditError::missing(id(999)));
    // A bad value or a negative position is refused even though the point exists.
    EXPECT_EQ(edit_song(project, edit::MoveAutomationPoint{volume_of_b, id(61), beats(4), 13}).outcome.error(),
              EditError::out_of_range());
    EXPECT_EQ(edit_song(project, edit::MoveAutomationPoint{volume_of_b, id(61), beats(-1), 0}).outcome.error(),
              EditError::out_of_range());
}

TEST(SendRules, AddLevelAndRemove) {
    auto const project = full_song();
    auto const missing = id(999);
    // A missing end is refused whichever side it is on, and the error names the missing track.
    for (auto const& [from, to] : std::vector<std::pair<ObjectId, ObjectId>>{{track_e, missing}, {missing, track_e}}) {
        auto const refused = edit_song(project, edit::AddSend{from, to, -6});
        EXPECT_EQ(refused.outcome.error(), EditError::missing(missing));
        EXPECT_EQ(refused.ids.next, 100U) << "no id is drawn";
    }
    // 13 and NaN are both refused as send levels.
    for (float const level : {13.0F, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(edit_song(project, edit::AddSend{track_e, track_b, level}).outcome.error(),
                  EditError::out_of_range())
            << "a level the stored song cannot hold";

    auto const added = edit_song(project, edit::AddSend{track_e, track_b, -10});
    ASSERT_TRUE(added.outcome);
    auto const with_send = expect_round_trip(project, added.operations);
    // The new send takes id 100, the first one drawn.
    EXPECT_EQ(with_send.sends.at(id(100)), (model::SendRecord{id(100), track_e, track_b, -10}));

    // The fixture send already holds -6, so setting it again records nothing.
    EXPECT_TRUE(edit_song(project, edit::SetSendLevel{send, -6}).operations.empty());
    auto const levelled = edit_song(project, edit::SetSendLevel{send, -3});
    ASSERT_TRUE(levelled.outcome);
    EXPECT_EQ(expect_round_trip(project, levelled.operations).sends.at(send).level, -3);
    EXPECT_EQ(edit_song(project, edit::SetSendLevel{missing, 0}).outcome.error(), EditError::missing(missing));

    auto const removed = edit_song(project, edit::RemoveSend{send});
    ASSERT_TRUE(removed.outcome);
    // The fixture holds just this one send, so removing it leaves sends empty.
    EXPECT_TRUE(expect_round_trip(project, removed.operations).sends.empty());
    EXPECT_EQ(edit_song(project, edit::RemoveSend{missing}).outcome.error(), EditError::missing(missing));
}

}  // namespace
}  // namespace morvalet::command
