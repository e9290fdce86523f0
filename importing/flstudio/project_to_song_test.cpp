/*
 * Tests for project_to_song that build FlpProject values directly instead of parsing bytes. Each
 * test starts from project_with_channel, adds patterns, channels and playlist items, and runs the
 * conversion through song_of. song_of records a test failure on an error but returns an empty
 * song, so later checks still run. The expected values are traced at ppq 96, so 96 ticks make one
 * beat.
 */
#include "importing/flstudio/project_to_song.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>

#include "importing/flstudio/read_project.hpp"

namespace morvalet::flp {
namespace project_to_song_test {

using document::ImportedSound;
using document::ImportRemarkKind;
using ::testing::ElementsAre;
using units::Rational;

// An exact beat value, n over d, for comparing starts and lengths.
Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// A version-20 project at ppq 96 whose channel 0 has a plugin name. Its track therefore gets no
// drum key, and its sound is that plugin's sample entry.
FlpProject project_with_channel(std::string name = "Lead") {
    FlpProject project;
    project.ppq = 96;
    project.version = "20.8";
    project.version_major = 20;
    FlpChannel channel;
    channel.name = std::move(name);
    channel.plugin_name = "3x Osc";
    project.channels[0] = channel;
    return project;
}

// The item sits on track 0 and is not muted; an offset of 0 plays the pattern from its start.
FlpPlaylistItem pattern_item(std::uint16_t pattern, std::uint32_t position, std::uint32_t length,
                             std::uint32_t offset = 0) {
    return {FlpPlaylistItem::Kind::Pattern, pattern, position, length, offset, 0, false};
}

document::ImportedSong song_of(const FlpProject& project) {
    auto song = project_to_song(project);
    EXPECT_TRUE(song.has_value());
    return song.value_or(document::ImportedSong{});
}

std::vector<ImportRemarkKind> kinds(const document::ImportedSong& song) {
    std::vector<ImportRemarkKind> out;
    for (const auto& r : song.remarks) out.push_back(r.kind);
    return out;
}

const document::ImportedNotes& notes_of(const document::ImportedClip& clip) {
    return std::get<document::ImportedNotes>(clip.content);
}

// Pattern 1 loops over 96 ticks inside a 384-tick item, so four copies of its note start at beats
// 0 to 3. Pattern 2 does not loop, so it plays its one note once.
TEST(FlpProjectToSong, RepeatsLoopingPatternsInsideTheItemsWindow) {
    FlpProject project = project_with_channel();
    project.patterns[1] = {"Beat", {{0, 24, 0, 60, 100}}, 96, true, false};
    project.patterns[2] = {"", {{0, 24, 0, 60, 100}}, 96, false, false};
    project.patterns[3] = {
        "Cut", {{0, 24, 0, 60, 100}, {48, 0, 0, 62, 128}, {80, 96, 0, 64, 200}}, 192, false, false};
    // The third item starts at tick 768, which is beat 8, and shows pattern 3 from tick 48 to 144.
    project.playlist = {pattern_item(1, 0, 384), pattern_item(2, 384, 384),
                        pattern_item(3, 768, 96, 48)};
    const auto song = song_of(project);
    ASSERT_EQ(song.tracks.size(), 1u);
    const auto& clips = song.tracks[0].clips;
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(notes_of(clips[0]).size(), 4u);
    EXPECT_EQ(notes_of(clips[0])[3].start, beats(3));
    EXPECT_EQ(notes_of(clips[1]).size(), 1u);
    EXPECT_EQ(clips[1].name, "Lead");  // an unnamed pattern's clip takes the track's name
    EXPECT_EQ(clips[2].start, beats(8));
    // From half-way: the note at the offset starts the clip; a zero length is
    // a sixteenth; the last note is cut at the window's end.
    EXPECT_THAT(notes_of(clips[2]),
                ElementsAre(document::ImportedNote{beats(0), beats(1, 4), 6200, 127},
                            document::ImportedNote{beats(1, 3), beats(2, 3), 6400, 127}));
    // "3x Osc" is neither a drum nor a sample plugin, so both flags are false.
    EXPECT_EQ(song.tracks[0].sound, (ImportedSound{ImportedSound::Sample{"3x Osc", false, false}}));
}

// Stored velocities go through (v * 127 + 64) / 128 after clamping to 128, so 100 gives 99 and 200
// behaves like 128.
TEST(FlpProjectToSong, ScalesVelocities) {
    for (const auto& [stored, expected] :
         std::vector<std::pair<int, int>>{{100, 99}, {128, 127}, {200, 127}, {1, 1}, {2, 2}}) {
        FlpProject project = project_with_channel();
        project.patterns[1] = {
            "P", {{0, 24, 0, 60, static_cast<std::uint8_t>(stored)}}, 96, false, false};
        project.playlist = {pattern_item(1, 0, 96)};
        EXPECT_EQ(notes_of(song_of(project).tracks[0].clips[0])[0].velocity, expected) << stored;
    }
}

// There is no playlist, so the patterns are laid out. Pattern 4 takes 200 ticks because its note
// outlasts its 96-tick length, the empty pattern 5 is skipped, and pattern 6 starts at tick 200
// with its stated 384 ticks, which is 4 beats.
TEST(FlpProjectToSong, LaysOutPatternsWithoutAPlaylist) {
    FlpProject project = project_with_channel();
    project.patterns[4] = {"A", {{0, 200, 0, 60, 100}}, 96, false, false};
    project.patterns[5] = {"Empty", {}, 96, false, false};
    project.patterns[6] = {"B", {{0, 0, 0, 60, 100}}, 384, false, false};
    const auto song = song_of(project);
    const auto& clips = song.tracks[0].clips;
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1].start, beats(200, 96));
    EXPECT_EQ(clips[1].length, beats(4));
    // Only two remarks appear: the laid-out count for two patterns, and the mixer remark that
    // every song gets.
    EXPECT_THAT(kinds(song),
                ElementsAre(ImportRemarkKind::patterns_laid_out, ImportRemarkKind::mixer));
    EXPECT_EQ(song.remarks[0].count, 2u);
}

