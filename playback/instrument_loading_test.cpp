/*
 * Tests the loader from its pure helpers up to whole jobs. Sample conversion, extension hints and
 * loading order are checked directly. The Loading fixture writes a manifest and WAV files into a
 * temporary folder, runs load_job on the test thread, then drains the playback, library and result
 * channels into a Load for inspection. Further tests cover failed files, unusable manifests,
 * cancellation, spawned jobs and the start of the sample id counter, the last by running this test
 * binary again in a fresh process.
 */
#include "playback/instrument_loading.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::instruments {

// Lets gtest print LoadingState values in failure messages; argument-dependent lookup finds it in
// the type's namespace.
void PrintTo(const LoadingState& state, std::ostream* out) {
    *out << "{done " << state.done << ", total " << state.total << ", failed files " << state.failed_files
         << (state.playable ? ", playable" : "") << (state.failed ? ", failed" : "") << "}";
}

}  // namespace morvalet::instruments

namespace std {
// Results read as their text or note.
inline void PrintTo(const morvalet::instruments::LoadResult& result, std::ostream* out) {
    // Placed in std, one of the namespaces argument-dependent lookup searches because of the
    // alias's template arguments.
    if (!result) *out << "failure " << result.error();
    else *out << "success, note " << result->value_or("(none)");
}
}  // namespace std

namespace morvalet::instruments {
namespace instrument_loading_test {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Creates parent folders, so names like "L2/0.wav" land in subfolders.
void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void put_le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A 16-bit PCM WAV file of `frames` frames at a quarter of full scale.
std::string wav(std::uint16_t channels, std::uint32_t frames = 32) {
    // Two bytes per sample per channel. wav(2, 0) gives an empty data chunk.
    const std::uint32_t data_bytes = frames * channels * 2;
    std::string out = "RIFF";
    put_le(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, channels, 2);
    put_le(out, 48000, 4);
    put_le(out, 48000u * channels * 2, 4);
    put_le(out, channels * 2u, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, data_bytes, 4);
    // Every sample is 8192, a quarter of 32768. Decoded as 0.25, it converts to 0.25 × 32767 =
    // 8191.75, which rounds to the 8192 the tests expect.
    for (std::uint32_t i = 0; i < frames * channels; ++i) put_le(out, 8192, 2);
    return out;
}

struct Note {
    std::string file;
    int pitch = 60;
    int layer = 0;
};

// manifest.json for `layers` layers (layer i has gain i + 1) of the given
// notes.
std::string manifest_text(std::size_t layers, const std::vector<Note>& notes, const std::string& extra = "") {
    std::string layer_list;
    for (std::size_t i = 0; i < layers; ++i) {
        if (i > 0) layer_list += ", ";
        // Layer i covers i/layers to (i+1)/layers, starting 0.01 higher after the first layer. Its
        // gain of i + 1 lets tests tell layers apart by zone gain.
        layer_list += "{\"lowestVelocity\": " + std::to_string(double(i) / layers + (i > 0 ? 0.01 : 0.0)) +
                      ", \"highestVelocity\": " + std::to_string(double(i + 1) / layers) +
                      ", \"gain\": " + std::to_string(i + 1) + "}";
    }
    std::string note_list;
    for (const Note& note : notes) {
        if (!note_list.empty()) note_list += ", ";
        note_list += "{\"file\": \"" + note.file + "\", \"pitch\": " + std::to_string(note.pitch) +
                     ", \"layer\": " + std::to_string(note.layer) + "}";
    }
    // extra goes just before the closing brace, so it must begin with a comma.
    return R"({"id": "piano", "name": "Piano", "category": "keys", "description": "d", "source": "s",
  "license": "l", "licenseUrl": "https://example.org/l", "sourceUrl": "https://example.org/s",
  "sampleRate": 48000, "pitchMapping": "nearest", "articulation": {"kind": "one-shot"},
  "lowestPitch": 21, "highestPitch": 108, "gain": 1, "layers": [)" +
           layer_list + "], \"notes\": [" + note_list + "]" + extra + "}";
}

// What one load sent: the playback's messages in order, the library's
// states, the result.
struct Load {
    std::vector<feeder::FeederMessage> playback;
    std::vector<LoadingState> states;
    std::optional<LoadResult> result;
    std::shared_ptr<processes::Process> process;

