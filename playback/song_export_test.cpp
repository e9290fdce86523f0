/*
 * Tests of render_song that build songs with the plan test fixture, export them into temporary
 * folders and check the ExportReport against what external tools find in the written files:
 * ffprobe for rate, channels and frames, ffmpeg's ebur128 filter for loudness and true peak, and
 * sox for summed and subtracted samples, each run through popen. The tests cover the failure kinds
 * and how they end a process, the streaming levelling arithmetic, byte-for-byte repeatable output,
 * part naming and length, ducking inside parts, tempo fitting, and cancellation before and during
 * a render, which must leave no file behind.
 */
#include "playback/song_export.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <thread>

#include "base/temporary_folder_for_tests.hpp"
#include "platform/blake3/blake3.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "units/content_hash.hpp"

namespace morvalet::exporting {
namespace {

using model::DeviceKind;
using model::ObjectId;
using plan::testing::r;
using plan::testing::Song;

// Sample rate, channels and frames of a WAV file, as ffprobe reads it.
std::string probe(const std::filesystem::path& path) {
    // The output compared is ffprobe's first line, e.g. "48000,2,96000\n" for two seconds of
    // stereo at 48000 Hz; stderr is merged in, so an ffprobe error line is what gets compared when
    // the file is bad.
    const std::string command = "ffprobe -v error -select_streams a:0 -show_entries "
                                "stream=sample_rate,channels,duration_ts -of csv=p=0 '" +
                                path.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // This text can never equal an expected probe line, so a missing ffprobe fails the comparison
    // instead of passing it.
    if (!pipe) return "no ffprobe";
    char line[256] = {};
    // Only the first line is kept, at most 255 characters; an empty string when nothing was
    // printed.
    std::string out = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    return out;
}

// Integrated loudness (LUFS) and true peak (dBTP) of a file as ffmpeg's EBU
// R128 filter measures them.
struct Judged {
    double loudness = 0;
    double peak = 0;
};
Judged ffmpeg_judgement(const std::filesystem::path& path) {
    // ebur128 prints its measurements on stderr, hence the 2>&1 so the pipe sees them.
    const std::string command = "ffmpeg -hide_banner -nostats -i '" + path.string() +
                                "' -af ebur128=peak=true -f null - 2>&1";
    Judged judged;
    FILE* pipe = popen(command.c_str(), "r");
    // Both fields stay 0 here, which fails the loudness and peak checks of the caller rather than
    // passing them.
    if (!pipe) return judged;
    char line[512];
    // Every line is tried against both patterns; sscanf leaves a field alone on a line that does
    // not match, so the last matching line sets each value.
    while (std::fgets(line, sizeof line, pipe)) {
        std::sscanf(line, " I: %lf LUFS", &judged.loudness);
        std::sscanf(line, " Peak: %lf dBFS", &judged.peak);
    }
    pclose(pipe);
    return judged;
}

// Adds a track with the given name, a synth and one note of pitch 6000 a beat long at the start,
// passed with the range r(0) to r(beats).
ObjectId synth_track(Song& song, std::string name, int beats) {
    const ObjectId track = song.track();
    song.at(track).name = std::move(name);
    song.device(track, DeviceKind::synth);
    song.notes(track, {{.pitch = 6000, .start = r(0), .length = r(1)}}, r(0), r(beats));
    return track;
}

// A song without clips fails as Render and leaves no file; with loop_range set, the loop from beat
// 0 to beat 2 renders even without clips, as silence.
TEST(SongExport, WholeSongNeedsClipsButTheLoopRangeRendersTheLoop) {
    Song song;
    base::testing::TemporaryFolder folder;
    ExportRequest request{.song = song.record, .path = folder.path() / "Empty.wav"};
    auto empty = render_song(request);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error(),
              ExportError::render("there is nothing to export: the project has no clips"));
    EXPECT_FALSE(std::filesystem::exists(request.path));

