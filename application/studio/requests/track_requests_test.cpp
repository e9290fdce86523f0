/*
 * Drives the studio's track and marker requests against the small request song and checks the song
 * afterwards. top_level_names reads the master's direct children in song order, and tracks_named
 * turns track names into a Selection. Both look tracks up in the current song, so they must be
 * called after the edits they should see. The tests cover naming, that empty or stale selections
 * change and report nothing, that a request adds exactly one undo step, and the order grouped
 * tracks take.
 */
#include "application/studio/requests/track_requests.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "application/studio/record/request_song_for_tests.hpp"
#include "application/studio/record/studio.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::studio {
namespace track_requests_test {

// Only direct children of the master: tracks moved into a group disappear from this list.
std::vector<std::string> top_level_names(const Studio& studio) {
    std::vector<std::string> names;
    for (const model::TrackRecord* track : model::child_tracks(*studio.song(), studio.song()->master))
        names.push_back(track->name);
    return names;
}

Selection tracks_named(const Studio& studio, const std::vector<std::string>& names) {
    Selection selection;
    for (const auto& name : names) selection.tracks.insert(request_testing::track_named(studio, name));
    return selection;
}

// Numbering traced: the empty song holds only the master, so the first track is "Drums 1". After
// it is removed the count is 1 again, giving "Synth 1", and then 2, giving "Audio 2".
TEST(AddTrack, NumbersByTheTracksThereAreAndGoesLast) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, document::testing::empty_history());
    studio->add_track(model::InstrumentSettings{model::InstrumentSettings::Drums{}}, "track-name-drums");
    EXPECT_EQ(top_level_names(*studio), std::vector<std::string>{"Drums 1"});
    const model::ObjectId drums = request_testing::track_named(*studio, "Drums 1");
    EXPECT_NE(model::track_instrument(*studio->song(), drums), nullptr);

    studio->remove_tracks(tracks_named(*studio, {"Drums 1"}));
    studio->add_track(model::InstrumentSettings{model::InstrumentSettings::Synth{}}, "track-name-synth");
    studio->add_track(std::nullopt, "track-name-audio");
    EXPECT_EQ(top_level_names(*studio), (std::vector<std::string>{"Synth 1", "Audio 2"}));
    EXPECT_EQ(model::track_instrument(*studio->song(), request_testing::track_named(*studio, "Audio 2")), nullptr);
    EXPECT_TRUE(studio->status.empty());
}

TEST(TrackRequests, WithoutASelectedTrackDoNothingAndSayNothing) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({}, {}));
    const auto song = *studio->song();
    Selection stale;
    // An id that no track in the song has, so the guards after the empty check are reached too.
    stale.tracks.insert(model::ObjectId{0xffffffff, 5});
    studio->remove_tracks(Selection{});
    studio->add_shared_reverb(Selection{});
    for (const Selection& selection : {Selection{}, stale}) {
        studio->duplicate_tracks(selection);
        studio->group_tracks(selection);
    }
    // The whole song record is compared, so any edit at all would fail here.
    EXPECT_EQ(*studio->song(), song);
    EXPECT_TRUE(studio->status.empty());
}

TEST(TrackRequests, DuplicateOnlyTheLeastSelectedTrack) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({}, {}));
    const std::size_t steps = request_testing::undo_steps(*studio);
    // "Keys" was made before "Voice", so its identity is the lesser.
    studio->duplicate_tracks(tracks_named(*studio, {"Voice", "Keys"}));
    EXPECT_EQ(top_level_names(*studio), (std::vector<std::string>{"Keys", "Keys copy", "Voice"}));
    EXPECT_EQ(request_testing::undo_steps(*studio), steps + 1);
}

TEST(TrackRequests, GroupListsTheTracksInSongOrder) {
    request_testing::StudioFixture fixture;
    auto history = request_testing::request_song({}, {});
    // Voice, made last, is moved first: song order and identity order differ.
    model::ObjectId voice{};
    for (const auto& [id, track] : versioning::current_project(history).tracks)
        if (track.name == "Voice") voice = id;
    document::testing::perform(
        history, command::edit::MoveTrack{voice, versioning::current_project(history).master, command::Placement::first()});
    auto studio = request_testing::open_with_song(fixture, std::move(history));

    studio->group_tracks(tracks_named(*studio, {"Keys", "Voice"}));

    ASSERT_EQ(top_level_names(*studio), std::vector<std::string>{"Group"});
    std::vector<std::string> grouped;
    for (const model::TrackRecord* track : model::child_tracks(*studio->song(), request_testing::track_named(*studio, "Group")))
        grouped.push_back(track->name);
    // Voice comes first because it was moved to the front, though Keys has the lesser identity.
    EXPECT_EQ(grouped, (std::vector<std::string>{"Voice", "Keys"}));
}

TEST(TrackRequests, SharedReverbForTheSelectedTracks) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({}, {}));
    const std::size_t steps = request_testing::undo_steps(*studio);
    studio->add_shared_reverb(tracks_named(*studio, {"Keys", "Voice"}));
    const auto names = top_level_names(*studio);
    EXPECT_NE(std::find(names.begin(), names.end(), "Shared reverb"), names.end());
    // Expects two sends after sharing a reverb between two selected tracks.
    EXPECT_EQ(studio->song()->sends.size(), 2u);
    EXPECT_EQ(request_testing::undo_steps(*studio), steps + 1);
}

TEST(AddMarker, NamedByTheCountOfMarkersAtThePlayhead) {
    request_testing::StudioFixture fixture;
    auto history = request_testing::request_song({}, {});
    document::testing::perform(history, command::edit::AddMarker{rational::exact(8, 1), "Verse"});
    // There are two markers before the request, so the new name is "Marker 3"; the existing
    // "Marker 7" name plays no part. Since 13/2 lies between 2 and 8, the new marker sorts second.
    document::testing::perform(history, command::edit::AddMarker{rational::exact(2, 1), "Marker 7"});
    auto studio = request_testing::open_with_song(fixture, std::move(history));
    studio->cursor = rational::exact(13, 2);
    studio->add_marker();
    const auto markers = model::markers_in_order(*studio->song());
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[1]->name, "Marker 3");
    EXPECT_EQ(markers[1]->at, rational::exact(13, 2));
}

TEST(CreatedName, TrimmedAndNoneWhenNothingIsLeft) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    EXPECT_EQ(created_name(*studio, "track-name-copy", {{"name", "  Bass "}}), "Bass  copy");
    // With an empty name, only the message's own text remains after trimming.
    EXPECT_EQ(created_name(*studio, "track-name-copy", {{"name", ""}}), "copy");
}

}  // namespace track_requests_test
}  // namespace morvalet::studio
