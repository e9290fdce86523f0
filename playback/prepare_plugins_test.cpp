/*
 * Tests prepare_plugins and plugin_instance_text against a fake host script that notes the
 * commands it gets in a log next to each plug-in file. Each test builds a song with one track, a
 * catalogue of entries listing plug-in ids, and, where needed, a store in a temporary folder
 * holding a saved state. The logs show which host started, which state bytes it was given and that
 * it was told to quit before the result came back.
 */
#include "playback/prepare_plugins.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "model/device.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plugin_start.hpp"
#include "storage/store.hpp"

namespace morvalet::exporting {
namespace {

namespace fs = std::filesystem;
using model::ObjectId;
using plan::testing::Song;

// The fake host script; every PluginSetting here uses it except the one for a host that cannot
// start.
const std::string fake_host = std::string(MORVALET_TESTDATA) + "/fake-plugin-host.py";

// What the fake host noted for the plug-in file `file`, once every host
// that ran it has ended.
std::string noted(const fs::path& file) {
    std::ifstream in(file.string() + ".log");
    // Empty when no log was written, that is, when no host ran for `file`.
    return {std::istreambuf_iterator<char>(in), {}};
}

// A catalogue entry whose scan found the clap plug-ins `ids` in `file`.
catalogue::Entry entry(const fs::path& file, std::vector<std::string> ids) {
    protocol::ScanOutcome::Plugins found;
    for (auto& id : ids) found.plugins.push_back({.format = protocol::PluginFormat::clap, .id = std::move(id)});
    return {file.string(), 0, 0, protocol::ScanOutcome{found}};
}

class PreparePlugins : public ::testing::Test {
protected:
    // Ignoring SIGPIPE keeps a write to a host that has already quit from ending the test process.
    void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

    ObjectId add_plugin(std::string name, std::string id, std::optional<units::ContentHash> state = {}) {
        model::PluginIdentity identity;
        identity.name = std::move(name);
        identity.id = std::move(id);
        const ObjectId device = song.next();
        auto record = device::new_plugin(device, track, model::OrderKey::middle(), identity);
        if (!record) ADD_FAILURE() << "plug-in refused";
        // A state of none leaves the device with nothing to give back.
        record->state = state;
        song.record.devices.emplace(device, *record);
        return device;
    }

    // A store in the folder holding `bytes` as a saved state.
    units::ContentHash saved_state(std::string_view bytes) {
        auto store = store::Store::open(store_folder);
        if (!store) ADD_FAILURE() << "no store";
        // The returned hash is what a device names as its saved state.
        auto hash = store->write_bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        if (!hash) ADD_FAILURE() << "not written";
        return *hash;
    }

    base::Result<std::vector<StartedPlugin>, ExportError> prepare(std::optional<fs::path> store) {
        // The block of 1024 shows up in each expected log's load line.
        return prepare_plugins(song.record, PluginSetting{fake_host, catalogue, std::move(store)}, 1024, nullptr);
    }