    request.loop_range = true;
    request.song.loop_range = {r(0), r(2)};
    auto loop = render_song(request);
    ASSERT_TRUE(loop.has_value());
    // A silent mix has neither a loudness nor a peak.
    EXPECT_FALSE(loop->loudness.has_value());
    EXPECT_FALSE(loop->peak.has_value());
    // Two beats at the song's 120 beats per minute last one second, so 48000 frames.
    EXPECT_EQ(probe(request.path), "48000,2,48000\n");
}

// The recording hashed from 3 is never put in request.recordings; the path's folder does not exist
// either, and the Incomplete error still wins, so the check for loaded recordings comes before any
// write.
TEST(SongExport, RefusesASongWhoseRecordingIsNotLoaded) {
    Song song;
    model::AudioReferenceRecord reference;
    reference.recording = plan::testing::hash_of(3);
    song.clip(song.track(), model::ContentRecord{reference}, r(0), r(1));
    auto out = render_song({.song = song.record, .path = "/nonexistent/x.wav"});
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), ExportError::incomplete("a recording the song plays is not loaded yet; "
                                                   "export again in a moment"));
}

// Traced: at -20 LUFS and -3 dB, reaching -14 needs +6 dB, but the peak would then be +3 dB, so
// the change stops at -1 - (-3) = 2 and short_by is 6 - 2 = 4. At -8 and 1.5 the change is -6 and
// the peak lands at -4.5, so nothing is short. Silence gives 0 and 0; a loudness without a peak
// gets the full +6.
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

// Levelled, the mix is at most -14 LUFS, and loudness plus short_by gives back -14, so short_by
// accounts for the whole gap; the peak stays under -1 dB, nothing is over and so no loudest track
// is named.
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
    // ffmpeg prints both to a tenth.
    const Judged judged = ffmpeg_judgement(folder.path() / "Song.wav");
    // The 0.2 tolerance covers ffmpeg printing only tenths.
    EXPECT_NEAR(judged.loudness, *report->loudness, 0.2);
    EXPECT_LE(judged.peak, -1.0 + 0.2);
}

// BLAKE3 of every byte of the file, as hex, so any change in header or samples changes the digest.
std::string file_digest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return units::content_hash_to_hex(units::ContentHash{blake3::hash(std::string_view(bytes))});
}