TEST(FlpProjectToSong, NamesChannelsAndProposesDrumKeysAndSounds) {
    struct Case {
        std::string name;
        std::optional<std::string> plugin;
        std::optional<std::uint8_t> key;
        std::string track;
        ImportedSound sound;
    };
    // An empty name gives "Channel 4". "FPC" sets drums by exact name and samples by its
    // lowercased name, but the channel gets no fixed key because it has a plugin name. An unparsed
    // Fruity Wrapper becomes a VST plugin named after the channel.
    const std::vector<Case> cases{
        {"Kick 01", std::nullopt, 36, "Kick 01", {ImportedSound::Sample{"Sampler", true, true}}},
        {"Open Hat", std::nullopt, 46, "Open Hat", {ImportedSound::Sample{"Sampler", true, true}}},
        {"Perc Loop",
         std::nullopt,
         42,
         "Perc Loop",
         {ImportedSound::Sample{"Sampler", true, true}}},
        {"",
         std::nullopt,
         std::nullopt,
         "Channel 4",
         {ImportedSound::Sample{"Sampler", false, true}}},
        {"Kick", "FPC", std::nullopt, "Kick", {ImportedSound::Sample{"FPC", true, true}}},
        {"Chop",
         "Fruity Slicer",
         std::nullopt,
         "Chop",
         {ImportedSound::Sample{"Fruity Slicer", false, true}}},
        {"Pad",
         "Fruity Wrapper",
         std::nullopt,
         "Pad",
         {document::ImportedPlugin{"Pad", std::nullopt, document::ImportedPlugin::Format::Vst}}},
    };
    for (const Case& c : cases) {
        FlpProject project = project_with_channel();
        project.channels.clear();
        // Channel 4 is the only channel, and the note in pattern 1 names it.
        project.channels[4] = {c.name, c.plugin, std::nullopt, std::nullopt, 0, 0, 0, true};
        project.patterns[1] = {"P", {{0, 24, 4, 60, 100}}, 96, false, false};
        project.playlist = {pattern_item(1, 0, 96)};
        const auto song = song_of(project);
        ASSERT_EQ(song.tracks.size(), 1u) << c.name;
        EXPECT_EQ(song.tracks[0].name, c.track);
        EXPECT_EQ(song.tracks[0].fixed_key, c.key) << c.name;
        EXPECT_EQ(song.tracks[0].sound, c.sound) << c.name;
    }
    // Substring matches: "sd" maps to 38 and "clap" to 39.
    EXPECT_EQ(drum_key_for_name("SD roll"), 38);
    EXPECT_EQ(drum_key_for_name("Hand Clap"), 39);
    EXPECT_EQ(drum_key_for_name("Lead"), std::nullopt);
}