    base::testing::TemporaryFolder folder;
    // Only a path: the folder exists only once saved_state opens a store there.
    fs::path store_folder = folder.path() / "objects";
    Song song;
    // The track new plug-ins go on; a test can point it at another.
    ObjectId track = song.track();
    catalogue::Catalogue catalogue;
};

TEST_F(PreparePlugins, StartsTheIdTheSongNamesAndGivesBackItsSavedState) {
    const fs::path pair = folder.path() / "pair.clap";
    // The file holds two ids and the second is asked for, so the log shows the host loaded it by
    // id rather than the file's first.
    catalogue.entries = {entry(folder.path() / "other.clap", {"org.example.other"}),
                         entry(pair, {"org.example.first", "org.example.second"})};
    // Two bytes, which the log shows as 01ff.
    const units::ContentHash state = saved_state("\x01\xff");
    const ObjectId device = add_plugin("Second", "org.example.second", state);
    {
        // The inner block ends the result's life, dropping the bridge before the log is read.
        auto started = prepare(store_folder);
        ASSERT_TRUE(started.has_value()) << debug_form(started.error());
        ASSERT_EQ(started->size(), 1u);
        EXPECT_EQ((*started)[0].device, device);
        EXPECT_EQ((*started)[0].bridge->loaded().descriptor.id, "org.example.second");
    }
    // Let go, the bridge has shut its host down.
    EXPECT_EQ(noted(pair), "load org.example.second 1024\nload-state 01ff\nquit\n");
}

TEST_F(PreparePlugins, WithoutASavedStateTheStoreIsNeverLookedAt) {
    const fs::path file = folder.path() / "echo.clap";
    catalogue.entries = {entry(file, {"org.example.echo"})};
    add_plugin("Echo", "org.example.echo");
    // Not even a store folder that is gone is made again.
    auto started = prepare(store_folder);
    ASSERT_TRUE(started.has_value()) << debug_form(started.error());
    // No saved state means start_with_state never opens a store, so the folder is still absent.
    EXPECT_FALSE(fs::exists(store_folder));
}

TEST_F(PreparePlugins, EachFailureNamesThePluginAndLetsGoOfItsHost) {
    const units::ContentHash state = saved_state("\x05");
    // A hash the store does not hold, so reading it fails.
    const units::ContentHash missing = plan::testing::hash_of(9);
    struct Case {
        const char* file;
        std::optional<units::ContentHash> state;
        // A path to a folder that was never made, standing for a removed store.
        bool store_gone;
        // False passes no store folder at all.
        bool with_store;
        std::string reason;
        std::string log;
    };
    // The last case differs from the others by its file name and by reaching load-state, and its
    // reason is the host's own text.
    const Case cases[] = {
        {"a.clap", state, false, false, "It could not be put back as the song has it: the song's files are not open.",
         "load org.example.x 1024\nquit\n"},
        {"b.clap", state, true, true, "It could not be put back as the song has it: the song's files are not open.",
         "load org.example.x 1024\nquit\n"},
        {"c.clap", missing, false, true,
         "It could not be put back as the song has it: its saved settings could not be read.",
         "load org.example.x 1024\nquit\n"},
        {"refuse-state.clap", state, false, true, "The state was refused.",
         "load org.example.x 1024\nload-state 05\nquit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder.path() / c.file;
        // Each case gets its own file, so each log belongs to one case.
        catalogue.entries = {entry(file, {"org.example.x"})};
        // Cleared so each case starts exactly one plug-in.
        song.record.devices.clear();
        add_plugin("X", "org.example.x", c.state);
        const fs::path store = c.store_gone ? folder.path() / "gone" : store_folder;
        auto started = prepare(c.with_store ? std::optional<fs::path>(store) : std::nullopt);
        ASSERT_FALSE(started.has_value());
        EXPECT_EQ(started.error(),
                  ExportError::incomplete("the plugin \u201cX\u201d cannot be played into the file: " + c.reason));
        // The host was shut down before the failure came back.
        EXPECT_EQ(noted(file), c.log);
        // Even with its path given as the store folder, the folder is never made.
        EXPECT_FALSE(fs::exists(folder.path() / "gone"));
    }
}

TEST_F(PreparePlugins, TheFirstPluginThatCannotBePlayedEndsItAndAStopComesFirst) {
    const fs::path file = folder.path() / "verb.clap";
    add_plugin("Warm Echo", "org.example.echo");
    add_plugin("Bright Verb", "org.example.verb");
    // The expected text names Warm Echo, the device added first.
    EXPECT_EQ(prepare_plugins(song.record, std::nullopt, 1024, nullptr).error(),
              ExportError::incomplete(
                  "the plugin \u201cWarm Echo\u201d cannot be played into the file: plugins cannot be run here"));

    // Only the verb is in the catalogue, so the echo fails as not installed.
    catalogue.entries = {entry(file, {"org.example.verb"})};
    EXPECT_EQ(prepare(std::nullopt).error(),
              ExportError::incomplete("the plugin \u201cWarm Echo\u201d cannot be played into the file: it is not "
                                      "installed on this computer"));
    // The host that could start was never started.
    EXPECT_FALSE(fs::exists(file.string() + ".log"));

    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting"},
                                                        processes::ProcessFlags{});
    // Asked before the call; the cancellation wins although the echo would fail as not installed,
    // as the stop is checked first.
    process->request_stop();
    EXPECT_EQ(prepare_plugins(song.record, PluginSetting{fake_host, catalogue, {}}, 1024, process).error(),
              ExportError::cancelled());
}

TEST_F(PreparePlugins, AHostThatCannotStartGivesItsOwnText) {
    catalogue.entries = {entry(folder.path() / "x.clap", {"org.example.x"})};
    add_plugin("X", "org.example.x");
    // The host path does not exist; only the prefix is checked, as the rest is the bridge's own
    // text.
    auto started = prepare_plugins(song.record, PluginSetting{folder.path() / "no-such-host", catalogue, {}},
                                   1024, nullptr);
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().kind, ExportErrorKind::Incomplete);
    EXPECT_TRUE(started.error().text.starts_with("the plugin \u201cX\u201d cannot be played into the file: "))
        << started.error().text;
}

// A plug-in is named alone while the song holds it once; once the song
// holds it on several devices, each is named with its track. A device the
// song does not hold is named as its host tells.
TEST_F(PreparePlugins, AnInstanceIsNamedWithItsTrackWhereThereAreSeveral) {
    song.at(track).name = "Bass";
    const ObjectId echo = add_plugin("Echo", "org.example.echo");
    const ObjectId verb = add_plugin("Verb", "org.example.verb");
    EXPECT_EQ(plugin_instance_text(song.record, echo), "\u201cEcho\u201d");
    const ObjectId keys = song.track();
    song.at(keys).name = "Keys";
    // Later add_plugin calls put devices on Keys.
    track = keys;
    const ObjectId second = add_plugin("Echo", "org.example.echo");
    // Adding a second Echo changes how the first one is named too.
    EXPECT_EQ(plugin_instance_text(song.record, echo), "\u201cEcho\u201d on Bass");
    EXPECT_EQ(plugin_instance_text(song.record, second), "\u201cEcho\u201d on Keys");
    EXPECT_EQ(plugin_instance_text(song.record, verb), "\u201cVerb\u201d");
    // A device the song does not hold falls back to the given name.
    EXPECT_EQ(plugin_instance_text(&song.record, ObjectId{9999}, "Gone"), "\u201cGone\u201d");
    // Without a song, only the given name is used.
    EXPECT_EQ(plugin_instance_text(nullptr, echo, "Echo"), "\u201cEcho\u201d");

    // Failures name the instance the same way.
    song.record.devices.erase(verb);
    // Two Echo devices remain, so the failure names the first with its track.
    EXPECT_EQ(prepare_plugins(song.record, std::nullopt, 1024, nullptr).error(),
              ExportError::incomplete(
                  "the plugin \u201cEcho\u201d on Bass cannot be played into the file: plugins cannot be run here"));
}

}  // namespace
}  // namespace morvalet::exporting