// The files of an export stay the same to the byte, whatever runs beside the
// render: a mix whose reverb falls silent in the tail (the file ends at its
// last audible frame) and one whose reverb rings through the whole tail (its
// last frames are faded out), levelled or not, in both sample kinds, and the
// report's figures with them.
TEST(SongExport, FilesAndFiguresStayTheSameToTheByte) {
    // The lead gets a second note of pitch 6400 from half a beat on and a stack of `reverbs`
    // reverbs at decay 8 and mix 1; the kit plays a hit every quarter beat, pitch 3600 on each
    // beat and 4200 between, so 24 hits for 6 beats.
    const auto song_with = [](int reverbs, int beats) {
        Song song;
        const ObjectId lead = synth_track(song, "Lead", beats);
        song.notes(lead, {{.pitch = 6400, .start = r(1, 2), .length = r(3, 2), .velocity = 90}}, r(1), r(beats));
        const ObjectId kit = song.track();
        song.at(kit).name = "Kit";
        song.device(kit, DeviceKind::drums);
        std::vector<model::NoteRecord> hits;
        for (int step = 0; step < 4 * beats; ++step)
            hits.push_back({.pitch = step % 4 == 0 ? 3600 : 4200, .start = r(step, 4), .length = r(1, 8)});
        song.notes(kit, std::move(hits), r(0), r(beats));
        for (int i = 0; i < reverbs; ++i) {
            auto& reverb = song.device(lead, DeviceKind::reverb);
            song.set(reverb, "decay", model::ParameterValue::number(8));
            song.set(reverb, "mix", model::ParameterValue::number(1));
        }
        return song;
    };
    struct Case {
        int reverbs;
        bool float_samples, streaming;
        std::string digest;
        float loudness, peak, change;
    };
    // The figures fit together exactly: the unlevelled single-reverb mix peaks at -4.73387957, so
    // levelling by 3.7338798 puts the peak on -1.0 and the loudness from -19.6832752 to
    // -15.9493952; with three reverbs -4.15166426 + 3.15166426 = -1 and -21.594677 + 3.15166426
    // gives -18.4430122. The peak ceiling limits both levellings, so both stay short of -14.
    const Case cases[] = {
        {1, false, true, "50efb538e5eebd5ba8db9c5a6ccc14b7854da9c34631b9b0913bd20a3024561b", -15.9493952f, -1.0f,
         3.7338798f},
        {1, true, false, "ebfa395b5aa0bcda6418c471fb618b712a6d965a9324e865b84e16c063531c11", -19.6832752f,
         -4.73387957f, 0.0f},
        {3, false, false, "48992e79a3f2505cc05231684531b77c1024f5bbab8f765c990b5346cbb02bc2", -21.594677f,
         -4.15166426f, 0.0f},
        {3, true, true, "17c2a4f45a5c85bc63a5595d4c72ebda986bbe81cd1f581be15d6e73bb73300c", -18.4430122f, -1.0f,
         3.15166426f},
    };
    for (const Case& c : cases) {
        const Song song = song_with(c.reverbs, 6);
        base::testing::TemporaryFolder folder;
        auto report = render_song({.song = song.record, .path = folder.path() / "Song.wav",
                                   .float_samples = c.float_samples, .streaming = c.streaming});
        ASSERT_TRUE(report.has_value());
        ASSERT_TRUE(report->loudness && report->peak);
        EXPECT_EQ(file_digest(folder.path() / "Song.wav"), c.digest) << c.reverbs << c.float_samples;
        // Exact equality: the report's figures must repeat to the last bit, not just
        // approximately.
        EXPECT_EQ(*report->loudness, c.loudness) << c.reverbs << c.float_samples;
        EXPECT_EQ(*report->peak, c.peak) << c.reverbs << c.float_samples;
        EXPECT_EQ(report->change, c.change) << c.reverbs << c.float_samples;
    }
}

// The track named "Bass/Drums" sends into "Room", so Room is not a part: two parts, written as
// "Bass-Drums" and "Keys", each probing exactly like the mix, and exactly three files in the
// folder.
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
    // Only the start is pinned: 48000 Hz, two channels and a frame count beginning with 1.
    EXPECT_EQ(mix.substr(0, 9), "48000,2,1");
    EXPECT_EQ(probe(folder.path() / "Song - Bass-Drums.wav"), mix);
    EXPECT_EQ(probe(folder.path() / "Song - Keys.wav"), mix);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator{}),
              3);
}