    // Pointers into playback, valid while this Load and its vector stay unchanged.
    std::vector<const feeder::message::Instrument*> instruments() const {
        std::vector<const feeder::message::Instrument*> found;
        for (const auto& message : playback)
            if (auto* instrument = std::get_if<feeder::message::Instrument>(&message)) found.push_back(instrument);
        return found;
    }
    // The samples loaded before each instrument update.
    std::vector<std::size_t> samples_before_instruments() const {
        std::vector<std::size_t> counts;
        std::size_t samples = 0;
        for (const auto& message : playback) {
            if (std::holds_alternative<feeder::message::SamplesLoaded>(message)) ++samples;
            if (std::holds_alternative<feeder::message::Instrument>(message)) counts.push_back(samples);
        }
        return counts;
    }
};

class Loading : public ::testing::Test {
protected:
    fs::path instruments() const { return temporary / "instruments"; }

    void make(const std::string& manifest, const std::map<std::string, std::string>& files) {
        // Files go under instruments/piano, matching the "piano" folder that run requests.
        write_file(instruments() / "piano/manifest.json", manifest);
        for (const auto& [name, bytes] : files) write_file(instruments() / "piano" / name, bytes);
    }

    // Runs the job on this thread (its workers on their own) to its end.
    Load run(unsigned workers, bool stop_first = false) {
        auto [playback, playback_end] = ring::make_channel<feeder::FeederMessage>();
        auto [library, library_end] = ring::make_channel<InstrumentLoadProgress>();
        auto [result, result_end] = ring::make_channel<LoadResult>();
        Load load;
        load.process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-loading-instrument", {}},
                                                            processes::ProcessFlags{.listed = true, .cancellable = true});
        // With the stop requested before the job starts, no worker claims a file.
        if (stop_first) load.process->request_stop();
        // load_job returns only after its workers are joined, so everything it sent can be drained
        // with try_receive below.
        load_job(LoadRequest{.instruments_folder = instruments(),
                             .folder = "piano",
                             .instrument = 5,
                             .playback = std::move(playback),
                             .library = std::move(library),
                             .workers = workers},
                 std::move(result), load.process);
        while (auto message = playback_end.try_receive()) load.playback.push_back(std::move(*message));
        while (auto progress = library_end.try_receive()) {
            EXPECT_EQ(progress->instrument, 5u);
            load.states.push_back(progress->state);
        }
        if (auto got = result_end.try_receive()) load.result = std::move(*got);
        // Every path through load_job ends the process, the failing ones included.
        EXPECT_TRUE(load.process->ended());
        return load;
    }

