/*
 * Tests drive a Studio built by StudioFixture through the plug-in requests: the plug-in list read
 * from a catalogue, adding devices through load jobs, an import's queued plug-ins, the knob
 * finder's rows and the plug-in window message. Catalogue entries are made by entry and
 * failed_entry and round-tripped through plugins.json by written. collect_jobs runs started jobs
 * to their end before the song is checked. KnobStudio gives the knob and window tests a device on
 * "Keys" with 30 knobs and a face each test chooses, and face_after reads back the face a row's
 * edit would set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/feeder_message.hpp"
#include "versioning/history.hpp"
#include "views/view_model/palette_row.hpp"
#include "views/view_model/plugin_choices.hpp"

namespace morvalet::studio {
namespace plugin_requests_test {

using protocol::PluginDescriptor;
using protocol::PluginFormat;
using protocol::ScanOutcome;

// A catalogue entry whose scan succeeded and listed the given descriptors, possibly none.
catalogue::Entry entry(std::string path, std::vector<PluginDescriptor> plugins) {
    return {std::move(path), 1, 1, ScanOutcome{ScanOutcome::Plugins{std::move(plugins)}}};
}
// An entry whose scan failed, so it has no plugin list for the studio to search.
catalogue::Entry failed_entry(std::string path) { return {std::move(path), 1, 1, ScanOutcome::failed("it crashed")}; }

// Written as plugins.json and read back, as the scan job leaves it.
std::vector<catalogue::Entry> written(const base::testing::TemporaryFolder& folder, catalogue::Catalogue catalogue) {
    const std::string path = (folder / "plugins.json").string();
    // Writing and reading back must give the same catalogue, so the studio is fed what a scan job
    // would leave on disk.
    EXPECT_TRUE(catalogue::write_catalogue(catalogue, path));
    catalogue::Catalogue read = catalogue::read_catalogue(path);
    EXPECT_EQ(read, catalogue);
    return read.entries;
}

// Covers each case the list must handle: a failed scan, an empty scan, org.x.beta in two files,
// org.x.alpha in both formats, and two names differing only in case.
std::vector<catalogue::Entry> shelf_of_plugins() {
    return {
        failed_entry("/plugins/broken.clap"),
        entry("/plugins/one.clap", {{PluginFormat::clap, "org.x.beta", "beta", "X", "1", false},
                                    {PluginFormat::clap, "org.x.alpha", "Alpha", "X", "1", true}}),
        entry("/plugins/empty.clap", {}),
        entry("/home/plugins/one.clap", {{PluginFormat::clap, "org.x.beta", "beta", "X in home", "2", false}}),
        entry("/plugins/elan.vst3", {{PluginFormat::vst3, "b.elan", "Élan", "Y", "1", false},
                                     {PluginFormat::vst3, "a.elan", "élan", "Y", "1", false},
                                     {PluginFormat::vst3, "org.x.alpha", "Alpha", "X", "1", true}}),
    };
}

// Each format:id pair appears once, ordered by a case-folded name. The two Élan names fold alike
// and list as a.elan then b.elan, and clap's Alpha comes before vst3's Alpha.
TEST(ListPlugins, SortedByNameWithoutCaseEachOnce) {
    base::testing::TemporaryFolder folder;
    struct Case {
        const char* name;
        std::vector<catalogue::Entry> entries;
        std::vector<std::string> expected;  // format:id
    };
    const Case cases[] = {
        {"a shelf", shelf_of_plugins(),
         {"clap:org.x.alpha", "vst3:org.x.alpha", "clap:org.x.beta", "vst3:a.elan", "vst3:b.elan"}},
        {"every scan failed", {failed_entry("/a.clap"), failed_entry("/b.clap")}, {}},
        {"nothing scanned", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        // The catalogue is given through the plugins.json round trip rather than set directly.
        studio->plugins = written(folder, {c.entries});
        const std::vector<PluginChoice> choices = studio->list_plugins();
        std::vector<std::string> seen;
        for (const PluginChoice& choice : choices)
            seen.push_back(std::string(protocol::format_name(choice.format)) + ":" + choice.id);
        EXPECT_EQ(seen, c.expected);
        // Only the shelf case lists five choices, so only its entries are checked in detail.
        if (choices.size() == 5) {
            EXPECT_EQ(choices[0], (PluginChoice{"org.x.alpha", "Alpha", "X", PluginFormat::clap, true}));
            // org.x.beta appears in two files; the choice keeps vendor "X" from the first entry,
            // not "X in home".
            EXPECT_EQ(choices[2].vendor, "X") << "the earlier entry's";
        }
    }
    // The sort name lowercases letters beyond ASCII too, such as É and Ω.
    EXPECT_EQ(plugin_sort_name("ÉLAN Ωmega"), "élan ωmega");
}

using testing::track_named;

void collect_jobs(Studio& studio) { testing::collect_until_done(studio); }

// Only the devices on the track that carry a plug-in, in the order devices_on_track gives them.
std::vector<const model::DeviceRecord*> plugin_devices(const Studio& studio, model::ObjectId track) {
    std::vector<const model::DeviceRecord*> found;
    for (const model::DeviceRecord* device : model::devices_on_track(*studio.song(), track))
        if (device->plugin) found.push_back(device);
    return found;
}

TEST(AddPluginDevice, LoadsThePluginOnAJobAndAddsItOnTheAnswer) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    collect_jobs(*studio);  // the opening's own
    // This clears the names recorded so far, so only this test's two load threads are counted
    // below.
    fixture.thread_names->clear();
    studio->plugins = shelf_of_plugins();
    studio->plugin_host = "/opt/morvalet/morvalet-plugin-host";
    const model::ObjectId keys = track_named(*studio, "Keys");
    // An effect: an instrument plug-in would take the place of the first.
    studio->add_plugin_device(keys, PluginFormat::vst3, "b.elan");
    // The same plug-in added twice starts two jobs, and each job adds its own device.
    studio->add_plugin_device(keys, PluginFormat::vst3, "b.elan");

    ASSERT_EQ(studio->jobs.entries.size(), 2u);
    for (const FileJob& job : studio->jobs.entries) {
        EXPECT_EQ(job.label, (processes::ProcessLabel{"process-loading-plugin", {{"name", "Élan"}}}));
        EXPECT_EQ(job.project_identity, studio->project.open->identity());
    }
    // Each job runs on a thread named after its label.
    EXPECT_EQ(*fixture.thread_names, (std::vector<std::string>{"process-loading-plugin", "process-loading-plugin"}));
    collect_jobs(*studio);
    // The fixture's home services record each load they are asked for, in order.
    ASSERT_EQ(fixture.home_services.plugin_loads.size(), 2u);
    const PluginLoadJob& load = fixture.home_services.plugin_loads[0];
    EXPECT_EQ(load.host_program, "/opt/morvalet/morvalet-plugin-host");
    EXPECT_EQ(load.plugin_file, "/plugins/elan.vst3");
    EXPECT_EQ(load.format, PluginFormat::vst3);
    EXPECT_EQ(load.id, "b.elan");
    // add_plugin_device does not set these three values, so the checks pin what the job carries
    // without it.
    EXPECT_EQ(load.sample_rate, 48000u);
    EXPECT_EQ(load.block_frames, 512u);
    EXPECT_EQ(load.patience_seconds, 30u);
    EXPECT_EQ(load.track, keys);
    model::PluginIdentity identity;
    identity.format = model::PluginFormat::vst3;
    identity.id = "b.elan";
    identity.name = "Élan";
    identity.vendor = "Y";
    identity.version = "1";
    identity.instrument = false;
    EXPECT_EQ(load.identity, identity);

    const auto added = plugin_devices(*studio, keys);
    ASSERT_EQ(added.size(), 2u);
    // The added device takes its knobs from the load.
    EXPECT_EQ(added[0]->plugin->knobs.size(), 2u);
}

TEST(AddPluginDevice, WithoutThePluginOrAHostProgramNothingStarts) {
    // With a host, the id is missing from the catalogue; without one, the id is present. Both must
    // stop before any job starts and give the same message.
    for (const bool with_host : {true, false}) {
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        collect_jobs(*studio);  // the opening's own
        studio->plugins = shelf_of_plugins();
        if (with_host) studio->plugin_host = "/opt/morvalet/morvalet-plugin-host";
        const model::ObjectId keys = track_named(*studio, "Keys");
        // With a host, a plug-in the catalogue does not list; without one, one it does.
        studio->add_plugin_device(keys, PluginFormat::clap, with_host ? "org.x.gone" : "org.x.beta");
        EXPECT_TRUE(studio->jobs.entries.empty());
        ASSERT_FALSE(studio->status.empty());
        EXPECT_EQ(studio->status.back(), "That plugin is no longer on this computer");
    }
}

TEST(AddPluginDevice, AnImportsPluginsAreAddedOneJobAtATime) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    collect_jobs(*studio);  // the opening's own would hold the first back
    studio->plugins = shelf_of_plugins();
    studio->plugin_host = "/opt/morvalet/morvalet-plugin-host";
    const model::ObjectId keys = track_named(*studio, "Keys");
    const model::ObjectId drums = track_named(*studio, "Drums");
    // With no import open there is nothing to add, and no job starts.
    EXPECT_FALSE(studio->add_import_plugin()) << "no import";
    studio->import.emplace();
    studio->import->plugin_loads = {{keys, model::PluginFormat::clap, "org.x.beta"},
                                    {drums, model::PluginFormat::vst3, "b.elan"}};
    studio->add_import_plugin();
    // The first queued request, org.x.beta for Keys, has started its job.
    ASSERT_EQ(studio->jobs.entries.size(), 1u);
    studio->add_import_plugin();
    // The queue still holds the Drums request, because a running job holds back every addition.
    EXPECT_EQ(studio->jobs.entries.size(), 1u) << "the first addition's job holds the next back";
    collect_jobs(*studio);
    // Once the first job has been collected, the second request can start.
    studio->add_import_plugin();
    collect_jobs(*studio);
    EXPECT_TRUE(studio->import->plugin_loads.empty());
    ASSERT_EQ(plugin_devices(*studio, keys).size(), 1u);
    ASSERT_EQ(plugin_devices(*studio, drums).size(), 1u);
    EXPECT_EQ(plugin_devices(*studio, drums)[0]->plugin->name, "Élan");
}

// "Keys" with a plug-in of 30 knobs (ids 101 to 130) and the face given.
struct KnobStudio {
    // Declared before studio, so the fixture exists when studio is initialised from it.
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio = fixture.open();
    // Set by the constructor to the id of the plug-in device it adds.
    model::ObjectId device{};

    explicit KnobStudio(std::vector<std::uint32_t> face) {
        model::PluginIdentity identity;
        identity.name = "Wide";
        identity.id = "org.example.wide";
        // Knob i gets id 100 + i, so the 30 knobs run from 101 to 130 and are named "Knob 1" to
        // "Knob 30".
        for (std::uint32_t i = 1; i <= 30; ++i) identity.knobs.push_back({"Knob " + std::to_string(i), 0, 1, 0, false, 100 + i});
        const model::ObjectId keys = track_named(*studio, "Keys");
        EXPECT_TRUE(studio->apply_edit(command::edit::AddPlugin{keys, command::Placement::last(), identity}));
        device = plugin_devices(*studio, keys).at(0)->id;
        // An empty face leaves the device without one, so face_shown falls back to the first 24
        // knobs.
        if (face.empty()) return;
        // A set shorter than the list means some knob is repeated.
        if (std::set<std::uint32_t>(face.begin(), face.end()).size() == face.size()) {
            EXPECT_TRUE(studio->apply_edit(command::edit::ChooseKnobsShown{device, std::move(face)}));
        } else {
            // The edit refuses a repeated knob, so the face is planted in the
            // song as a damaged record would bring it.
            studio->history()->main.session.state.devices.at(device).face = std::move(face);
            // Confirms the repeat survived, e.g. {103, 105, 103} keeps all 3 entries.
            EXPECT_EQ(studio->song()->devices.at(device).face.size(), 3u);
        }
    }
    std::vector<std::uint32_t> face_after(const PaletteRow& choice) const {
        // Reads the knob list from the ChooseKnobsShown edit inside the row's action; std::get
        // throws if the row holds another kind of action.
        return std::get<command::edit::ChooseKnobsShown>(std::get<Action::Edit>(choice.action->value).edit).knobs;
    }
};

// Both ends are included, so knob_ids(102, 124) gives 23 ids.
std::vector<std::uint32_t> knob_ids(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

TEST(PluginKnobChoices, TheFaceShowsAtMost24Knobs) {
    KnobStudio s({});
    const auto choices = s.studio->plugin_knob_choices(s.device);
    ASSERT_EQ(choices.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // Rows follow the plug-in's knob order, and with no face of its own the device shows knobs
        // 101..124.
        EXPECT_EQ(choices[i].shown, i < 24);
        EXPECT_EQ(choices[i].group, i < 24 ? "Shown" : "Not shown");
        EXPECT_EQ(choices[i].command_id, "device.knob");
        ASSERT_TRUE(choices[i].action);
        EXPECT_EQ(choices[i].label, "Knob " + std::to_string(i + 1));
        EXPECT_EQ(std::get<command::edit::ChooseKnobsShown>(std::get<Action::Edit>(choices[i].action->value).edit).device,
                  s.device);
    }
    // Hiding the first shows the rest of the default face; the 25th takes
    // the 24th's place.
    EXPECT_EQ(s.face_after(choices[0]), knob_ids(102, 124));
    std::vector<std::uint32_t> replaced = knob_ids(101, 123);
    replaced.push_back(125);
    // Adding knob 125 to a full face of 24 drops 124 and appends 125.
    EXPECT_EQ(s.face_after(choices[24]), replaced);
}

TEST(PluginKnobChoices, AKnobNamedTwiceLeavesWithBothAndASmallFaceGrows) {
    // The duplicate face is planted directly, bypassing the edit.
    KnobStudio s({103, 105, 103});
    const auto choices = s.studio->plugin_knob_choices(s.device);
    ASSERT_EQ(choices.size(), 30u);
    EXPECT_TRUE(choices[2].shown);
    // Knob 3 is id 103; hiding it removes both copies and leaves {105}.
    EXPECT_EQ(s.face_after(choices[2]), std::vector<std::uint32_t>{105});
    EXPECT_FALSE(choices[0].shown);
    // Knob 1 is id 101. A face of 3 is far below the limit, so 101 is appended and the repeated
    // 103 is kept.
    EXPECT_EQ(s.face_after(choices[0]), (std::vector<std::uint32_t>{103, 105, 103, 101}));

    // Not a plug-in, or not there: no lines.
    const model::DeviceRecord* synth = model::track_instrument(*s.studio->song(), track_named(*s.studio, "Keys"));
    ASSERT_NE(synth, nullptr);
    EXPECT_TRUE(s.studio->plugin_knob_choices(synth->id).empty());
    // An id that names no device in the song also gives no rows.
    EXPECT_TRUE(s.studio->plugin_knob_choices({99, 99}).empty());
}

TEST(OpenPluginWindow, TheFeederGetsTheWindowAndAGoneFeederNothing) {
    KnobStudio s({});
    Studio& studio = *s.studio;
    auto feeder = testing::attach_feeder(studio);
    // The window id becomes the request's above field and the scale goes with it unchanged.
    studio.window_id = 77;
    studio.window_scale = 2.0;
    studio.open_plugin_window(s.device);
    auto sent = feeder.requests.try_receive();
    ASSERT_TRUE(sent);
    const auto* request = std::get_if<feeder::message::OpenPluginWindow>(&*sent);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->device, s.device);
    EXPECT_TRUE(request->request.show);
    EXPECT_EQ(request->request.above, std::optional<std::uint64_t>(77));
    // The formatted title joins the plug-in's name and the track's name.
    EXPECT_EQ(request->request.title, "Wide on Keys");
    EXPECT_EQ(request->request.scale, 2.0);

    // A track gone from under its device (only a damaged song holds one):
    // the plug-in's name alone.
    {
        model::ProjectRecord& song = studio.history()->main.session.state;
        const model::TrackRecord keys = song.tracks.at(song.devices.at(s.device).track);
        // The track is erased only for this one request and put back right after, so the later
        // checks still find Keys.
        song.tracks.erase(song.devices.at(s.device).track);
        studio.open_plugin_window(s.device);
        song.tracks.emplace(keys.id, keys);
        sent = feeder.requests.try_receive();
        ASSERT_TRUE(sent);
        EXPECT_EQ(std::get<feeder::message::OpenPluginWindow>(*sent).request.title, "Wide");
    }

    // A device that is no plug-in asks for nothing.
    studio.open_plugin_window(model::track_instrument(*studio.song(), track_named(studio, "Keys"))->id);
    // A device without a plug-in returns before anything is sent.
    EXPECT_FALSE(feeder.requests.try_receive());

    // The feeder's end gone: the request is dropped.
    { auto gone = std::move(feeder.requests); }
    studio.open_plugin_window(s.device);
    // With output reset, the request returns before any send. Both calls only have to return.
    studio.output.reset();
    studio.open_plugin_window(s.device);
}

}  // namespace plugin_requests_test
}  // namespace morvalet::studio