TEST(FlpProjectToSong, PlacesSamplesAsAudioClipsSharingOneRecording) {
    FlpProject project = project_with_channel();
    project.channels[0].sample_path = "C:\\Samples\\loop.wav";
    // A path starting with % is not offered as a candidate; only its file name is.
    project.channels[1] = {"Vox", std::nullopt, std::nullopt, "%FLStudioFactoryData%/vox.wav", 0, 0,
                           0,     true};
    // Channel 2 has no sample, so its item counts as an automation clip. Channel 9 does not exist,
    // so its item is skipped without a remark.
    project.channels[2] = {"Auto", std::nullopt, std::nullopt, std::nullopt, 0, 0, 0, true};
    project.coarse_tempo = 120;
    const auto channel_item = [](std::uint16_t channel, std::uint32_t position, float offset) {
        return FlpPlaylistItem{FlpPlaylistItem::Kind::Channel,       channel, position, 192,
                               std::bit_cast<std::uint32_t>(offset), 0,       false};
    };
    // Both items of channel 0 share its recording. At tempo 120, an offset of 1.0 becomes 0.5, and
    // -1.0 is read as no offset.
    project.playlist = {channel_item(0, 0, 1.0f), channel_item(0, 192, -1.0f),
                        channel_item(1, 0, 0.0f), channel_item(2, 0, 0.0f),
                        channel_item(9, 0, 0.0f)};
    const auto song = song_of(project);
    ASSERT_EQ(song.recordings.size(), 2u);
    EXPECT_EQ(song.recordings[0],
              (document::ImportedRecording{"loop.wav", {"C:\\Samples\\loop.wav", "loop.wav"}}));
    EXPECT_EQ(song.recordings[1], (document::ImportedRecording{"vox.wav", {"vox.wav"}}));
    ASSERT_EQ(song.tracks.size(), 2u);
    const auto& first = std::get<document::ImportedAudio>(song.tracks[0].clips[0].content);
    const auto& second = std::get<document::ImportedAudio>(song.tracks[0].clips[1].content);
    EXPECT_EQ(first.recording, second.recording);
    EXPECT_DOUBLE_EQ(first.offset, 0.5);
    EXPECT_DOUBLE_EQ(second.offset, 0.0);
    // The second item starts at tick 192, which is beat 2.
    EXPECT_EQ(song.tracks[0].clips[1].start, beats(2));
    EXPECT_THAT(kinds(song),
                ElementsAre(ImportRemarkKind::automation_clips, ImportRemarkKind::mixer));
}

TEST(FlpProjectToSong, RemarksComeInTheirOrder) {
    // Every remark kind is triggered, so that their order is pinned down.
    FlpProject project = project_with_channel();
    project.version = "26.0";
    project.version_major = 26;
    project.fine_tempo = 500000;  // 500: not kept
    project.signature_markers = 2;
    project.numerator = 5;
    project.denominator = 32;
    project.channels[0].tuning = 3;
    project.channels[0].timing_offset = 1;
    project.main_pitch = 0xFFEC;  // -20 cents
    project.swing = 64;
    project.slide_notes = 1;
    project.notes_with_settings = 2;
    project.patterns[1] = {"P", {{0, 24, 0, 60, 100}}, 96, false, true};
    FlpPlaylistItem muted = pattern_item(1, 0, 96);
    muted.muted = true;
    FlpPlaylistItem off = pattern_item(1, 96, 96);
    off.track = 2;
    // Track 2 in a version-20 project is looked up as 500 - 2 = 498, so listing 498 switches it
    // off.
    project.switched_off_tracks = {498};
    project.playlist = {muted, off, pattern_item(1, 192, 96)};
    project.further_arrangements = 1;
    project.notes_too_high = 4;
    project.inserts = {{"Master", {"Limiter"}}};
    const auto song = song_of(project);
    EXPECT_DOUBLE_EQ(song.tempo, 120.0);
    EXPECT_EQ(song.source.text, "26.0");
    EXPECT_THAT(kinds(song),
                ElementsAre(ImportRemarkKind::tempo_not_kept, ImportRemarkKind::signature_changes,
                            ImportRemarkKind::signature_not_kept, ImportRemarkKind::tuning,
                            ImportRemarkKind::timing_offset, ImportRemarkKind::song_tuning,
                            ImportRemarkKind::swing, ImportRemarkKind::note_slides,
                            ImportRemarkKind::note_settings, ImportRemarkKind::pattern_curves,
                            ImportRemarkKind::muted_clips_kept, ImportRemarkKind::arrangements,
                            ImportRemarkKind::notes_outside, ImportRemarkKind::newer,
                            ImportRemarkKind::mixer, ImportRemarkKind::effects));
    EXPECT_EQ(song.remarks[5].amount, -20);
    // The muted item and the item on the switched-off track make the count of 2.
    EXPECT_EQ(song.remarks[10].count, 2u);
    EXPECT_EQ(song.remarks[13].version, "FL Studio 26.0");
    EXPECT_EQ(song.remarks[15].track, "Master");

    // Below major version 26, the newer remark is left out.
    project.version = "25.1";
    project.version_major = 25;
    const auto older = song_of(project);
    EXPECT_FALSE(std::ranges::any_of(
        older.remarks, [](const auto& r) { return r.kind == ImportRemarkKind::newer; }));
}

TEST(FlpProjectToSong, NothingPlacedIsEmpty) {
    // With no playlist the pattern is laid out, but its note names channel 7, so no track is made
    // and the result is Empty.
    FlpProject project = project_with_channel();
    project.patterns[1] = {
        "P", {{0, 24, 7, 60, 100}}, 96, false, false};  // a channel that does not exist
    const auto song = project_to_song(project);
    ASSERT_FALSE(song.has_value());
    EXPECT_TRUE(std::holds_alternative<document::ImportError::Empty>(song.error().value));
}

}  // namespace project_to_song_test
}  // namespace morvalet::flp
