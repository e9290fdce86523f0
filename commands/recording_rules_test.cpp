/*
 * Tests of the recording settings rules, run through the shared edit fixture. Each case builds a
 * song whose recording is shown by clip_b and the extra clip twin, then runs a
 * SetRecordingSetting. It checks the outcome and the number of operations recorded, and, through
 * expect_applies_and_undoes, the song after applying those operations and after undoing them. In
 * the tempo cases the expected clip lengths and content offsets are the old values times the new
 * effective tempo over the old one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/edit_rules_fixture.hpp"
#include "commands/song_fixture.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace recording_rules_test {

using namespace testing;
namespace fv = field_value;
namespace op = operation;
namespace rec = edit::recording;
using F = FieldKind;

// A second clip (1,30) on track B showing the recording of clip_b, at [0, 4)
// from 1 beat into it.
const ObjectId twin = id(30);
// Starts from the fixture song and sets its single tempo, rebuilding the tempo map after the
// change. It then gives the recording its following mode and own tempo and adds twin. song_tempo
// defaults to 120, which the later tempo cases count on.
model::ProjectRecord song_with_two_takes(model::AudioFollowing following,
                                         std::optional<double> own_tempo, double song_tempo = 120) {
    auto project = song();
    project.tempo_map.tempo = song_tempo;
    tempo_map::rebuild(project.tempo_map);
    auto& recording = *project.contents.at(audio).audio();
    recording.following = following;
    recording.tempo = own_tempo;
    auto take = clip(twin, track_b, audio, beats(0), beats(4));
    take.content_offset = beats(1);
    project.clips.emplace(twin, take);
    return project;
}

// Reads back the recording that both clip_b and twin show; the dereference expects that content to
// still be audio.
const model::AudioReferenceRecord& recording_in(const model::ProjectRecord& project) {
    return *project.contents.at(audio).audio();
}

TEST(RecordingSettings, ReachEachRecordingOnceAfterCheckingEveryClip) {
    auto const before = song_with_two_takes(model::AudioFollowing::as_recorded, std::nullopt);
    // Both clips show one recording, so the transposition yields a single assign rather than one
    // per clip.
    auto const ran = run(before, edit::SetRecordingSetting{{clip_b, twin}, rec::Transposition{2}});
    ASSERT_TRUE(ran.outcome);
    ASSERT_EQ(ran.operations.size(), 1u);
    EXPECT_EQ(recording_in(expect_applies_and_undoes(before, ran.operations)).transposition, 2);

    // A bad clip anywhere in the list fails the whole edit, and the error names it: clip_a shows
    // content that is not audio, and id 99 names no clip.
    EXPECT_EQ(run(before, edit::SetRecordingSetting{{clip_b, clip_a}, rec::Reversed{true}})
                  .outcome.error(),
              EditError::not_audio(clip_a));
    EXPECT_EQ(run(before, edit::SetRecordingSetting{{clip_b, id(99)}, rec::Reversed{true}})
                  .outcome.error(),
              EditError::missing(id(99)));
    // An empty clip list, and a level the recording already holds, both produce no operation.
    EXPECT_TRUE(run(before, edit::SetRecordingSetting{{}, rec::Reversed{true}}).operations.empty());
    EXPECT_TRUE(run(before, edit::SetRecordingSetting{{clip_b}, rec::Level{0}}).operations.empty());

    // Reached through twin alone, each of these changes is still exactly one assign.
    for (edit::RecordingSetting const setting :
         {edit::RecordingSetting{rec::Reversed{true}}, edit::RecordingSetting{rec::Level{-6}}}) {
        auto const changed = run(before, edit::SetRecordingSetting{{twin}, setting});
        ASSERT_TRUE(changed.outcome);
        EXPECT_EQ(changed.operations.size(), 1u);
        expect_applies_and_undoes(before, changed.operations);
    }
}

TEST(RecordingSettings, RefuseWhatTheStoredSongCannotHold) {
    auto const before = song_with_two_takes(model::AudioFollowing::keeping_pitch, 100);
    auto const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        edit::RecordingSetting setting;
    };
    // Each value lies outside what the stored song can hold: a non-finite level, a following mode
    // past the known ones, an own tempo outside 20 to 400, or a transposition beyond 24 semitones
    // either way. Every one is refused with out_of_range, and c.what names the failing case.
    for (auto const& c : {
             Case{"infinite gain", rec::Level{std::numeric_limits<float>::infinity()}},
             Case{"gain not a number", rec::Level{std::numeric_limits<float>::quiet_NaN()}},
             Case{"following mode 3", rec::Following{3}},
             Case{"own tempo 19", rec::Tempo{19.0}},
             Case{"own tempo 401", rec::Tempo{401.0}},
             Case{"own tempo not a number", rec::Tempo{nan}},
             Case{"transposition +25", rec::Transposition{25}},
             Case{"transposition -25", rec::Transposition{-25}},
         })
        EXPECT_EQ(run(before, edit::SetRecordingSetting{{clip_b}, c.setting}).outcome.error(),
                  EditError::out_of_range())
            << c.what;
    // The range ends -24, 20 and 400 are accepted.
    for (edit::RecordingSetting const edge :
         {edit::RecordingSetting{rec::Transposition{-24}}, edit::RecordingSetting{rec::Tempo{20.0}},
          edit::RecordingSetting{rec::Tempo{400.0}}})
        EXPECT_TRUE(run(before, edit::SetRecordingSetting{{clip_b}, edge}).outcome);
}

TEST(FollowTempo, TakesTheSongTempoAndRescalesWhenLeaving) {
    {
        auto const before =
            song_with_two_takes(model::AudioFollowing::as_recorded, std::nullopt, 90);
        // Starting to follow under a song tempo of 90 records the own tempo 90 and the following
        // mode. Old and new effective tempo are both 90, so no rescale operation is added.
        auto const ran = run(before, edit::SetRecordingSetting{{clip_b}, rec::Following{1}});
        ASSERT_TRUE(ran.outcome);
        ASSERT_EQ(ran.operations.size(), 2u);  // the clips keep their lengths
        auto const after = expect_applies_and_undoes(before, ran.operations);
        EXPECT_EQ(recording_in(after).tempo, std::optional<double>(90));
        EXPECT_EQ(recording_in(after).following, model::AudioFollowing::keeping_pitch);
    }
    {
        auto const before = song_with_two_takes(model::AudioFollowing::repitched, 120, 60);
        // Leaving following with own tempo 120 under song tempo 60 rescales by 60/120 = 0.5.
        // Twin's 4 beats from 1 beat in become 2 beats from 1/2, and clip_b's 2 beats become 1.
        auto const ran = run(before, edit::SetRecordingSetting{{twin}, rec::Following{0}});
        ASSERT_TRUE(ran.outcome);
        auto const after = expect_applies_and_undoes(before, ran.operations);
        EXPECT_EQ(recording_in(after).tempo,
                  std::optional<double>(120));  // kept for a later return
        EXPECT_EQ(after.clips.at(twin).length, beats(2));
        EXPECT_EQ(after.clips.at(twin).content_offset, beats(1, 2));
        EXPECT_EQ(after.clips.at(clip_b).length, beats(1));
    }
    {
        // Switching between the two following modes keeps the clips.
        auto const before = song_with_two_takes(model::AudioFollowing::repitched, 120, 60);
        // Only the mode assign is recorded, because the effective tempo (the own 120) stays the
        // same.
        auto const ran = run(before, edit::SetRecordingSetting{{twin}, rec::Following{1}});
        ASSERT_TRUE(ran.outcome);
        EXPECT_EQ(ran.operations.size(), 1u);
    }
}

TEST(SetClipTempo, RescalesTheClipsOfAFollowingRecording) {
    struct Case {
        const char* what;
        model::AudioFollowing following;
        std::optional<double> old_tempo, new_tempo;
        Rational twin_length, twin_offset;  // twin was 4 beats long from 1 beat in
    };
    // The song's 120 counts as the old tempo when no own tempo is set. Own 60 then gives 60/120,
    // halving 4 and 1 to 2 and 1/2. Removing own 90 gives 120/90 = 4/3, turning 4 into 16/3 and 1
    // into 4/3. A factor of 1+1e-14 is close enough to 1 that the clips stay as they were, yet the
    // new tempo is still stored exactly.
    for (auto const& c : {
             Case{"not following: only the tempo", model::AudioFollowing::as_recorded, std::nullopt,
                  60.0, beats(4), beats(1)},
             Case{"song 120 to own 60 halves", model::AudioFollowing::keeping_pitch, std::nullopt,
                  60.0, beats(2), beats(1, 2)},
             Case{"own 90 removed under 120", model::AudioFollowing::keeping_pitch, 90.0,
                  std::nullopt, beats(16, 3), beats(4, 3)},
             Case{"a factor within 1e-12 of 1", model::AudioFollowing::repitched, 120.0,
                  120.0 * (1 + 1e-14), beats(4), beats(1)},
         }) {
        auto const before = song_with_two_takes(c.following, c.old_tempo);
        auto const ran = run(before, edit::SetRecordingSetting{{clip_b}, rec::Tempo{c.new_tempo}});
        ASSERT_TRUE(ran.outcome) << c.what;
        auto const after = expect_applies_and_undoes(before, ran.operations);
        EXPECT_EQ(recording_in(after).tempo, c.new_tempo) << c.what;
        EXPECT_EQ(after.clips.at(twin).length, c.twin_length) << c.what;
        EXPECT_EQ(after.clips.at(twin).content_offset, c.twin_offset) << c.what;
    }
}

TEST(SetClipTempo, KeepsAtLeastOneGridStepOfLength) {
    auto before = song_with_two_takes(model::AudioFollowing::keeping_pitch, 400);
    model::clip_set_length(before.clips.at(twin), beats(1, 1'000'000));
    before.clips.at(twin).content_offset = beats(1, 1'000'000);
    // Own 400 to 20 scales by 0.05, so clip_b's 2 beats become 1/10. Twin's 1/1,000,000 beat
    // becomes 5e-8 beat, which is 0.0048 steps of 1/96000 and would round to zero. Its length is
    // therefore held at one step, while its offset, also 5e-8, rounds down to 0.
    auto const ran = run(before, edit::SetRecordingSetting{{clip_b}, rec::Tempo{20.0}});
    ASSERT_TRUE(ran.outcome);
    auto const after = expect_applies_and_undoes(before, ran.operations);
    EXPECT_EQ(after.clips.at(twin).length, beats(1, 96000));
    EXPECT_EQ(after.clips.at(twin).content_offset, beats(0));
    EXPECT_EQ(after.clips.at(clip_b).length, beats(1, 10));  // 2 beats × 20/400
}

TEST(RescaleClips, RefusesLengthsBeyondTime) {
    auto before = song_with_two_takes(model::AudioFollowing::keeping_pitch, 20);
    // Own 20 to 400 scales by 20, which would take a 2^40-beat clip to 2^44 beats. The test
    // expects that length to be refused, failing the whole edit.
    model::clip_set_length(before.clips.at(twin), beats(std::int64_t{1} << 40));
    EXPECT_EQ(run(before, edit::SetRecordingSetting{{clip_b}, rec::Tempo{400.0}}).outcome.error(),
              EditError::out_of_range());
    // With one tempo across the song, both reads give 120: the tempo where the recording's first
    // clip starts, and the tempo read for the content unused_notes.
    EXPECT_EQ(tempo_at_first_clip(before, audio), 120);
    EXPECT_EQ(tempo_at_first_clip(before, unused_notes), 120);
}

}  // namespace
}  // namespace morvalet::command
