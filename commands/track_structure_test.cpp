/*
 * Tests for the structure edits, run through edit_song on a fuller song that adds a send from E
 * into A and a curve on the group's volume. Each test checks the outcome and the kinds of the
 * emitted operations in order. It then replays the operations with expect_round_trip and inspects
 * the resulting project. The group refusal cases also check that no id was drawn.
 */
#include "commands/track_structure.hpp"

#include <gtest/gtest.h>

#include "commands/structure_edits_fixture.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace op = operation;
using Strings = std::vector<std::string_view>;

const ObjectId send_e_to_a = id(70);

// The small song with a send from E into A and a curve on the group's own
// volume.
model::ProjectRecord song_for_structure() {
    auto project = full_song();
    project.sends.emplace(send_e_to_a, model::SendRecord{send_e_to_a, track_e, track_a, -8});
    project.automation[{group, name("volume")}].emplace(id(71), model::PointRecord{id(71), beats(2), -12});
    return project;
}

// Collects the ids of DeleteTrack operations in emission order, so a test can check that children
// go first.
std::vector<ObjectId> deleted_tracks(const std::vector<Operation>& operations) {
    std::vector<ObjectId> ids;
    for (auto const& op : operations)
        if (auto const* deleted = std::get_if<op::DeleteTrack>(&op)) ids.push_back(deleted->track.id);
    return ids;
}

TEST(DeleteTracks, AGroupGoesWithEverythingOnAndUnderIt) {
    auto const project = song_for_structure();
    // Deleting the group also takes A, which sits inside it.
    auto const deleted = edit_song(project, edit::DeleteTrack{{group}});
    ASSERT_TRUE(deleted.outcome);
    // The sequence is: the two sends touching A, A's clip and its content, two device removals
    // with one curve point removed between them, then A, then the group's volume point and the
    // group itself.
    EXPECT_EQ(operation_kinds(deleted.operations),
              (Strings{"delete-send", "delete-send", "delete-clip", "delete-content", "delete-device", "remove-point",
                       "delete-device", "delete-track", "remove-point", "delete-track"}));
    EXPECT_EQ(deleted_tracks(deleted.operations), (std::vector{track_a, group})) << "children first";

    auto const after = expect_round_trip(project, deleted.operations);  // the stored-form check included
    EXPECT_FALSE(model::find_track(after, group));
    EXPECT_TRUE(after.sends.empty());
    EXPECT_FALSE(after.contents.contains(notes));
    EXPECT_TRUE(after.automation.empty());
}

TEST(DeleteTracks, ADeviceListeningToADeletedTrackListensToNothing) {
    auto project = song_for_structure();
    // A ducker on E, which survives the delete, listens to A through its source parameter.
    auto ducker = device::new_builtin(id(74), track_e, key(0x80), model::DeviceKind::ducker);
    device::set_parameter(ducker, name("source"), model::ParameterValue::track(track_a));
    project.devices.emplace(ducker.id, ducker);
    auto const deleted = edit_song(project, edit::DeleteTrack{{group}});
    ASSERT_TRUE(deleted.outcome);
    auto const after = expect_round_trip(project, deleted.operations);
    // Once the group and A are gone, the source holds no track rather than still naming A.
    EXPECT_EQ(*device::parameter(after.devices.at(ducker.id), name("source")),
              model::ParameterValue::track(std::nullopt));
}

TEST(DeleteTracks, SharedContentStaysAndListsAreCheckedFirst) {
    auto project = song_for_structure();
    // A second clip on E shows the same notes content as A's clip.
    project.clips.emplace(id(72), clip(id(72), track_e, notes, beats(0), beats(2)));
    // Listing A twice deletes it once, and the group above A is not deleted.
    auto const deleted = edit_song(project, edit::DeleteTrack{{track_a, track_a}});
    ASSERT_TRUE(deleted.outcome);
    auto const after = expect_round_trip(project, deleted.operations);
    EXPECT_TRUE(after.contents.contains(notes)) << "the clip on E still shows it";
    EXPECT_TRUE(model::find_track(after, group));

    // An empty list succeeds with no operations.
    auto const nothing = edit_song(project, edit::DeleteTrack{{}});
    EXPECT_TRUE(nothing.outcome);
    EXPECT_TRUE(nothing.operations.empty());
    // The master is refused even when it is listed after a valid track.
    EXPECT_EQ(edit_song(project, edit::DeleteTrack{{track_e, project.master}}).outcome.error(),
              EditError::master_is_fixed());
    EXPECT_EQ(edit_song(project, edit::DeleteTrack{{track_e, id(999)}}).outcome.error(), EditError::missing(id(999)));
}