// What sox makes of `command`'s output: the largest sample of what it wrote.
double sox_maximum_amplitude(const std::string& command) {
    // sox's stat effect reports on stderr; -1 stays when popen fails or no line matches, so
    // callers check for a value of at least 0.
    FILE* pipe = popen((command + " -n stat 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char line[256];
    double maximum = -1;
    while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "Maximum amplitude: %lf", &maximum);
    pclose(pipe);
    return maximum;
}

// Only Kick and Pad are parts, because Room is reached by a send; since the mix minus both part
// files leaves only rounding, the pad's file must also carry what it sends into the room, ducked
// as in the mix.
TEST(SongExport, ADuckedPartsFileIsDuckedAsInTheMixSoThePartsAddUpToIt) {
    // A kick on every beat ducks a held pad, which also sends into a room.
    Song song;
    const ObjectId kick = song.track();
    song.at(kick).name = "Kick";
    song.device(kick, DeviceKind::drums);
    std::vector<model::NoteRecord> beats;
    // Four kicks, one on each beat, a quarter beat long at velocity 120.
    for (int beat = 0; beat < 4; ++beat) beats.push_back({.pitch = 3600, .start = r(beat), .length = r(1, 4), .velocity = 120});
    song.notes(kick, beats, r(0), r(4));
    const ObjectId pad = synth_track(song, "Pad", 4);
    auto& ducker = song.device(pad, DeviceKind::ducker);
    song.set(ducker, "source", model::ParameterValue::track(kick));
    song.set(ducker, "amount", model::ParameterValue::number(18));
    const ObjectId room = song.track();
    song.at(room).name = "Room";
    song.device(room, DeviceKind::reverb);
    // The send into the room is passed -6.
    song.send(pad, room, -6);

    base::testing::TemporaryFolder folder;
    const auto mix = folder.path() / "Song.wav";
    auto report = render_song({.song = song.record, .path = mix, .float_samples = true, .stems = true});
    ASSERT_TRUE(report.has_value());
    const std::string kick_file = (folder.path() / "Song - Kick.wav").string();
    const std::string pad_file = (folder.path() / "Song - Pad.wav").string();
    ASSERT_TRUE(std::filesystem::exists(pad_file));
    const double loudest = sox_maximum_amplitude("sox '" + mix.string() + "'");
    ASSERT_GT(loudest, 0.05);
    // The mix less both parts, as sox adds them up: what is left is rounding.
    const double left_over = sox_maximum_amplitude("sox -m -v 1 '" + mix.string() + "' -v -1 '" + kick_file +
                                                   "' -v -1 '" + pad_file + "'");
    ASSERT_GE(left_over, 0.0);  // sox ran
    EXPECT_LT(left_over, loudest * 1e-4);
    // The pad's file is ducked: without the kick keying it, it would be
    // louder than the pad's share of the mix.
    const double undone = sox_maximum_amplitude("sox -m -v 1 '" + mix.string() + "' -v -1 '" + kick_file + "'");
    // The pad file's peak equals the peak of the mix less the kick, so the pad file holds the
    // ducked pad and not the dry one.
    EXPECT_NEAR(sox_maximum_amplitude("sox '" + pad_file + "'"), undone, loudest * 1e-4);
}

// Two tracks named "Twin" get "Twin.wav" and "Twin 2.wav"; the second one's utility inverts its
// phase so the twins cancel in the mix, yet every file lasts 4 beats, 96000 frames at 120 beats
// per minute, the mix's length.
TEST(SongExport, PartsOfOneNameKeepTheirOwnFilesAsLongAsTheMix) {
    // Twins, the second turned upside down: the mix is silent from the
    // song's end while each part rings on.
    Song song;
    for (const bool flipped : {false, true}) {
        const ObjectId twin = song.track();
        song.at(twin).name = "Twin";
        song.device(twin, DeviceKind::synth);
        if (flipped) song.set(song.device(twin, DeviceKind::utility), "phase", model::ParameterValue::toggle(true));
        song.notes(twin, {{.pitch = 6000, .start = r(0), .length = r(4)}}, r(0), r(4));
    }
    base::testing::TemporaryFolder folder;
    auto report = render_song({.song = song.record, .path = folder.path() / "Song.wav", .stems = true});
    ASSERT_TRUE(report.has_value());
    for (const char* file : {"Song.wav", "Song - Twin.wav", "Song - Twin 2.wav"})
        EXPECT_EQ(probe(folder.path() / file), "48000,2,96000\n") << file;
}

// Each case uses its own process, asks for stems, and must end that process uncancelled with
// exactly the error's text as its outcome; at the end the folder is empty, so not even the missing
// folder of the Write case has been created.
TEST(SongExport, EachFailureEndsTheProcessWithItsKindAndBareText) {
    base::testing::TemporaryFolder folder;
    Song unloaded;
    model::AudioReferenceRecord reference;
    reference.recording = plan::testing::hash_of(3);
    unloaded.clip(unloaded.track(), model::ContentRecord{reference}, r(0), r(1));
    Song playable;
    synth_track(playable, "Lead", 1);
    struct Case {
        model::ProjectRecord song;
        std::filesystem::path path;
        std::string form;
    };
    const Case cases[] = {
        {unloaded.record, folder.path() / "a.wav",
         R"(Incomplete("a recording the song plays is not loaded yet; export again in a moment"))"},
        {Song().record, folder.path() / "b.wav",
         R"(Render("there is nothing to export: the project has no clips"))"},
        {playable.record, folder.path() / "missing" / "c.wav",
         "Write(\"" + (folder.path() / "missing" / "c.wav").string() + ": No such file or directory\")"},
    };
    for (const Case& c : cases) {
        // A fresh process per case, since each case ends the one it gets.
        auto process = std::make_shared<processes::Process>(
            processes::ProcessLabel{"process-exporting"}, processes::ProcessFlags{});
        auto out = render_song({.song = c.song, .path = c.path, .process = process, .stems = true});
        ASSERT_FALSE(out.has_value());
        EXPECT_EQ(debug_form(out.error()), c.form);
        EXPECT_TRUE(process->ended());
        EXPECT_FALSE(process->cancelled());
        EXPECT_EQ(process->outcome(), out.error().text);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The samples of one channel of a 32-bit float file.
std::vector<float> left_samples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> left;
    for (std::size_t at = 58; at + 8 <= bytes.size(); at += 8) {
        float sample;
        std::memcpy(&sample, bytes.data() + at, 4);
        left.push_back(sample);
    }
    return left;
}

// Largest absolute sample in [from, to), stopping at the end of the samples; 0 for an empty range.
float peak_between(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float level = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) level = std::max(level, std::fabs(samples[i]));
    return level;
}

// The recording is 48000 frames at 100 beats per minute; at 120 it fits into 48000 × 100 / 120 =
// 40000 frames, while the clip from beat 0 to 4 lasts 96000. The windows leave margins around
// frame 40000: loud before 38000, quiet from 42000.
TEST(SongExport, AClipOfAnotherTempoPlaysItsFittedVariant) {
    // One second of a tone recorded at 100 beats per minute, in a song at
    // 120: fitted, it lasts 40000 frames instead of 48000.
    Song song;
    const units::ContentHash hash = plan::testing::hash_of(5);
    model::AudioReferenceRecord reference;
    reference.recording = hash;
    reference.tempo = 100.0;
    reference.following = model::AudioFollowing::keeping_pitch;
    song.clip(song.track(), model::ContentRecord{reference}, r(0), r(4));
    auto tone = std::make_shared<devices::SampleData>();
    tone->rate = 48000;
    tone->frames = 48000;
    std::vector<float> samples(48000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 48000.0));
    tone->float_channels = {samples};

    base::testing::TemporaryFolder folder;
    ExportRequest request{.song = song.record,
                          .recordings = {{plan::recording_source(hash), tone}},
                          .path = folder.path() / "Song.wav",
                          .float_samples = true};
    ASSERT_TRUE(render_song(request).has_value());
    const std::vector<float> left = left_samples(request.path);
    ASSERT_EQ(left.size(), 96000u);
    EXPECT_GT(peak_between(left, 1000, 38000), 0.3f);
    EXPECT_LT(peak_between(left, 42000, 96000), 0.01f);

    // Asked to stop before it begins, the preparation stops it.
    request.process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting"},
                                                           processes::ProcessFlags{});
    request.process->request_stop();
    // The first run's file is removed here, so the emptiness checked at the end is about the
    // stopped run alone.
    std::filesystem::remove(request.path);
    auto stopped = render_song(request);
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error(), ExportError::cancelled());
    EXPECT_TRUE(request.process->cancelled());
    // Stopped before it began, the process never reported any progress.
    EXPECT_FALSE(request.process->progress().has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Three 16-beat tracks with stems make four passes, the mix and three parts; the helper thread
// polls progress every 200 microseconds and asks to stop once it passes 0.3, after the mix file
// has already been written, which must then be removed too.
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
    // Set before join so the helper thread ends even if it never saw progress above 0.3.
    done = true;
    canceller.join();
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), ExportError::cancelled());
    EXPECT_TRUE(process->ended());
    EXPECT_TRUE(process->cancelled());
    // A cancelled process has no outcome text, unlike a failed one.
    EXPECT_FALSE(process->outcome().has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace morvalet::exporting