    TemporaryFolder temporary;
};

// `layers` layers of `pitches` notes each, on pitches 30 and up, files
// "L{layer}/{n}.wav".
std::vector<Note> layered(int layers, int pitches) {
    std::vector<Note> notes;
    for (int layer = 0; layer < layers; ++layer)
        for (int i = 0; i < pitches; ++i)
            notes.push_back({"L" + std::to_string(layer) + "/" + std::to_string(i) + ".wav", 30 + i, layer});
    return notes;
}

std::map<std::string, std::string> files_of(const std::vector<Note>& notes) {
    std::map<std::string, std::string> files;
    // Each note's file gets a mono 32-frame WAV, so notes that name the same file produce it once.
    for (const Note& note : notes) files[note.file] = wav(1);
    return files;
}

TEST(SampleConversion, RoundsHalfAwayFromZeroWithinSixteenBits) {
    const std::pair<float, std::int16_t> cases[] = {
        {1.5f, 32767}, {-1.0f, -32767}, {0.5f, 16384}, {-0.5f, -16384}, {-7.0f, -32767}, {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(int16_sample(value), expected) << value;

    // Stereo of two frames, with each value converted on its own.
    auto data = int16_sample_data(44100, {{0.5f, -1.0f}, {1.5f, 0.0f}});
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->format, devices::SampleFormat::int16);
    EXPECT_EQ(data->frames, 2u);
    EXPECT_EQ(data->rate, 44100u);
    EXPECT_EQ(data->int16_channels, (std::vector<std::vector<std::int16_t>>{{16384, -32767}, {32767, 0}}));
    EXPECT_EQ(int16_sample_data(1, {}).error(), playback::ChannelLayoutError::NoChannels);
    EXPECT_EQ(int16_sample_data(1, {{0}, {0}, {0}}).error(), playback::ChannelLayoutError::TooManyChannels);
    EXPECT_EQ(int16_sample_data(1, {{0}, {0, 0}}).error(), playback::ChannelLayoutError::UnequalChannels);
}

TEST(SampleConversion, TheHintIsTheLastComponentsEnding) {
    const std::pair<const char*, std::optional<std::string_view>> cases[] = {
        {"piano/C4.flac", "flac"}, {"C4.tar.zst", "zst"}, {"v1.0/C4", std::nullopt},
        {"low/.hidden", std::nullopt}, {"a/..", std::nullopt}, {"C4.", ""}, {"C4.\xff", std::nullopt},
    };
    for (auto [name, expected] : cases) EXPECT_EQ(extension_hint(name), expected) << name;
}

TEST(LoadingOrder, NearestLayersFirstThenReleasesAndPedals) {
    // One note per layer, with the file named after the layer, so the order reads the layer order
    // directly.
    auto order_of = [](std::size_t layers) {
        formats::Manifest manifest;
        manifest.layers.resize(layers);
        for (std::size_t i = 0; i < layers; ++i)
            manifest.notes.push_back({"L" + std::to_string(i), i, 6000});
        return loading_order(manifest);
    };
    // Five layers, first layer 2: distances 2, 1, 0, 1, 2 give the order 2, then 3 before 1, then
    // 4 before 0.
    EXPECT_EQ(order_of(5), (std::vector<std::string>{"L2", "L3", "L1", "L4", "L0"}));
    EXPECT_EQ(order_of(4), (std::vector<std::string>{"L2", "L3", "L1", "L0"}));
    EXPECT_EQ(order_of(1), (std::vector<std::string>{"L0"}));
    EXPECT_TRUE(order_of(0).empty());

    // Each file once, at its first place: a release that is also a
    // first-layer note keeps the note's place.
    formats::Manifest manifest;
    manifest.layers.resize(2);
    // With 2 layers the first layer is 1. loud-c and loud-e come first, then rel from the
    // releases, down, and up and soft from pedal_up. Later duplicates are skipped, so soft is
    // already taken when layer 0's turn comes.
    manifest.notes = {{"soft", 0, 6000}, {"loud-c", 1, 6000}, {"loud-e", 1, 6400}, {"loud-c", 1, 6050}};
    manifest.releases = {{"rel", 6000}, {"loud-e", 6400}};
    manifest.pedal_down = {"down", "rel"};
    manifest.pedal_up = {"up", "soft"};
    EXPECT_EQ(loading_order(manifest), (std::vector<std::string>{"loud-c", "loud-e", "rel", "down", "up", "soft"}));
    EXPECT_EQ(first_layer_files(manifest), (std::set<std::string, std::less<>>{"loud-c", "loud-e"}));
}

TEST_F(Loading, OneWorkerHandsOverAfterTheMiddleLayerThenEvery24FilesAndAtTheEnd) {
    // The middle layer (2 of 4) is the first 10 of 40 files.
    const auto notes = layered(4, 10);
    make(manifest_text(4, notes), files_of(notes));
    const Load load = run(1);

    // One worker records files in order: the 10 middle-layer files, then 24 more, then the last 6.
    EXPECT_EQ(load.samples_before_instruments(), (std::vector<std::size_t>{10, 34, 40}));
    ASSERT_TRUE(load.result.has_value());
    EXPECT_EQ(*load.result, LoadResult(std::nullopt));
    ASSERT_FALSE(load.states.empty());
    EXPECT_EQ(load.states.front(), LoadingState{.total = 40});
    EXPECT_EQ(load.states.back(), (LoadingState{.done = 40, .total = 40, .playable = true}));
    // One initial state plus one report per file.
    EXPECT_EQ(load.states.size(), 41u);
    EXPECT_EQ(load.process->progress(), 1.0f);
    EXPECT_FALSE(load.process->outcome().has_value());

    // The last instrument holds every file, each id sent before it.
    std::set<devices::SampleId> sent;
    for (const auto& message : load.playback) {
        if (auto* samples = std::get_if<feeder::message::SamplesLoaded>(&message)) {
            EXPECT_EQ(samples->samples->format, devices::SampleFormat::int16);
            EXPECT_EQ(samples->samples->int16_channels.at(0).at(0), 8192);
            EXPECT_GE(samples->id, devices::SampleId{1} << 63);
            sent.insert(samples->id);
        } else if (auto* instrument = std::get_if<feeder::message::Instrument>(&message)) {
            EXPECT_EQ(instrument->number, 5u);
            for (const devices::SampleZone& zone : instrument->instrument->zones) EXPECT_TRUE(sent.contains(zone.sample));
        }
    }
    EXPECT_EQ(load.instruments().back()->instrument->zones.size(), 40u);
}

TEST_F(Loading, ManyWorkersWaitForTheWholeMiddleLayer) {
    const auto notes = layered(4, 10);
    make(manifest_text(4, notes), files_of(notes));
    const Load load = run(8);
    const auto instruments = load.instruments();
    ASSERT_FALSE(instruments.empty());
    // The middle layer's zones are those of its gain, 3.
    std::size_t middle = 0;
    for (const devices::SampleZone& zone : instruments.front()->instrument->zones) middle += zone.gain == 3.0f;
    EXPECT_EQ(middle, 10u);
    EXPECT_EQ(instruments.back()->instrument->zones.size(), 40u);
    EXPECT_EQ(load.states.back().done, 40u);
}

TEST_F(Loading, FailedFilesAreCountedAndTheFirstBecomesTheNote) {
    // The middle layer fails whole: playable with the first file that loads.
    auto notes = layered(4, 2);
    auto files = files_of(notes);
    for (int i = 0; i < 2; ++i) files["L2/" + std::to_string(i) + ".wav"] = "not audio at all, not at all";
    make(manifest_text(4, notes), files);
    Load load = run(1);
    // Layer 2's two files fail first. The next file, L3/0, makes the instrument playable with 1
    // sample, and the end brings 6 of 8.
    EXPECT_EQ(load.samples_before_instruments(), (std::vector<std::size_t>{1, 6}));
    EXPECT_EQ(load.states.back(), (LoadingState{.done = 8, .total = 8, .failed_files = 2, .playable = true}));
    ASSERT_TRUE(load.result.has_value() && load.result->has_value() && load.result->value().has_value());
    EXPECT_TRUE(load.result->value()->starts_with("L2/0.wav: not a supported audio format: ")) << *load.result->value();

    // Every file failing: nothing handed over, still a success with the note.
    for (auto& [name, bytes] : files) bytes = "";
    make(manifest_text(4, notes), files);
    load = run(2);
    EXPECT_TRUE(load.instruments().empty());
    EXPECT_FALSE(load.states.back().playable);
    EXPECT_EQ(load.states.back().failed_files, 8u);
    ASSERT_TRUE(load.result.has_value() && load.result->has_value());
    EXPECT_TRUE(load.result->value().has_value());
}

TEST_F(Loading, EachFileProblemNamesTheFile) {
    // Each note starts with the file's name as the manifest gives it, whatever stage failed.
    const std::pair<std::string, std::string> cases[] = {
        {wav(2, 0), "piano/C4.flac: the file contains no audio"},
        {wav(4), "piano/C4.flac: it has more than two channels"},
    };
    for (const auto& [bytes, note] : cases) {
        make(manifest_text(1, {{"piano/C4.flac"}}), {{"piano/C4.flac", bytes}});
        const Load load = run(1);
        ASSERT_TRUE(load.result.has_value() && load.result->has_value());
        EXPECT_EQ(load.result->value(), note);
    }
}

TEST_F(Loading, TwoNotesOfOneFileShareItsSamples) {
    make(manifest_text(1, {{"C4.wav", 60}, {"C4.wav", 61}}), {{"C4.wav", wav(2)}});
    const Load load = run(2);
    // Two notes on one file load it once, so total is 1 and both zones point at the same id.
    EXPECT_EQ(load.states.back().total, 1u);
    const auto instruments = load.instruments();
    ASSERT_EQ(instruments.size(), 1u);
    const auto& zones = instruments.front()->instrument->zones;
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].sample, zones[1].sample);
    const auto& samples = std::get<feeder::message::SamplesLoaded>(load.playback.front());
    EXPECT_EQ(samples.samples->int16_channels.size(), 2u);
    EXPECT_EQ(samples.samples->frames, 32u);
}