TEST(GroupTracks, TheGroupTakesTheFirstTracksPlaceAndKeepsTheListOrder) {
    auto project = song_for_structure();
    project.tracks.at(track_b).color = model::TrackColor::teal;
    // B, which sits under the master, comes first, so the group takes B's parent, order key and
    // teal colour. The padded name is stored trimmed.
    auto const grouped = edit_song(project, edit::GroupTracks{{track_b, track_a}, " Bus "});
    ASSERT_TRUE(grouped.outcome);
    EXPECT_EQ(operation_kinds(grouped.operations), (Strings{"create-track", "assign", "assign"}));
    auto const& created = std::get<op::CreateTrack>(grouped.operations[0]).track;
    EXPECT_EQ(created, (model::TrackRecord{id(100), project.master, project.tracks.at(track_b).order, "Bus",
                                           model::TrackColor::teal, model::Mixer{-6, 0, false, false}}));

    // After the replay, the group's children follow the list order, B before A, even though A came
    // from inside the old group.
    auto const after = expect_round_trip(project, grouped.operations);
    auto const children = model::child_tracks(after, id(100));
    ASSERT_EQ(children.size(), 2U);
    EXPECT_EQ(children[0]->id, track_b);
    EXPECT_EQ(children[1]->id, track_a);
}

TEST(GroupTracks, Refusals) {
    auto const project = song_for_structure();
    struct Case {
        std::vector<ObjectId> tracks;
        EditError refusal;
    };
    // The cases are an empty list, the master, an unknown id, a repeated id, and a list holding A
    // with its own parent group.
    for (auto const& [tracks, refusal] : std::vector<Case>{
             {{}, EditError::out_of_range()},
             {{track_e, project.master}, EditError::master_is_fixed()},
             {{track_e, id(999)}, EditError::missing(id(999))},
             {{track_e, track_b, track_e}, EditError::out_of_range()},
             {{track_a, group}, EditError::structure(model::EditRefusal::would_nest_in_itself())},
         }) {
        auto const refused = edit_song(project, edit::GroupTracks{tracks, "Bus"});
        ASSERT_FALSE(refused.outcome);
        EXPECT_EQ(refused.outcome.error(), refusal) << tracks.size();
        // Every refusal comes before any id is drawn.
        EXPECT_EQ(refused.ids.next, 100U);
    }
    // A whitespace-only name is refused as well.
    EXPECT_EQ(edit_song(project, edit::GroupTracks{{track_e}, "  "}).outcome.error(), EditError::out_of_range());
}

