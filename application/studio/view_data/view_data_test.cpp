/*
 * Checks the view data the studio hands its views: device meters, loads, track levels, equaliser
 * curves and spectra taken from the output's meter snapshot, the transport's position and audio
 * status, the undo text and the plug-in statuses. Snapshots are keyed by plan::track_key, which
 * the first test compares with an independent SplitMix64 run in a Python child process, so later
 * tests can build snapshots from those keys. Each test opens its own studio from
 * testing::StudioFixture. Where readings are needed, a test attaches a feeder and places a
 * snapshot into the output by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/view_data/status_view_data.hpp"
#include "devices/catalogue/kind.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/plan/equalizer_curve.hpp"
#include "playback/plan/keys.hpp"
#include "session/session.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/devices_view_data.hpp"

namespace morvalet::studio {
namespace view_data_test {

namespace edit = command::edit;
using engine::MeteredKind;

// Track keys worked out by an outside SplitMix64, not by the plan's own.
std::vector<std::uint64_t> outside_track_keys(const std::vector<model::ObjectId>& ids) {
    // The script reads each id's replica and sequence from its arguments and prints one decimal
    // key per id, f(sequence XOR f(replica)), masking every step to 64 bits as C++ unsigned
    // arithmetic wraps.
    std::string script =
        "import sys\n"
        "M=(1<<64)-1\n"
        "def f(x):\n"
        " x=(x+0x9e3779b97f4a7c15)&M\n"
        " x=((x^(x>>30))*0xbf58476d1ce4e5b9)&M\n"
        " x=((x^(x>>27))*0x94d049bb133111eb)&M\n"
        " return x^(x>>31)\n"
        "a=[int(x) for x in sys.argv[1:]]\n"
        "for i in range(0,len(a),2):\n"
        " print(f(a[i+1]^f(a[i])))\n";
    std::string command = "python3 -c '" + script + "'";
    for (const auto& id : ids) command += " " + std::to_string(id.replica) + " " + std::to_string(id.sequence);
    std::vector<std::uint64_t> keys;
    // If popen fails the list comes back empty, which the caller's size check turns into a failure
    // rather than a loop over nothing.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return keys;
    char line[64];
    while (std::fgets(line, sizeof line, pipe)) keys.push_back(std::stoull(line));
    pclose(pipe);
    return keys;
}

TEST(TrackKeys, MatchAnOutsideSplitMix) {
    // The ids cover zero parts, the top bit alone and all-ones parts, where a wrong shift or a
    // missed wrap would show.
    const std::vector<model::ObjectId> ids{
        {0, 1}, {1, 0}, {std::uint64_t{1} << 63, 5}, {7, ~std::uint64_t{0}}, {~std::uint64_t{0}, 12345}};
    const auto keys = outside_track_keys(ids);
    ASSERT_EQ(keys.size(), ids.size());
    // The index is printed so a failing id can be told apart.
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(plan::track_key(ids[i]), keys[i]) << i;
}

// "Keys" (a synth) with an equaliser and a plug-in effect after it; the
// master with a compressor and an equaliser; "Voice" with a sampled
// instrument.
struct DevicesSong {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio = fixture.open();
    model::ObjectId keys_equalizer{}, plugin{}, master_compressor{}, master_equalizer{}, sampler{};

    // Each device is added last on its track and read back as the greatest device id at that
    // moment, so each lookup must follow its own edit before the next one.
    DevicesSong() {
        Studio& s = *studio;
        const auto add = [&](model::ObjectId track, devices::catalogue::DeviceKind kind) {
            EXPECT_TRUE(s.apply_edit(edit::AddDevice{track, command::Placement::last(),
                                                     static_cast<std::uint8_t>(kind), {}}));
            return newest_device();
        };
        keys_equalizer = add(track("Keys"), devices::catalogue::DeviceKind::equalizer);
        model::PluginIdentity identity;
        identity.name = "Wide";
        identity.id = "org.example.wide";
        EXPECT_TRUE(s.apply_edit(edit::AddPlugin{track("Keys"), command::Placement::last(), identity}));
        plugin = newest_device();
        master_compressor = add(s.song()->master, devices::catalogue::DeviceKind::compressor);
        master_equalizer = add(s.song()->master, devices::catalogue::DeviceKind::equalizer);
        EXPECT_TRUE(s.apply_edit(edit::ChangeInstrument{
            track("Voice"), model::InstrumentSettings{model::InstrumentSettings::Sampled{3}}}));
        // The sampler comes from the instrument change, not from add, so it is found by its kind;
        // it stays {} if none is present.
        for (const auto& [id, device] : s.song()->devices)
            if (device.kind == model::DeviceKind::sampler) sampler = id;
    }
    // Greatest device id in the song, {} when there are none.
    model::ObjectId newest_device() const {
        model::ObjectId newest{};
        for (const auto& [id, device] : studio->song()->devices) newest = std::max(newest, id);
        return newest;
    }
    // First track with that name; a missing one fails the test and yields {}.
    model::ObjectId track(const std::string& name) const {
        for (const auto& [id, record] : studio->song()->tracks)
            if (record.name == name) return id;
        ADD_FAILURE() << "no track " << name;
        return {};
    }
};

// With no output open, only equaliser curves are filled: the master's and the one on "Keys", the
// shown track, hence two; readings stay empty and the spectra preset on the studio are not passed
// on.
TEST(DevicesViewData, WithoutAnOutputOnlyCurves) {
    DevicesSong song;
    Studio& studio = *song.studio;
    studio.shown_track = song.track("Keys");
    studio.spectra[song.keys_equalizer] = Spectrum{{1.0f}, 20.0, 20000.0};
    const DevicesViewData data = studio.devices_view_data();
    ASSERT_EQ(data.equalizer_curves.size(), 2u);
    EXPECT_EQ(data.equalizer_curves.at(song.master_equalizer),
              *plan::equalizer_curve(studio.song()->devices.at(song.master_equalizer), 48000));
    EXPECT_EQ(data.spectrum, Spectrum{});
    EXPECT_FALSE(data.momentary || data.short_term || data.integrated || data.true_peak);
    EXPECT_TRUE(data.track_levels.empty() && data.device_meters.empty() && data.device_loads.empty());
    EXPECT_TRUE(data.device_spectra.empty()) << "the spectra are not copied";
    EXPECT_EQ(data.overs, 0u);
}

// Builds a meter snapshot by appending device meters, loads and track peaks in call order, each
// count rising by one per call.
struct Readings {
    audio::MeterSnapshot snapshot = audio::empty_meter_snapshot;
    void meter(engine::MeterReading reading) { snapshot.meters[snapshot.meter_count++] = reading; }
    void load(engine::MeterReading reading) { snapshot.loads[snapshot.load_count++] = reading; }
    void level(std::uint64_t key, float left, float right) {
        snapshot.track_peaks[snapshot.track_peak_count++] = {key, left, right};
    }
};

// One song per case: the shown track decides whether track-device readings reach device ids, the
// technical-details setting gates every load, and a stopped plug-in gets neither meter nor load.
TEST(DevicesViewData, ReadingsReachTheSongsDevices) {
    struct Case {
        const char* name;
        bool shown;
        bool technical;
        bool plugin_runs;
    };
    for (const Case c : {Case{"shown, details, plug-in running", true, true, true},
                         Case{"shown, details, plug-in stopped", true, true, false},
                         Case{"no shown track", false, true, true}, Case{"details off", true, false, true}}) {
        SCOPED_TRACE(c.name);
        DevicesSong song;
        Studio& studio = *song.studio;
        auto feeder = testing::attach_feeder(studio);
        const auto keys = song.track("Keys");
        const auto drums = song.track("Drums");
        const auto voice = song.track("Voice");
        // The keys the plan gives, which TrackKeys holds to an outside count.
        const std::vector<std::uint64_t> outside{plan::track_key(keys), plan::track_key(drums),
                                                 plan::track_key(voice), plan::track_key(studio.song()->master)};
        if (c.shown) studio.shown_track = keys;
        studio.settings.technical_details = c.technical;
        if (c.plugin_runs)
            feeder.mailboxes.plugin_status->replace({{song.plugin, {feeder::PluginStatus::Kind::running, {}}}});
        // A spectrum already held for the master's compressor must survive beside the one the
        // snapshot brings.
        studio.spectra[song.master_compressor] = Spectrum{{1.0f}, 20.0, 20000.0};

        Readings r;
        r.level(outside[0], 0.5f, 0.25f);
        r.level(outside[0], 0.9f, 0.9f);  // the first equal key wins
        r.level(outside[3], 0.1f, 0.2f);  // the master; "Drums" is not listed, as if added since
        r.level(outside[2], 0.3f, 0.3f);
        r.meter({MeteredKind::track_device, outside[0], 0, -3.0f});   // the equaliser on "Keys"
        r.meter({MeteredKind::track_device, outside[0], 1, -1.5f});   // the plug-in, while it runs
        r.meter({MeteredKind::master_device, 0, 0, -6.0f});           // the master's compressor
        r.load({MeteredKind::instrument, outside[0], 0, 0.125f});     // the synth
        r.load({MeteredKind::instrument, outside[2], 0, 0.5f});       // "Voice": sampled, never entered
        r.load({MeteredKind::master_device, 0, 1, 0.0625f});          // the master's equaliser
        r.load({MeteredKind::track_device, outside[0], 1, 0.25f});    // the plug-in
        r.snapshot.selection = {2, 1, 0};  // the analyser on the master's equaliser
        r.snapshot.device_spectrum.fill(-40.0f);
        r.snapshot.master_spectrum.fill(-60.0f);
        // A momentary reading of minus infinity and a short-term NaN must both come out as absent
        // values.
        r.snapshot.momentary = -std::numeric_limits<float>::infinity();
        r.snapshot.short_term = std::numeric_limits<float>::quiet_NaN();
        r.snapshot.integrated = -14.0f;
        r.snapshot.peak = -1.0f;
        r.snapshot.master_peak_left = 0.75f;
        r.snapshot.master_peak_right = 0.5f;
        r.snapshot.clips = 3;
        // The snapshot is placed straight into a freshly emplaced output.
        studio.output->output.emplace();
        studio.output->output->snapshot = r.snapshot;

        const DevicesViewData data = studio.devices_view_data();
        // The master spectrum fills all 96 values, with lowest 20 and highest 20000.
        EXPECT_EQ(data.spectrum.values, std::vector<float>(96, -60.0f));
        EXPECT_EQ(data.spectrum.lowest, 20.0);
        EXPECT_EQ(data.spectrum.highest, 20000.0);
        EXPECT_FALSE(data.momentary);
        EXPECT_FALSE(data.short_term);
        EXPECT_EQ(data.integrated, -14.0f);
        EXPECT_EQ(data.true_peak, -1.0f);
        EXPECT_EQ(data.master_levels, (std::pair{0.75f, 0.5f}));
        EXPECT_EQ(data.overs, 3u);
        // Keys keeps its first reading, 0.5/0.25, not the later 0.9; Drums, absent from the
        // snapshot, is absent here; Voice and the master are keyed by their track ids.
        const std::map<model::ObjectId, std::pair<float, float>> levels{
            {keys, {0.5f, 0.25f}}, {voice, {0.3f, 0.3f}}, {studio.song()->master, {0.1f, 0.2f}}};
        EXPECT_EQ(data.track_levels, levels) << "every track, shown or not";

        // Master meters come through in every case; index 0 on the master is its compressor.
        std::map<model::ObjectId, float> meters{{song.master_compressor, -6.0f}};
        if (c.shown) meters[song.keys_equalizer] = -3.0f;
        if (c.shown && c.plugin_runs) meters[song.plugin] = -1.5f;
        EXPECT_EQ(data.device_meters, meters);

        // With details on, index 1 on the master gives the equaliser's 0.0625; the synth's load is
        // keyed by the id of the Keys track's instrument; Voice's 0.5 never reaches the sampler.
        std::map<model::ObjectId, float> loads;
        if (c.technical) {
            loads[song.master_equalizer] = 0.0625f;
            if (c.shown) loads[model::track_instrument(*studio.song(), keys)->id] = 0.125f;
            if (c.shown && c.plugin_runs) loads[song.plugin] = 0.25f;
        }
        EXPECT_EQ(data.device_loads, loads);
        EXPECT_FALSE(data.device_loads.contains(song.sampler));

        // Two curves when Keys is shown (its equaliser and the master's), one otherwise.
        EXPECT_EQ(data.equalizer_curves.size(), c.shown ? 2u : 1u);
        // The preset compressor spectrum is kept as is, and the selection {2, 1, 0} adds the
        // master equaliser's 96 values of -40.
        ASSERT_EQ(data.device_spectra.size(), 2u);
        EXPECT_EQ(data.device_spectra.at(song.master_compressor), studio.spectra.at(song.master_compressor));
        EXPECT_EQ(data.device_spectra.at(song.master_equalizer).values, std::vector<float>(96, -40.0f));
    }
}

// The selection names a device on "Keys" while no track is shown, so the studio's spectra come
// back unchanged.
TEST(DevicesViewData, AnAnalysedDeviceOffThePanelLeavesTheSpectraAsTheyAre) {
    DevicesSong song;
    Studio& studio = *song.studio;
    testing::attach_feeder(studio);
    studio.spectra[song.master_compressor] = Spectrum{{2.0f}, 20.0, 20000.0};
    audio::MeterSnapshot snapshot = audio::empty_meter_snapshot;
    snapshot.selection = {1, plan::track_key(song.track("Keys")), 0};  // "Keys" is not shown
    studio.output->output.emplace();
    studio.output->output->snapshot = snapshot;
    EXPECT_EQ(studio.devices_view_data().device_spectra, studio.spectra);
}

// The stream reports no buffer size until the fake output stream is given one; the lambda reads
// the view data afresh on each call, so the later 256 shows up.
TEST(TransportViewData, AnOpenStreamGivesItsDeviceAndBufferSize) {
    testing::StudioFixture fixture;
    fixture.with_output = true;
    fixture.devices->devices = {{{"default", "Speakers"}, 0, true, 2}};
    auto studio = fixture.open();
    ASSERT_TRUE(audio::open_output(*studio->output));
    const auto open_status = [&] {
        const TransportViewData data = studio->transport_view_data();
        const auto* open = std::get_if<AudioStatus::Open>(&data.audio.value);
        return open ? std::optional(*open) : std::nullopt;
    };
    ASSERT_TRUE(open_status());
    EXPECT_EQ(open_status()->device, "Speakers");
    EXPECT_EQ(open_status()->sample_rate, 48000u);
    EXPECT_FALSE(open_status()->buffer_frames) << "the stream does not tell";
    fixture.devices->open_output_stream()->buffer_frames = 256;
    EXPECT_EQ(open_status()->buffer_frames, 256u);
}

// The cursor is 5/2, so with no stream open the position is 2.5. With a stream, a stopped snapshot
// gives its own 8.0 whatever its age; a playing one moves on by its age, 0.1 s giving 8.2, but a 2
// s old one stops at 8.5, half a second past the snapshot.
TEST(TransportViewData, PositionAndAudioState) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool open;
        std::optional<std::string> failure;
        bool playing;
        std::chrono::milliseconds age;
        double position;
    };
    const Case cases[] = {
        {"off", false, std::nullopt, false, 0ms, 2.5},
        {"failed", false, "the audio device went away", false, 0ms, 2.5},
        {"stopped", true, std::nullopt, false, 100ms, 8.0},
        {"playing, 0.1 s old", true, std::nullopt, true, 100ms, 8.2},
        {"playing, 2 s old", true, std::nullopt, true, 2000ms, 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        auto feeder = testing::attach_feeder(*studio);
        studio->cursor = rational::exact(5, 2);
        studio->output->open_error = c.failure;
        if (c.open) {
            auto& open = studio->output->output.emplace();
            open.figures = std::make_shared<audio::SharedFigures>();
            open.figures->dsp_load = 0.5f;
            open.snapshot.instant = audio::Instant{};
            open.snapshot.position = 8.0;
            open.snapshot.playing = c.playing;
            // The age is set by dating the snapshot back from the studio's monotonic clock.
            open.snapshot_received = studio->clocks.monotonic() - c.age;
        }
        const TransportViewData data = studio->transport_view_data();
        EXPECT_NEAR(data.position, c.position, 1e-9);
        EXPECT_EQ(data.playing, c.playing);
        EXPECT_EQ(data.cursor, rational::exact(5, 2));
        if (c.open) {
            const auto* open = std::get_if<AudioStatus::Open>(&data.audio.value);
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->load, 0.5f);
        } else if (c.failure) {
            // A failure message without an open stream gives Failed with that text; with neither,
            // the status is Off.
            EXPECT_EQ(data.audio, (AudioStatus{AudioStatus::Failed{*c.failure}}));
        } else {
            EXPECT_TRUE(std::holds_alternative<AudioStatus::Off>(data.audio.value));
        }
        EXPECT_FALSE(data.memory || data.frames);
    }
}

// undo_text names the edit on top of the undo stack; last_changes and redo_available are copied as
// assigned.
TEST(HistoryViewData, NamesTheEditUndoTakesBack) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    studio->last_changes = {"Renamed the project"};
    studio->redo_available = true;
    ASSERT_TRUE(studio->apply_edit(edit::RenameProject{"Song"}));
    // Assigned again after the edit, so the value read back is the one set here.
    studio->redo_available = true;
    HistoryViewData data = studio->history_view_data();
    EXPECT_EQ(data.undo_text, "Rename project");
    EXPECT_EQ(data.last_changes, std::vector<std::string>{"Renamed the project"});
    EXPECT_TRUE(data.redo_available);

    // A stamp whose transaction is not recorded names nothing.
    auto& session = versioning::line_in_use(*studio->history()).session;
    // Moving the top stamp's logical count on by 1000 points it at no recorded transaction.
    auto stamp = session.undo_stack.back();
    stamp.logical += 1000;
    session.undo_stack.back() = stamp;
    EXPECT_EQ(studio->history_view_data().undo_text, std::nullopt);
}

// Empty before a feeder is attached; afterwards the map from the feeder's plug-in status mailbox
// is copied whole, messages included.
TEST(OutputViewData, CopiesEveryPluginsStatus) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    EXPECT_TRUE(studio->output_view_data().empty());
    auto feeder = testing::attach_feeder(*studio);
    const std::map<model::ObjectId, feeder::PluginStatus> statuses{
        {{1, 2}, {feeder::PluginStatus::Kind::running, {}}},
        {{1, 1}, {feeder::PluginStatus::Kind::failed, "The plugin did not answer in time."}},
        {{2, 1}, {feeder::PluginStatus::Kind::not_installed, {}}}};
    feeder.mailboxes.plugin_status->replace(statuses);
    EXPECT_EQ(studio->output_view_data(), statuses);
}

}  // namespace view_data_test
}  // namespace morvalet::studio
