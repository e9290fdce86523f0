#include "playback/song_export.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"

namespace morvalet::exporting {
namespace {

using model::DeviceKind;
using model::ObjectId;
using plan::testing::r;
using plan::testing::Song;

// Sample rate, channels and frames of a WAV file, as ffprobe reads it.
std::string probe(const std::filesystem::path& path) {
    const std::string command = "ffprobe -v error -select_streams a:0 -show_entries "
                                "stream=sample_rate,channels,duration_ts -of csv=p=0 '" +
                                path.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "no ffprobe";
    char line[256] = {};
    std::string out = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    return out;
}

// Integrated loudness of a file as ffmpeg's EBU R128 filter measures it.
double ffmpeg_loudness(const std::filesystem::path& path) {
    const std::string command = "ffmpeg -hide_banner -nostats -i '" + path.string() +
                                "' -af ebur128 -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    double loudness = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        std::sscanf(line, " I: %lf LUFS", &loudness);
    pclose(pipe);
    return loudness;
}

ObjectId synth_track(Song& song, std::string name, int beats) {
    const ObjectId track = song.track();
    song.at(track).name = std::move(name);
    song.device(track, DeviceKind::synth);
    song.notes(track, {{.pitch = 6000, .start = r(0), .length = r(1)}}, r(0), r(beats));
    return track;
}

TEST(SongExport, WholeSongNeedsClipsButTheLoopRangeRendersTheLoop) {
    Song song;
    base::testing::TemporaryFolder folder;
    ExportRequest request{.song = song.record, .path = folder.path() / "Empty.wav"};
    auto empty = render_song(request);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error(), offline::RenderFailure{std::string(
                                 "there is nothing to export: the project has no clips")});
    EXPECT_FALSE(std::filesystem::exists(request.path));

    request.loop_range = true;
    request.song.loop_range = {r(0), r(2)};
    auto loop = render_song(request);
    ASSERT_TRUE(loop.has_value());
    EXPECT_FALSE(loop->loudness.has_value());
    EXPECT_FALSE(loop->peak.has_value());
    EXPECT_EQ(probe(request.path), "48000,2,48000\n");
}

TEST(SongExport, RefusesASongWhoseRecordingIsNotLoaded) {
    Song song;
    model::AudioReferenceRecord reference;
    reference.recording = plan::testing::hash_of(3);
    song.clip(song.track(), model::ContentRecord{reference}, r(0), r(1));
    auto out = render_song({.song = song.record, .path = "/nonexistent/x.wav"});
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(),
              offline::RenderFailure{std::string(
                  "a recording the song plays is not loaded yet; export again in a moment")});
}

TEST(SongExport, StreamingLevellingKeepsPeaksUnderTheCeiling) {
    struct Case {
        std::optional<double> loudness, peak;
        double change, short_by;
    };
    for (const Case c : {Case{-20, -3, 2, 4}, Case{-8, 1.5, -6, 0}, Case{std::nullopt, std::nullopt, 0, 0},
                         Case{-20, std::nullopt, 6, 0}}) {
        const Levelling l = streaming_levelling({c.loudness, c.peak});
        EXPECT_NEAR(l.change, c.change, 1e-9);
        EXPECT_NEAR(l.short_by, c.short_by, 1e-9);
    }
}

TEST(SongExport, LevelledMixIsWrittenAtTheReportedLoudness) {
    Song song;
    synth_track(song, "Lead", 4);
    base::testing::TemporaryFolder folder;
    auto report = render_song({.song = song.record, .path = folder.path() / "Song.wav",
                               .float_samples = true, .streaming = true});
    ASSERT_TRUE(report.has_value());
    ASSERT_TRUE(report->loudness && report->peak);
    EXPECT_LE(*report->loudness, -14.0f + 1e-3f);
    EXPECT_NEAR(*report->loudness + report->short_by, -14.0f, 1e-3f);
    EXPECT_LE(*report->peak, -1.0f + 1e-3f);
    EXPECT_EQ(report->over, 0.0f);
    EXPECT_FALSE(report->loudest_track.has_value());
    // ffmpeg prints the integrated loudness to 0.1 LU.
    EXPECT_NEAR(ffmpeg_loudness(folder.path() / "Song.wav"), *report->loudness, 0.15);
}

TEST(SongExport, PartsAreNamedAfterTheirTracksAndAsLongAsTheMix) {
    Song song;
    const ObjectId bass = synth_track(song, "Bass/Drums", 2);
    synth_track(song, "Keys", 8);
    const ObjectId bus = song.track();
    song.at(bus).name = "Room";
    song.device(bus, DeviceKind::reverb);
    song.send(bass, bus);
    EXPECT_EQ(stem_tracks(song.record).size(), 2u);

    base::testing::TemporaryFolder folder;
    auto report = render_song({.song = song.record, .path = folder.path() / "Song.wav",
                               .stems = true});
    ASSERT_TRUE(report.has_value());
    const std::string mix = probe(folder.path() / "Song.wav");
    EXPECT_EQ(mix.substr(0, 9), "48000,2,1");
    EXPECT_EQ(probe(folder.path() / "Song - Bass-Drums.wav"), mix);
    EXPECT_EQ(probe(folder.path() / "Song - Keys.wav"), mix);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator{}),
              3);
}

TEST(SongExport, CancellingDuringAPartRemovesEveryFileWritten) {
    Song song;
    for (const char* name : {"One", "Two", "Three"}) synth_track(song, name, 16);
    base::testing::TemporaryFolder folder;
    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting"},
                                                        processes::ProcessFlags{});
    std::atomic<bool> done{false};
    // Asks to stop once the second pass (of four) has begun.
    std::thread canceller([&] {
        while (!done.load()) {
            if (auto p = process->progress(); p && *p > 0.3f) {
                process->request_stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    auto out = render_song({.song = song.record, .path = folder.path() / "Song.wav",
                            .process = process, .stems = true});
    done = true;
    canceller.join();
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), offline::RenderFailure{offline::Cancelled{}});
    EXPECT_TRUE(process->ended());
    EXPECT_FALSE(process->outcome().has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace morvalet::exporting