TEST(DuplicateTrack, CopiesDevicesCurvesClipsAndOutgoingSends) {
    auto project = song_for_structure();
    // A is soloed here so the test can show that the copy is not.
    project.tracks.at(track_a).mixer = {-4, 0.5F, true, true};
    // A curve on A's own volume checks that the track's curves are copied, not just its devices'
    // curves.
    project.automation[{track_a, name("volume")}].emplace(id(73), model::PointRecord{id(73), beats(1), -9});
    auto const duplicated = edit_song(project, edit::DuplicateTrack{track_a, "A copy"});
    ASSERT_TRUE(duplicated.outcome);
    // Operations follow the rule's order: the track, its two devices, two curve points, the
    // content and clip, then the one outgoing send.
    EXPECT_EQ(operation_kinds(duplicated.operations),
              (Strings{"create-track", "create-device", "create-device", "insert-point", "insert-point",
                       "create-content", "create-clip", "create-send"}));
    auto const after = expect_round_trip(project, duplicated.operations);

    auto const copy = id(100);
    auto const& track = after.tracks.at(copy);
    EXPECT_EQ(track.mixer, (model::Mixer{-4, 0.5F, true, false})) << "the copy is not soloed";
    auto const siblings = model::child_tracks(after, group);
    ASSERT_EQ(siblings.size(), 2U);
    EXPECT_EQ(siblings[1]->id, copy) << "right after the source";

    auto const devices = model::devices_on_track(after, copy);
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_EQ(devices[0]->kind, model::DeviceKind::synth);
    // The synth copy keeps its parameters exactly as they are.
    EXPECT_EQ(devices[0]->parameters, after.devices.at(synth).parameters);
    EXPECT_EQ(model::curve_points(after, {copy, name("volume")}).size(), 1U);
    EXPECT_EQ(model::curve_points(after, {devices[1]->id, name("mix")}).size(), 1U);

    auto const clips = model::clips_on_track(after, copy);
    ASSERT_EQ(clips.size(), 1U);
    // The clip shows a fresh content rather than the original notes.
    EXPECT_NE(clips[0]->content, notes);
    auto const* copied_notes = after.contents.at(clips[0]->content).notes();
    ASSERT_NE(copied_notes, nullptr);
    EXPECT_EQ(copied_notes->size(), 2U);
    EXPECT_FALSE(copied_notes->contains(note_1)) << "the notes have fresh ids";

    // Collects every send with the copy at either end; only the copy of A's send into B may
    // appear.
    std::vector<std::pair<ObjectId, ObjectId>> copied_sends;
    for (auto const& [send_id, record] : after.sends)
        if (record.from == copy || record.to == copy) copied_sends.emplace_back(record.from, record.to);
    EXPECT_EQ(copied_sends, (std::vector<std::pair<ObjectId, ObjectId>>{{copy, track_b}}))
        << "the send from E into A is not copied";
}

TEST(DuplicateTrack, Refusals) {
    auto const project = song_for_structure();
    // The group has a child, so duplicating it is refused as out of range.
    EXPECT_EQ(edit_song(project, edit::DuplicateTrack{group, "G"}).outcome.error(), EditError::out_of_range());
    EXPECT_EQ(edit_song(project, edit::DuplicateTrack{project.master, "M"}).outcome.error(),
              EditError::master_is_fixed());
    EXPECT_EQ(edit_song(project, edit::DuplicateTrack{id(999), "X"}).outcome.error(), EditError::missing(id(999)));

    // A clip on B naming a content the song does not hold makes copy_clips report that content as
    // missing.
    auto dangling = project;
    dangling.clips.at(clip_b).content = id(998);
    EXPECT_EQ(edit_song(dangling, edit::DuplicateTrack{track_b, "B"}).outcome.error(), EditError::missing(id(998)));
}

TEST(SharedReverb, MakesAWetReturnTrackFedFromEachListedTrack) {
    auto const project = song_for_structure();
    // Ids are handed out in creation order: the return track 100, its reverb 101, and the sends
    // 102 and 103 in list order.
    auto const added = edit_song(project, edit::AddSharedReverb{{track_a, track_e}, "Room"});
    ASSERT_TRUE(added.outcome);
    EXPECT_EQ(operation_kinds(added.operations),
              (Strings{"create-track", "create-device", "create-send", "create-send"}));
    auto const after = expect_round_trip(project, added.operations);

    auto const reverb_track = id(100);
    auto const& track = after.tracks.at(reverb_track);
    EXPECT_EQ(track.color, model::TrackColor::slate);
    EXPECT_EQ(model::child_tracks(after, project.master).back()->id, reverb_track);
    auto const& device = after.devices.at(id(101));
    EXPECT_EQ(device.kind, model::DeviceKind::reverb);
    // The return is fully wet.
    EXPECT_EQ(*device::number_parameter(device, name("mix")), 1.0);
    EXPECT_EQ(after.sends.at(id(102)), (model::SendRecord{id(102), track_a, reverb_track, -12}));
    EXPECT_EQ(after.sends.at(id(103)), (model::SendRecord{id(103), track_e, reverb_track, -12}));

    // A list holding the master or an unknown track is refused.
    EXPECT_EQ(edit_song(project, edit::AddSharedReverb{{track_a, project.master}, "Room"}).outcome.error(),
              EditError::master_is_fixed());
    EXPECT_EQ(edit_song(project, edit::AddSharedReverb{{id(999)}, "Room"}).outcome.error(),
              EditError::missing(id(999)));
}

}  // namespace
}  // namespace morvalet::command
