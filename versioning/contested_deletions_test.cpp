/*
 * Checks how contested_deletions withholds deletions that a concurrent change from another
 * computer depends on, and how operation_touches decides that dependence. Each test builds
 * transactions, through Computer::edit or the transaction helper with a stamp, covers and
 * operations, passes them through pointers() with the earlier id first, and inspects the map from
 * OperationKey to Contest that comes back. One test also replays the list with materialize_all,
 * showing that withheld operations leave the objects in the song and yield a single divergence.
 * Concurrency here is set by the computer number in each stamp and by what each transaction's
 * covers say it had seen.
 */
#include "versioning/contested_deletions.hpp"

#include <gtest/gtest.h>

#include "versioning/history_fixture.hpp"

namespace morvalet::versioning {
namespace contested_deletions_test {

using namespace testing;
namespace op = command::operation;
namespace fv = command::field_value;
namespace edit = command::edit;
using command::Field;
using command::FieldKind;

// Counts the operations of t that are not assignments and whose alternative sits at an even index
// of the operation variant; the first test compares the number of withheld operations against this
// count.
std::size_t deleting_operations(const Transaction& t) {
    std::size_t count = 0;
    for (const auto& operation : t.operations)
        if (!std::holds_alternative<op::Assign>(operation) && operation.index() % 2 == 0) ++count;
    return count;
}

// Computer 1 deletes the group track at 10 while computer 2, not having seen that, renames a clip
// inside it at 11; since the clip lies under the group, the rename depends on the whole deleting
// transaction.
TEST(ContestedDeletions, GroupDeletedWhileItsChildsClipChangesIsWithheldWhole) {
    Computer a(1, song()), b(2, song());
    const Transaction deleting = a.edit(edit::DeleteTrack{{group}}, 10);
    const Transaction renaming = b.edit(edit::RenameClip{clip, "Verse"}, 11);
    const std::vector<Transaction> list{deleting, renaming};

    const auto contested = contested_deletions(pointers(list));

    // The group, the child, the clip, its content, the send and the reverb:
    // every deleting operation of the transaction is withheld.
    ASSERT_GE(deleting_operations(deleting), 4u);
    ASSERT_EQ(contested.size(), deleting_operations(deleting));
    // Every withheld operation, whatever it removed, names the top deleted object, the group,
    // together with the deleting and the changing transaction ids.
    const Contest expected{deleted::Track{group}, deleting.id, renaming.id};
    for (const auto& [key, contest] : contested) {
        EXPECT_EQ(key.transaction, deleting.id);
        EXPECT_EQ(contest, expected);
    }

    // Replayed, the group survives with all it held and the change.
    const MaterialisedLine line = materialize_all(stored_of(list));
    // Withholding keeps both deleted tracks, and the clip keeps the name given by the concurrent
    // rename.
    for (const ObjectId id : {group, child}) EXPECT_TRUE(line.state.tracks.contains(id));
    ASSERT_TRUE(line.state.clips.contains(clip));
    EXPECT_EQ(line.state.clips.at(clip).name, "Verse");
    EXPECT_TRUE(line.state.contents.contains(notes));
    EXPECT_TRUE(line.state.sends.contains(send));
    EXPECT_TRUE(line.state.devices.contains(reverb));
    // Nothing counts as skipped: the withheld operations show up as contests instead, one per
    // withheld operation.
    EXPECT_EQ(line.skipped, 0u);
    EXPECT_EQ(line.contests.size(), contested.size());
    // The equal contests make one divergence.
    ASSERT_EQ(line.divergences.size(), 1u);
    EXPECT_EQ(line.divergences[0], (Divergence{Divergence::Deletion{deleted::Track{group}, deleting.id, renaming.id}}));
}

// One deletion of the clip by computer 1 at 10, paired with changes that differ in author, time
// and what each side had seen; only a change from another computer that neither side had covered
// is a contest, whether its stamp is later or earlier.
TEST(ContestedDeletions, OnlyConcurrentChangesFromAnotherComputerContest) {
    // The expected Contest names deleted::Clip{clip, notes}: the clip together with its content,
    // taken from the deleted clip record.
    const Transaction deleting = transaction(stamp(10, 1), {}, {op::DeleteClip{song().clips.at(clip)}});
    // Renames the deleted clip from Riff to Verse, so it touches the clip in every case that uses
    // it.
    const op::Assign rename{Field::of(FieldKind::clip_name, clip), fv::Name{"Riff"}, fv::Name{"Verse"}};
    struct Case {
        const char* name;
        Transaction change;
        // Replaces the deletion's covers, so a case can say that the deletion had already seen the
        // change.
        commands::Covers deletion_seen;
        bool contested;
    };
    // stamp(11, 1, 1) comes from computer 1 like the deletion and is not contested although it had
    // not seen it; covers({stamp(10, 1)}) and covers({stamp(9, 2)}) make one side include the
    // other.
    const Case cases[] = {
        {"another computer, concurrent", transaction(stamp(11, 2), {}, {rename}), {}, true},
        {"another computer, earlier and concurrent", transaction(stamp(9, 2), {}, {rename}), {}, true},
        {"the same computer, unseen", transaction(stamp(11, 1, 1), {}, {rename}), {}, false},
        {"the change had seen the deletion", transaction(stamp(11, 2), covers({stamp(10, 1)}), {rename}), {}, false},
        {"the deletion had seen the change", transaction(stamp(9, 2), {}, {rename}), covers({stamp(9, 2)}), false},
        {"the change touches another object",
         transaction(stamp(11, 2), {}, {op::Assign{Field::of(FieldKind::marker_name, marker), fv::Name{"A"}, fv::Name{"B"}}}),
         {}, false},
    };
    for (const Case& c : cases) {
        Transaction deletion = deleting;
        deletion.seen = c.deletion_seen;
        std::vector<Transaction> list{deletion, c.change};
        // Puts the earlier id first, as the other tests do by hand; only the changes stamped at 9
        // are swapped ahead of the deletion.
        if (c.change.id < deletion.id) std::swap(list[0], list[1]);
        const auto contested = contested_deletions(pointers(list));
        EXPECT_EQ(contested.size(), c.contested ? 1u : 0u) << c.name;
        // The size check guards begin(), so a wrong count is reported by the EXPECT above instead
        // of reading from an empty map.
        if (c.contested && contested.size() == 1) {
            // The withheld operation is the deletion's only one, at index 0 of its operations.
            EXPECT_EQ(contested.begin()->first, (OperationKey{deletion.id, 0})) << c.name;
            EXPECT_EQ(contested.begin()->second,
                      (Contest{deleted::Clip{clip, notes}, deletion.id, c.change.id}))
                << c.name;
        }
    }
}

// Clip and content deleted together while another computer changes one note's velocity from 100 to
// 90 in that content; both deleting operations are withheld and both name the clip, not the
// content.
TEST(ContestedDeletions, ClipAndItsContentAreWithheldForANoteChange) {
    const auto song_now = song();
    const op::Assign velocity{Field::of_note(FieldKind::note_velocity, notes, note), fv::Velocity{100},
                              fv::Velocity{90}};
    const std::vector<Transaction> list{
        transaction(stamp(10, 1), {}, {op::DeleteClip{song_now.clips.at(clip)},
                                       op::DeleteContent{notes, song_now.contents.at(notes)}}),
        transaction(stamp(11, 2), {}, {velocity}),
    };
    const auto contested = contested_deletions(pointers(list));
    ASSERT_EQ(contested.size(), 2u);
    for (const auto& [key, contest] : contested)
        EXPECT_EQ(contest, (Contest{deleted::Clip{clip, notes}, stamp(10, 1), stamp(11, 2)}));
}

// A point has no dependents of its own; only the deletion of its device draws a point removal into
// a contest.
TEST(ContestedDeletions, PointsAreContestedOnlyThroughTheirDevice) {
    const auto song_now = song();
    const model::PointRecord removed = song_now.automation.at(cutoff).at(point);
    const op::InsertPoint another{cutoff, model::PointRecord{song_id(50), beats(4), 2000}};

    // Only the point is removed: a concurrent point in its curve changes nothing.
    const std::vector<Transaction> alone{transaction(stamp(10, 1), {}, {op::RemovePoint{cutoff, removed}}),
                                         transaction(stamp(11, 2), {}, {another})};
    // Removing one point while another is inserted on the same curve contests nothing.
    EXPECT_TRUE(contested_deletions(pointers(alone)).empty());

    // The device goes with its point while another computer changes the
    // device: both removals are withheld, naming the device.
    const op::Assign cutoff_change{Field::device_parameter(synth, parameter("cutoff")),
                                   fv::Parameter{model::ParameterValue::number(1800)},
                                   fv::Parameter{model::ParameterValue::number(900)}};
    const std::vector<Transaction> with_device{
        transaction(stamp(10, 1), {}, {op::RemovePoint{cutoff, removed}, op::DeleteDevice{song_now.devices.at(synth)}}),
        transaction(stamp(11, 2), {}, {cutoff_change})};
    const auto contested = contested_deletions(pointers(with_device));
    // Two entries, the point removal and the device deletion, both naming deleted::Device{synth}.
    ASSERT_EQ(contested.size(), 2u);
    for (const auto& [key, contest] : contested)
        EXPECT_EQ(contest, (Contest{deleted::Device{synth}, stamp(10, 1), stamp(11, 2)}));
}

// Two concurrent renames of the deleted marker, from computer 3 at 11 and computer 2 at 12; the
// contest names the one with the earlier stamp, stamp(11, 3), even though its computer number is
// larger.
TEST(ContestedDeletions, TheEarliestConcurrentChangeIsNamed) {
    const op::Assign rename{Field::of(FieldKind::marker_name, marker), fv::Name{"Chorus"}, fv::Name{"Bridge"}};
    const std::vector<Transaction> list{
        transaction(stamp(10, 1), {}, {op::DeleteMarker{song().markers.at(marker)}}),
        transaction(stamp(11, 3), {}, {rename}),
        transaction(stamp(12, 2), {}, {rename}),
    };
    const auto contested = contested_deletions(pointers(list));
    ASSERT_EQ(contested.size(), 1u);
    EXPECT_EQ(contested.begin()->second.changed_by, stamp(11, 3));
}

// Each deleted track record names the other as its parent, and the concurrent rename of child
// sends the search up that ring; the bound of 2 is the number of deleting operations.
TEST(ContestedDeletions, RingsOfParentsInDamagedRecordsEnd) {
    // Two deleted tracks naming each other as parents.
    const std::vector<Transaction> list{
        transaction(stamp(10, 1), {}, {op::DeleteTrack{track_record(child, group, 1, "Child")},
                                       op::DeleteTrack{track_record(group, child, 1, "Group")}}),
        transaction(stamp(11, 2), {}, {op::Assign{Field::of(FieldKind::track_name, child), fv::Name{"Child"},
                                                  fv::Name{"Lead"}}}),
    };
    // What matters is that the walk up the parents ends.
    EXPECT_LE(contested_deletions(pointers(list)).size(), 2u);
}

// Pairs of deleted object and operation for operation_touches: an operation touches the object
// when it writes one of its fields, places or creates something inside or onto it, sends to it,
// plays its content, or edits a point on its curve; its own deletion, other objects' fields and
// any deleted point are not touched.
TEST(OperationTouches, FollowsWhatEachObjectDependsOn) {
    const auto song_now = song();
    // Builds an assignment with the same value as from and to; only the field matters to
    // operation_touches here.
    const auto assign = [](Field field, command::FieldValue to) { return op::Assign{field, to, to}; };
    // Records made only to be created by the cases: a track under group, a copy of the clip with
    // id 41 moved to bass that still plays notes, a reverb on group, and a point on group's volume
    // curve.
    model::TrackRecord under_group = track_record(song_id(40), group, 1, "New");
    model::ClipRecord clip_of_notes = song_now.clips.at(clip);
    clip_of_notes.id = song_id(41);
    clip_of_notes.track = bass;
    model::DeviceRecord on_group = builtin(song_id(42), group, model::DeviceKind::reverb);
    const model::AutomationTarget group_volume{group, parameter("volume")};
    const model::PointRecord a_point{song_id(43), beats(1), 0};

    struct Case {
        const char* name;
        DeletedObject object;
        command::Operation operation;
        bool touches;
    };
    const Case cases[] = {
        {"track field", deleted::Track{group}, assign(Field::of(FieldKind::track_muted, group), fv::Flag{true}), true},
        {"another track's field", deleted::Track{group}, assign(Field::of(FieldKind::track_muted, bass), fv::Flag{true}),
         false},
        {"moved into the track", deleted::Track{group},
         assign(Field::of(FieldKind::track_place, bass), fv::Place{group, key(1)}), true},
        {"clip moved onto the track", deleted::Track{group},
         assign(Field::of(FieldKind::clip_track, clip), fv::Track{group}), true},
        {"track made inside it", deleted::Track{group}, op::CreateTrack{under_group}, true},
        {"clip made on it", deleted::Track{bass}, op::CreateClip{clip_of_notes}, true},
        {"send made to it", deleted::Track{group}, op::CreateSend{model::SendRecord{song_id(44), bass, group, 0}},
         true},
        {"device made on it", deleted::Track{group}, op::CreateDevice{on_group}, true},
        {"point on its own curve", deleted::Track{group}, op::InsertPoint{group_volume, a_point}, true},
        {"its deletion", deleted::Track{group}, op::DeleteTrack{song_now.tracks.at(group)}, false},
        {"clip field", deleted::Clip{clip, notes}, assign(Field::of(FieldKind::clip_fade_out, clip), fv::Duration{beats(1)}),
         true},
        {"note of the clip's content", deleted::Clip{clip, notes},
         op::InsertNote{notes, model::NoteRecord{song_id(45), 6000, beats(1), beats(1), 90}}, true},
        {"a clip made to play the content", deleted::Content{notes}, op::CreateClip{clip_of_notes}, true},
        {"the note's own field", deleted::Note{notes, note},
         assign(Field::of_note(FieldKind::note_pitch, notes, note), fv::Pitch{6100}), true},
        {"another note's field", deleted::Note{notes, note},
         assign(Field::of_note(FieldKind::note_pitch, notes, song_id(45)), fv::Pitch{6100}), false},
        {"send level", deleted::Send{send}, assign(Field::of(FieldKind::send_level, send), fv::Volume{-3}), true},
        {"tempo change field", deleted::TempoChange{song_id(46)},
         assign(Field::of(FieldKind::tempo_change_tempo, song_id(46)), fv::Tempo{90}), true},
        {"device field", deleted::Device{synth}, assign(Field::of(FieldKind::device_enabled, synth), fv::Flag{false}),
         true},
        {"point on the device's curve", deleted::Device{synth}, op::InsertPoint{cutoff, a_point}, true},
        {"a point is never touched", deleted::Point{synth, point}, op::InsertPoint{cutoff, a_point}, false},
    };
    // Each failure names its case.
    for (const Case& c : cases) EXPECT_EQ(operation_touches(c.object, c.operation), c.touches) << c.name;
}

}  // namespace
}  // namespace morvalet::versioning