TEST_F(Loading, AManifestThatCannotBeUsedFailsTheLoad) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "its manifest cannot be read: No such file or directory"},
        {"{", "its manifest is damaged: "},
    };
    for (const auto& [manifest, text] : cases) {
        fs::remove_all(instruments());
        if (manifest) make(*manifest, {});
        const Load load = run(2);
        // Only the failed state is sent, with no initial state before it.
        EXPECT_EQ(load.states, (std::vector<LoadingState>{{.failed = true}}));
        EXPECT_TRUE(load.playback.empty());
        ASSERT_TRUE(load.result.has_value());
        ASSERT_FALSE(load.result->has_value());
        EXPECT_TRUE(load.result->error().starts_with(text)) << load.result->error();
        EXPECT_EQ(load.process->outcome(), load.result->error());
    }
}

TEST_F(Loading, AStoppedJobStartsNoFileAndAnEmptyOneSendsNothing) {
    const auto notes = layered(3, 2);
    make(manifest_text(3, notes), files_of(notes));
    // Workers check for the stop before claiming an index, so only the initial state with total 6
    // goes out, and the result is still a success.
    Load load = run(4, /*stop_first=*/true);
    EXPECT_TRUE(load.playback.empty());
    EXPECT_EQ(load.states, (std::vector<LoadingState>{{.total = 6}}));
    EXPECT_TRUE(load.process->cancelled());
    EXPECT_EQ(load.result, LoadResult(std::nullopt));

    // A manifest with no notes gives total 0: the default state alone, and no instrument.
    make(manifest_text(1, {}), {});
    load = run(4);
    EXPECT_TRUE(load.playback.empty());
    EXPECT_EQ(load.states, (std::vector<LoadingState>{{}}));
    EXPECT_EQ(load.result, LoadResult(std::nullopt));
}

