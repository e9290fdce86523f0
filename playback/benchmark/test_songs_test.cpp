/*
 * Checks the generators against worked counts: the labels for each optional part, the chord and
 * drum note lists, a ten-track song's tracks, devices, clips and automation, refused names, and
 * the one-device song.
 */
#include "playback/benchmark/test_songs.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/device.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::benchmark {
namespace {

TEST(TestSongs, Labels) {
    model::PluginIdentity plugin;
    plugin.name = "Écho";
    // When playing equals tracks, "playing" is left out of the label.
    EXPECT_EQ(test_song_label({8, 8, false, std::nullopt}), "8 tracks");
    EXPECT_EQ(test_song_label({50, 2, false, std::nullopt}), "50 tracks, 2 playing");
    EXPECT_EQ(test_song_label({32, 32, true, std::nullopt}), "32 tracks, a moving fader");
    // The plugin name is appended as given, non-ASCII letters included.
    EXPECT_EQ(test_song_label({8, 8, false, plugin}), "8 tracks, Écho");
}

TEST(TestSongs, NotesOfTheChordsAndTheDrums) {
    const auto chords = chord_notes(0);
    // 64 beats × 4 chord tones.
    ASSERT_EQ(chords.size(), 256u);
    EXPECT_EQ(chords[0].pitch, 5700u);
    EXPECT_EQ(chords[16].pitch, 5300u);  // beat 4: the second chord
    EXPECT_EQ(chords[16].start, rational::exact(4, 1));
    EXPECT_EQ(chords[0].length, rational::exact(3, 4));
    // The first chord tone, 57, moved by −2.
    EXPECT_EQ(chord_notes(-2)[0].pitch, 5500u);
    const auto drums = drum_pattern();
    // 256 hi-hats, plus 64 notes on steps divisible by 4 and 32 on steps 4, 12, 20, …, gives 352.
    ASSERT_EQ(drums.size(), 352u);
    // Step 4: the kick, the snare, then the hi-hat.
    EXPECT_EQ(drums[0].pitch, 3600u);
    // Step 0 has no 3800, so its second note is the 4200.
    EXPECT_EQ(drums[1].pitch, 4200u);
    // Index 6 is step 4's second note: steps 0 to 3 take indices 0 to 4 and step 4 takes 5 to 7.
    EXPECT_EQ(drums[6].pitch, 3800u);
    EXPECT_EQ(drums[6].start, rational::exact(1, 1));
    for (const auto& note : drums) EXPECT_EQ(note.velocity, 96);
}

TEST(TestSongs, BuiltSongHoldsWhatItWasAskedFor) {
    // This request makes 60 edits: 4 in new_song, 4 per track, 3 delays, 2 per playing track and
    // one automation write. Stamps run from 2, so next_stamp ends at 62.
    auto built = build_test_song({10, 6, true, std::nullopt});
    ASSERT_TRUE(built) << built.error();
    EXPECT_EQ(built->label, "10 tracks, 6 playing, a moving fader");
    const model::ProjectRecord& song = versioning::current_project(built->song.history);
    EXPECT_EQ(song.name, built->label);
    EXPECT_TRUE(song.loop_enabled);
    EXPECT_EQ(song.loop_range.end, rational::exact(64, 1));
    const auto tracks = model::tracks_in_order(song);
    ASSERT_EQ(tracks.size(), 10u);
    EXPECT_EQ(tracks[0]->name, "Track 1");
    // The first six tracks play.
    std::size_t clips = 0;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const auto on = model::clips_on_track(song, tracks[k]->id);
        clips += on.size();
        // Equalizer, compressor and reverb, a delay on tracks 1, 5, 9; an instrument.
        const std::size_t expected = 4 + (k % 4 == 0 ? 1 : 0);
        EXPECT_EQ(model::devices_on_track(song, tracks[k]->id).size(), expected) << tracks[k]->name;
    }
    // Six playing tracks with one clip each.
    EXPECT_EQ(clips, 6u);
    ASSERT_EQ(song.automation.size(), 1u);
    // The fader automation is keyed by the first track's id.
    EXPECT_EQ(song.automation.begin()->first.device, tracks[0]->id);
    // Edits are stamped 2, 3, … from the song's own counter.
    EXPECT_GT(built->song.next_stamp, 40u);
}

TEST(TestSongs, RefusedNamesAndTheOneDeviceSong) {
    auto blank = new_song("  \t");
    ASSERT_FALSE(blank);
    // The message keeps the name untrimmed.
    EXPECT_EQ(blank.error(), "  \t is not a name");
    auto song = new_song("Song");
    ASSERT_TRUE(song);
    auto track = add_track(*song, " ", test_synth());
    ASSERT_FALSE(track);
    // The single space plus the format's own space give two spaces.
    EXPECT_EQ(track.error(), "  is not a name");

    auto one = one_device_song(model::DeviceKind::chorus);
    ASSERT_TRUE(one) << one.error();
    const model::ProjectRecord& record = versioning::current_project(one->history);
    EXPECT_EQ(record.name, "One device");
    const auto tracks = model::tracks_in_order(record);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->name, "Keys");
    const auto devices = model::devices_on_track(record, tracks[0]->id);
    // The chorus comes second among the track's devices, after the instrument.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1]->kind, model::DeviceKind::chorus);
}

}  // namespace
}  // namespace morvalet::benchmark
