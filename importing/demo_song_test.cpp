/*
 * Builds the demo with a fixed replica and time and checks its name, loop, track order apart from
 * the master, clip count and sampled notes from each clip, then builds it again and expects an
 * equal project.
 */
#include "importing/demo_song.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace demo_song_test {

using ::testing::ElementsAre;

std::vector<model::NoteRecord> notes_of(const model::ProjectRecord& song, const std::string& clip_name) {
    std::vector<model::NoteRecord> notes;
    for (const auto& [id, clip] : song.clips)
        if (clip.name == clip_name)
            for (const auto& [note_id, note] : *song.contents.at(clip.content).notes()) notes.push_back(note);
    // Sorted by start, then pitch, so the indices below do not depend on map order.
    std::ranges::stable_sort(notes, [](const auto& a, const auto& b) {
        return a.start != b.start ? a.start < b.start : a.pitch < b.pitch;
    });
    return notes;
}

TEST(DemoSong, BuildsNightlineFromItsTables) {
    const auto built = build_demo_project(7, 1'700'000'000'000);
    ASSERT_TRUE(built.has_value()) << built.error();
    const model::ProjectRecord& song = versioning::current_project(*built);
    EXPECT_EQ(song.name, "Nightline");
    EXPECT_EQ(song.loop_range, (model::LoopRangeRecord{units::Rational(), units::Rational::whole(32)}));
    std::vector<std::string> names;
    for (const model::TrackRecord* track : model::tracks_in_order(song))
        if (track->id != song.master) names.push_back(track->name);
    EXPECT_THAT(names, ElementsAre("Drums", "Bass", "Piano", "Pad", "Audio"));
    EXPECT_EQ(song.clips.size(), 4u);

    std::map<std::uint32_t, int> beat_keys;
    for (const auto& note : notes_of(song, "Beat")) ++beat_keys[note.pitch / 100];
    // 32, 16, 64 and 32 are the counts of beat()'s four rules over 128 sixteenths.
    EXPECT_THAT(beat_keys, ElementsAre(std::pair{36u, 32}, std::pair{39u, 16}, std::pair{42u, 64}, std::pair{46u, 32}));

    const auto bass = notes_of(song, "Bass line");
    ASSERT_EQ(bass.size(), 56u);
    EXPECT_EQ(bass[0].pitch, 3300u);
    EXPECT_EQ(bass[0].velocity, 120);
    // Sorted, the first bar's bass hits fall at sixteenths 0, 3, 6, 8 and 10, so index 4 is the
    // root 45 at 10/4 beats.
    EXPECT_EQ(bass[4].start, rational::exact(10, 4));  // the eleventh sixteenth
    EXPECT_EQ(bass[4].pitch, 4500u);

    const auto stabs = notes_of(song, "Stabs");
    ASSERT_EQ(stabs.size(), 54u);
    EXPECT_EQ(stabs[0].start, rational::exact(1, 2));
    // The first stab is chords[1], keys 57, 60 and 65, in pitch order.
    EXPECT_THAT((std::vector{stabs[0].pitch, stabs[1].pitch, stabs[2].pitch}), ElementsAre(5700u, 6000u, 6500u));
    EXPECT_EQ(stabs[0].velocity, 96);
    EXPECT_EQ(notes_of(song, "Swell").size(), 6u);

    const auto again = build_demo_project(7, 1'700'000'000'000);
    ASSERT_TRUE(again.has_value());
    // The same replica and time must give an equal project.
    EXPECT_EQ(versioning::current_project(*again), song);
}

}  // namespace demo_song_test
}  // namespace morvalet::document
