/*
 * Checks the example take and the scene built from it. The generated WAV is written out and read
 * with ffprobe, soxi and a python3 script, so the tests need those programs and a shell.
 * TakeStudio opens a studio with a fake import and replaces its clocks. Its sleep advances a
 * counted instant, so the 1000-pass wait takes no real time and can be measured exactly. The other
 * tests cover placing, arming and storing the take, its tempo cases, storing without import
 * services, and the failure when no audio track remains.
 */
#include "application/studio/transport/take_scene.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "document/recordings/analysis_record.hpp"
#include "model/project.hpp"
#include "storage/store.hpp"

namespace morvalet::studio {
namespace take_scene_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(TakeScene, TheExampleTakeIsAFourSecondFloatWavOutsideProgramsRead) {
    base::testing::TemporaryFolder folder;
    const fs::path file = folder / "take.wav";
    const std::vector<std::uint8_t> wav = take_scene_wav();
    ASSERT_EQ(wav.size(), take_scene_wav_bytes);
    // Writes the exact bytes in binary mode, so the outside programs read what take_scene_wav
    // returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                 static_cast<std::streamsize>(wav.size()));
    using base::testing::command_output;
    // The path is quoted for the shell; each check prints the whole ffprobe output when it fails.
    const std::string streams = command_output("ffprobe -v error -show_streams '" + file.string() + "'");
    EXPECT_NE(streams.find("codec_name=pcm_f32le"), std::string::npos) << streams;
    EXPECT_NE(streams.find("sample_rate=48000"), std::string::npos) << streams;
    EXPECT_NE(streams.find("channels=1"), std::string::npos) << streams;
    EXPECT_NE(streams.find("duration=4.000000"), std::string::npos) << streams;
    EXPECT_EQ(command_output("soxi -D '" + file.string() + "'"), "4.000000\n");