TEST_F(Loading, SpawnedJobsRunListedAndDrawDistinctIds) {
    const auto notes = layered(3, 4);
    make(manifest_text(3, notes), files_of(notes));
    auto processes = std::make_shared<processes::ProcessList>();
    auto [playback, playback_end] = ring::make_channel<feeder::FeederMessage>();
    auto [library, library_end] = ring::make_channel<InstrumentLoadProgress>();
    // job_name appends instrument=5 to the label's arguments.
    const auto label = job_name({"process-loading-instrument", {}}, 5);
    EXPECT_EQ(label, (processes::ProcessLabel{"process-loading-instrument", {{"instrument", "5"}}}));

    std::vector<LoadJob> jobs;
    // Both jobs share the same channels and label, yet the process list gives them distinct ids.
    for (int i = 0; i < 2; ++i)
        jobs.push_back(spawn_job(processes, label,
                                 LoadRequest{.instruments_folder = instruments(), .folder = "piano", .instrument = 5,
                                             .playback = playback, .library = library}));
    EXPECT_TRUE(jobs[0].process->flags().listed && jobs[0].process->flags().cancellable);
    EXPECT_NE(jobs[0].id, jobs[1].id);
    for (LoadJob& job : jobs) {
        // A bounded wait, so a hang fails the test instead of blocking it.
        auto result = job.result.receive_within(base::testing::hang_deadline());
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, LoadResult(std::nullopt));
    }
    // Releases the test's own senders so that only the jobs held copies.
    playback = {};
    library = {};
    std::set<devices::SampleId> ids;
    std::size_t samples = 0;
    while (auto message = playback_end.try_receive()) {
        if (auto* loaded = std::get_if<feeder::message::SamplesLoaded>(&*message)) {
            ++samples;
            ids.insert(loaded->id);
            EXPECT_GE(loaded->id, devices::SampleId{1} << 63);
        }
    }
    // Two jobs of 12 files each. The process-wide counter gives all 24 samples distinct ids.
    EXPECT_EQ(samples, 24u);
    EXPECT_EQ(ids.size(), 24u);
}

// Run alone in a fresh program by the test below.
TEST(SampleIds, DISABLED_TheFirstOfAProgramIsTwoToThe63) { EXPECT_EQ(next_sample_id(), 9223372036854775808u); }

TEST(SampleIds, AFreshProgramStartsAtTwoToThe63) {
    // Runs this same executable through /proc/<pid>/exe with only the disabled test, so no other
    // test has drawn an id first. Exit status 0 means it passed.
    const std::string command = "'/proc/" + std::to_string(::getpid()) +
                                "/exe' --gtest_also_run_disabled_tests "
                                "--gtest_filter=SampleIds.DISABLED_TheFirstOfAProgramIsTwoToThe63 > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace morvalet::instruments