    // The header fields, the first sample and sample 4800 (t = 0.1 s) as a
    // reader of the bytes finds them.
    const double t = 0.1;
    // The value sample 4800 must hold, worked out in double the way the generator does it.
    const double expected = 0.8 * std::sin(2.0 * std::numbers::pi * 220.0 * t) * std::exp(-5.0 * t);
    // Byte offsets: the RIFF size is at 4. "fact" starts at 38 (12 + 8 + 18). The data size is at
    // 54, after "fact" (12) and the "data" tag. The first sample is at 58, and sample 4800 is
    // 19200 bytes further on.
    const std::string script =
        "import struct,sys\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "print(len(b), struct.unpack('<I',b[4:8])[0], b[38:42]==b'fact', struct.unpack('<I',b[54:58])[0],\n"
        "      struct.unpack('<f',b[58:62])[0], repr(struct.unpack('<f',b[58+4*4800:62+4*4800])[0]))\n";
    std::ofstream(folder / "read.py") << script;
    const std::string read = command_output("python3 '" + (folder / "read.py").string() + "' '" + file.string() + "'");
    // Total size 768058, RIFF size 768050, the "fact" tag, 768000 data bytes and a silent first
    // sample.
    EXPECT_TRUE(read.starts_with("768058 768050 True 768000 0.0 ")) << read;
    // The last field is the repr of sample 4800. The 1e-7 tolerance covers its rounding from
    // double to float.
    EXPECT_NEAR(std::stod(read.substr(read.rfind(' ') + 1)), expected, 1e-7) << read;
}

// Stores the bytes as they are, as the audio import would, and remembers
// what it was given.
struct StoringImport final : ImportServices {
    document::SoundChoice instrument_for_program_name(const document::ImportedPart&,
                                                      const ImportChoiceLookups&) override {
        // No part here carries an instrument choice; the default serves.
        return {};
    }
    // One entry per storing call, written as "extension name".
    std::vector<std::string> asked;
    std::optional<analysis::Record> analysis;  // what the stored recording carries
    std::expected<document::StoredRecording, std::string> store_recording_as_clip(
        store::Store& store, std::span<const std::uint8_t> bytes, std::string_view extension,
        std::string_view name) override {
        asked.push_back(std::string(extension) + " " + std::string(name));
        auto written = store.write_bytes(bytes);
        if (!written) return std::unexpected(store::describe(written.error()));
        // A recording named as asked, carrying the analysis the test set (none by default), the
        // hash of the written bytes and 4.0 seconds.
        return document::StoredRecording{std::string(name), analysis, *written, 4.0};
    }
};

struct TakeStudio {
    testing::StudioFixture fixture;
    StoringImport import;
    std::unique_ptr<Studio> studio;
    // Starts an hour past the zero instant, so time differences are taken well away from it.
    Instant now = Instant{} + 1h;
    int sleeps = 0;
    explicit TakeStudio(bool with_import = true) {
        auto environment = fixture.environment();
        // Without the import the environment keeps what the fixture gives it, and the studio
        // stores through the document's own storing.
        if (with_import) environment.import = &import;
        auto opened = Studio::open({}, environment);
        if (!opened) std::abort();
        studio = std::move(*opened);
        studio->clocks.monotonic = [this] { return now; };
        // Each sleep advances `now` by the time asked for and counts itself, so the test can check
        // both the total wait and the number of passes.
        studio->clocks.sleep = [this](std::chrono::milliseconds time) {
            now += time;
            ++sleeps;
        };
    }
};

TEST(TakeScene, PlacesTheTakeOnTheFirstAudioTrackArmsItAndWaitsFiveSecondsAtMost) {
    TakeStudio take;
    Studio& studio = *take.studio;
    const Instant start = take.now;
    ASSERT_EQ(studio.prepare_take_scene(), (std::expected<void, std::string>{}));
    // The storing was asked exactly once, with the extension and the clip name prepare_take_scene
    // passes.
    EXPECT_EQ(take.import.asked, (std::vector<std::string>{"wav Audio take 1"}));

    const model::ProjectRecord& song = *studio.song();
    model::ObjectId voice{};
    // The fixture song's "Voice" track is the one the scene picks, as the checks below on the clip
    // and the armed track show.
    for (const auto& [id, record] : song.tracks)
        if (record.name == "Voice") voice = id;
    const model::ClipRecord* placed = nullptr;
    for (const model::ClipRecord* clip : model::clips_on_track(song, voice))
        if (clip->name == "Audio take 1") placed = clip;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->start, units::Rational{});
    EXPECT_EQ(studio.armed_track, voice);

    // The recording is in the project's own store, byte for byte.
    auto store = store::Store::open(studio.project.open->folder() / "objects");
    ASSERT_TRUE(store);
    bool found = false;
    for (const auto& [id, clip] : song.clips) {
        if (clip.name != "Audio take 1") continue;
        const auto* audio_pointer = song.contents.at(clip.content).audio();
        ASSERT_NE(audio_pointer, nullptr);
        const auto& audio = *audio_pointer;
        const auto bytes = store->read_file(audio.recording);
        ASSERT_TRUE(bytes);
        // The stored bytes match a fresh call of take_scene_wav, so the generator gives the same
        // file each time.
        EXPECT_EQ(*bytes, take_scene_wav());
        found = true;
    }
    EXPECT_TRUE(found);

    // No playback side decodes it here: the passes ran for the 5 s.
    EXPECT_TRUE(studio.analyses.empty());
    // With no playback side, all 1000 passes run: 1000 × 5 ms = 5 s on the fake clock.
    EXPECT_EQ(take.now - start, 5s);
    EXPECT_EQ(take.sleeps, 1000);
}

TEST(TakeScene, ATakeSurelyInTimeFollowsTheSongsTempoAndAnyOtherPlaysAsRecorded) {
    struct Case {
        float confidence;
        bool whole_bars;
        std::optional<double> tempo;
        model::AudioFollowing following;
        units::Rational beats;
    };
    // The song plays 120 beats a minute, so 4 s are 8 beats either way; at
    // its own 90 the recording is 6 beats long.
    const std::vector<Case> cases{
        {0.9F, false, 90.0, model::AudioFollowing::keeping_pitch, rational::exact(6, 1)},
        {0.25F, true, 90.0, model::AudioFollowing::keeping_pitch, rational::exact(6, 1)},
        {0.5F, false, 90.0, model::AudioFollowing::as_recorded, rational::exact(8, 1)},
        {0.25F, false, std::nullopt, model::AudioFollowing::as_recorded, rational::exact(8, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confidence);
        TakeStudio take;
        analysis::Record record;
        record.seconds = 4.0;
        // An analysis at 90 beats a minute, with the case's confidence and whole-bar flag, lasting
        // the same four seconds as the take.
        record.tempo = analysis::TempoRecord{90.0, c.confidence, 0.0, c.whole_bars};
        take.import.analysis = record;
        ASSERT_EQ(take.studio->prepare_take_scene(), (std::expected<void, std::string>{}));
        const model::ProjectRecord& song = *take.studio->song();
        // The song is at a steady 120 with no tempo changes, so the expected 8 beats (4 s × 2
        // beats a second) hold.
        ASSERT_EQ(song.tempo_map.tempo, 120.0);
        ASSERT_TRUE(song.tempo_map.tempo_changes.empty());
        bool found = false;
        for (const auto& [id, clip] : song.clips) {
            if (clip.name != "Audio take 1") continue;
            found = true;
            const auto* audio = song.contents.at(clip.content).audio();
            ASSERT_NE(audio, nullptr);
            EXPECT_EQ(audio->tempo, c.tempo);
            EXPECT_EQ(audio->following, c.following);
            // The length shows the tempo used: 6 beats at the take's 90 when it follows, 8 at the
            // song's 120 otherwise.
            EXPECT_EQ(clip.length, c.beats);
        }
        EXPECT_TRUE(found);
    }
}

TEST(TakeScene, WithoutImportServicesTheTakeIsStoredAndAnalysedInTheProjectsStore) {
    TakeStudio take(false);
    Studio& studio = *take.studio;
    ASSERT_EQ(studio.prepare_take_scene(), (std::expected<void, std::string>{}));
    const model::ProjectRecord& song = *studio.song();
    const model::ContentRecord* placed = nullptr;
    for (const auto& [id, clip] : song.clips)
        if (clip.name == "Audio take 1") placed = &song.contents.at(clip.content);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->audio(), nullptr);
    // The document's own storing leaves an analysis record beside the recording in the project
    // store, and it reads four seconds.
    const auto record = analysis::read_record(studio.project.open->folder() / "objects", placed->audio()->recording);
    ASSERT_TRUE(record.has_value());
    EXPECT_DOUBLE_EQ(record->seconds, 4.0);
}

TEST(TakeScene, NeedsATrackWithoutInstrumentOtherThanTheMaster) {
    TakeStudio take;
    Studio& studio = *take.studio;
    model::ObjectId voice{};
    for (const auto& [id, record] : studio.song()->tracks)
        if (record.name == "Voice") voice = id;
    // Deleting "Voice" leaves no track that is neither the master nor one with an instrument.
    ASSERT_TRUE(studio.apply_edit(command::edit::DeleteTrack{{voice}}));
    EXPECT_EQ(studio.prepare_take_scene(),
              (std::expected<void, std::string>{std::unexpect, "the take scene needs an audio track"}));
    // The scene fails before storing anything and before waiting: nothing was asked and the clock
    // never slept.
    EXPECT_TRUE(take.import.asked.empty());
    EXPECT_EQ(take.sleeps, 0);
}

}  // namespace take_scene_test
}  // namespace morvalet::studio
