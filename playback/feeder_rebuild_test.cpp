/*
 * Tests rebuild by setting a song on a FeederState, running rebuild directly or after
 * handle_message, and checking the tables, timestamps, mailboxes and the outbox of engine
 * messages. kinds reduces the outbox to variant indices, which these tests read as 0 for a whole
 * state, 1 for a mix update, 2 for replaced contents and 3 for a play. OpenFeeder opens an output
 * first, so plans reach the outbox, and can drain that outbox into a real engine. PluginSong adds
 * a catalogue, a host path and a store folder so that plug-in devices can start, and its build()
 * runs the started thread bodies after each rebuild.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <variant>

#include "base/hang_deadline_for_tests.hpp"
#include "engine/engine.hpp"
#include "engine/messages.hpp"
#include "model/device.hpp"
#include "playback/feeder.hpp"
#include "playback/bridges_for_tests.hpp"
#include "playback/feeder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::feeder {
namespace {

using namespace std::chrono_literals;
using plan::testing::hash_of;
using plan::testing::r;
using plan::testing::Song;
using testing::Feeder;
using testing::some_audio;

// Order is kept, so an expected vector also checks the order of the messages.
std::vector<std::size_t> kinds(const std::deque<engine::EngineMessage>& outbox) {
    std::vector<std::size_t> found;
    for (const auto& message : outbox) found.push_back(message.index());
    return found;
}

// Only the recording is set; every other field keeps its default.
model::AudioReferenceRecord audio_of(units::ContentHash recording) {
    model::AudioReferenceRecord audio;
    audio.recording = recording;
    return audio;
}

TEST(FeederRebuild, KeepsTheRecordingsTheSongPlaysAndQueuesEachOnce) {
    Feeder feeder;
    auto& state = feeder.state;
    const auto old = hash_of(1), used = hash_of(2), failed = hash_of(3);
    // old is loaded and failed is marked failed; used has a stale unused instant but no table
    // entry.
    state.tables.recordings[old] = {true, 48000};
    state.tables.recordings[failed] = {false, 0, true};
    state.recordings_unused_since[used] = feeder.now - 5s;

    Song empty;
    state.song = empty.record;
    rebuild(state);
    // old is loaded and absent from the empty song, so it is timed now. No fitting is missing, so
    // no check is scheduled.
    EXPECT_EQ(state.recordings_unused_since.at(old), feeder.now);
    EXPECT_TRUE(state.decode_queue.empty());
    EXPECT_EQ(state.next_fitting_check, std::nullopt);

    Song song;
    const auto track = song.track();
    for (int i = 0; i < 3; ++i) song.clip(track, model::ContentRecord{audio_of(used)}, r(4 * i), r(4));
    song.clip(track, model::ContentRecord{audio_of(failed)}, r(12), r(4));
    state.song = song.record;
    rebuild(state);  // no store folder: nothing can be decoded
    EXPECT_TRUE(state.decode_queue.empty());

    state.store_folder = "/songs/a/objects";
    // used is now loaded and played, so its stale instant is removed; old keeps its first instant.
    state.tables.recordings[used] = {true, 48000};
    feeder.now += 1s;
    rebuild(state);
    // The older instant stays for what is still unused; what is used again
    // loses it.
    EXPECT_EQ(state.recordings_unused_since.size(), 1u);
    EXPECT_EQ(state.recordings_unused_since.at(old), feeder.now - 1s);
    EXPECT_TRUE(state.decode_queue.empty());  // decoded, or failed and not tried again

    state.tables.recordings.erase(used);
    // With every decoder slot taken, used stays queued, and the second rebuild does not queue it
    // twice because its blank entry already exists.
    state.decoders_running = most_decoders;  // none may start: it stays queued
    rebuild(state);
    rebuild(state);
    EXPECT_EQ(state.decode_queue, std::deque<units::ContentHash>{used});
}

TEST(FeederRebuild, KeepsTheFittingsTheSongNeeds) {
    Feeder feeder;
    auto& state = feeder.state;
    Song song;
    const auto track = song.track();
    auto shifted = audio_of(hash_of(1));
    shifted.transposition = 2;
    song.clip(track, model::ContentRecord{shifted}, r(0), r(4));
    state.song = song.record;
    // Only needed matches the clip's transposition of 2; the other keys differ from ready only in
    // their transposition.
    const plan::PreparedKey needed{hash_of(1), 1'000'000, 2, plan::StretchMode::Tonal, false};
    const plan::PreparedKey ready{hash_of(2), 1'000'000, 1, plan::StretchMode::Tonal, false};
    auto running = ready;
    running.transposition = 3;
    auto failed = ready;
    failed.transposition = 4;
    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{}, processes::ProcessFlags{});
    // In order: ready, a fitting still being made by process, and a failed one.
    state.tables.prepared[ready] = {true};
    state.tables.prepared[running] = {false, false, process};
    state.tables.prepared[failed] = {false, true};

    rebuild(state);
    // ready is unused and gets timed, the running job is asked to stop but keeps its entry, the
    // failed entry is erased, and the missing needed key schedules a check 350 ms on.
    EXPECT_EQ(state.fittings_unused_since.at(ready), feeder.now);
    EXPECT_TRUE(process->asked_to_stop());
    EXPECT_TRUE(state.tables.prepared.contains(running));  // until its job reports
    EXPECT_FALSE(state.tables.prepared.contains(failed));
    EXPECT_EQ(state.next_fitting_check, feeder.now + 350ms);

    // Once every needed key is present, the scheduled check is cleared.
    state.tables.prepared[needed] = {true};
    rebuild(state);
    EXPECT_EQ(state.next_fitting_check, std::nullopt);
}

TEST(FeederRebuild, WarnsAboutEachClipOnce) {
    Feeder feeder;
    auto& state = feeder.state;
    Song song;
    const auto track = song.track();
    auto silent = audio_of(hash_of(1));
    // A NaN gain makes the clip unplayable; two rebuilds still give one notice.
    silent.gain = std::numeric_limits<float>::quiet_NaN();
    song.clip(track, model::ContentRecord{silent}, r(0), r(4));
    state.song = song.record;
    rebuild(state);
    rebuild(state);
    EXPECT_EQ(state.mailboxes.notices->take(),
              std::vector<std::string>{
                  "the clip Clip is not played: its level or its place in the recording is not a number"});
}

struct OpenFeeder : Feeder {
    OpenFeeder() { open_output(); }
    // Gives what the outbox holds to an engine, as the audio thread would.
    void apply(engine::Engine& engine) {
        while (!state.outbox.empty()) {
            engine::Disposal returned = engine::apply_message(engine, std::move(state.outbox.front()));
            state.outbox.pop_front();
            (void)returned;
        }
    }
};

TEST(FeederRebuild, SendsTheEngineOnlyWhatChanged) {
    OpenFeeder feeder;
    auto& state = feeder.state;
    state.outbox.clear();
    Song song;
    const auto first = song.track();
    const auto second = song.track();
    song.device(first, model::DeviceKind::synth);
    song.device(second, model::DeviceKind::synth);
    song.notes(first, {{{}, 6000, r(0), r(1)}}, r(0), r(4));
    const auto moved = song.notes(second, {{{}, 6200, r(0), r(1)}}, r(0), r(4));
    state.song = song.record;
    rebuild(state);
    // The first build with an output sends a whole state.
    ASSERT_EQ(kinds(state.outbox), std::vector<std::size_t>{0});
    engine::Engine engine(48000, 2048);
    feeder.apply(engine);
    // Once the engine holds that state, rebuilding the same song sends nothing.
    rebuild(state);
    EXPECT_TRUE(state.outbox.empty());

    song.at(first).mixer.volume = -6;
    state.song = song.record;
    rebuild(state);
    // A volume change sends only a mix update, holding both tracks; -6 brings the first track's
    // gain below 1.
    ASSERT_EQ(kinds(state.outbox), std::vector<std::size_t>{1});
    const auto& mix = std::get<engine::message::MixUpdate>(state.outbox.front());
    ASSERT_EQ(mix.tracks.size(), 2u);
    EXPECT_LT(mix.tracks[0].gain, 1.0f);
    feeder.apply(engine);

    auto& notes = std::get<model::NoteMap>(song.record.contents.at(song.record.clips.at(moved).content).value);
    // Moving one note on the second track sends new contents for that track alone.
    notes.begin()->second.start = r(1);
    state.song = song.record;
    rebuild(state);
    ASSERT_EQ(kinds(state.outbox), std::vector<std::size_t>{2});
    const auto& contents = *std::get<engine::message::ReplaceContents>(state.outbox.front()).contents;
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].track, plan::track_key(second));
    feeder.apply(engine);
}

TEST(FeederRebuild, AWholeStatePurgesOlderStatesAndKeepsOtherMessagesInPlace) {
    OpenFeeder feeder;
    auto& state = feeder.state;
    state.outbox.clear();
    Song song;
    song.track();
    state.song = song.record;
    rebuild(state);
    // After the first install, a mix and a play are queued; resetting the plan forces a second
    // whole state.
    state.outbox.push_back(engine::message::MixUpdate{});
    state.outbox.push_back(engine::message::Play{});
    state.installed_plan.reset();
    rebuild(state);
    // The old install and the mix are purged, the play keeps its place, and the new install
    // follows it.
    EXPECT_EQ(kinds(state.outbox), (std::vector<std::size_t>{3, 0}));
}

TEST(FeederRebuild, GivesASongWholeUnderItsNumberOnceItsRecordingsAreDecoded) {
    OpenFeeder feeder;
    auto& state = feeder.state;
    state.store_folder = "/songs/a/objects";
    state.outbox.clear();
    // Returns the song number of the last whole state in the outbox, if there is one.
    const auto installed_song = [&]() -> std::optional<std::uint64_t> {
        std::optional<std::uint64_t> song;
        for (const auto& message : state.outbox)
            if (const auto* install = std::get_if<engine::message::InstallState>(&message))
                song = install->state->song;
        return song;
    };
    const auto clips_installed = [&] {
        std::size_t clips = 0;
        for (const auto& message : state.outbox)
            if (const auto* install = std::get_if<engine::message::InstallState>(&message))
                for (const auto& track : install->state->tracks) clips += track.clips.size();
        return clips;
    };
    auto decoded = std::make_shared<devices::SampleData>();
    decoded->float_channels = {std::vector<float>(4800, 0.5f)};
    decoded->frames = 4800;
    decoded->rate = 48000;

    Song song;
    const auto track = song.track();
    song.clip(track, model::ContentRecord{audio_of(hash_of(1))}, r(0), r(4));
    handle_message(state, message::Song{std::make_unique<model::ProjectRecord>(song.record), 2});
    rebuild(state);
    EXPECT_EQ(state.decoders_running, 1u);
    // While the recording is decoding, the whole state sent does not carry the song's number.
    EXPECT_EQ(installed_song(), 0u) << "a state without the recording does not count as the song";
    state.outbox.clear();

    handle_message(state, message::RecordingDecoded{decoded, hash_of(1), false});
    rebuild(state);
    // Once decoded, the state comes under number 2 and holds the clip.
    EXPECT_EQ(installed_song(), 2u);
    EXPECT_EQ(clips_installed(), 1u);
    state.outbox.clear();

    song.at(track).mixer.volume = -6;
    handle_message(state, message::Song{std::make_unique<model::ProjectRecord>(song.record), 2});
    rebuild(state);
    // The same number with an edit is compared as usual and sends only a mix.
    EXPECT_EQ(kinds(state.outbox), std::vector<std::size_t>{1}) << "an edit keeps the song's number";
    state.outbox.clear();

    // The same song opened again is a new one: it is given whole.
    handle_message(state, message::Song{std::make_unique<model::ProjectRecord>(song.record), 3});
    rebuild(state);
    EXPECT_EQ(installed_song(), 3u);
    state.outbox.clear();

    // A recording that cannot be decoded leaves the song whole without it.
    song.clip(track, model::ContentRecord{audio_of(hash_of(2))}, r(4), r(4));
    // A second recording starts decoding, so number 4 is held back.
    handle_message(state, message::Song{std::make_unique<model::ProjectRecord>(song.record), 4});
    rebuild(state);
    EXPECT_NE(installed_song(), 4u);
    state.outbox.clear();
    state.rebuild_needed = false;
    // The failure asks for a rebuild; that rebuild gives song 4 whole, with only the decodable
    // clip.
    handle_message(state, message::RecordingFailed{"unreadable", hash_of(2)});
    EXPECT_TRUE(state.rebuild_needed);
    rebuild(state);
    EXPECT_EQ(installed_song(), 4u);
    EXPECT_EQ(clips_installed(), 1u);

    // Opening a new output resets the engine's song number to 0.
    feeder.open_output();
    EXPECT_EQ(state.engine_song, 0u) << "a new output's engine holds no song yet";
}

TEST(FeederRebuild, WithoutAnOutputTheNextOutputGetsAWholeState) {
    Feeder feeder;
    auto& state = feeder.state;
    Song song;
    song.track();
    state.song = song.record;
    // Without an output the outbox stays empty and no plan is kept, so the plan opened next is
    // sent whole.
    rebuild(state);
    EXPECT_TRUE(state.outbox.empty());
    EXPECT_FALSE(state.installed_plan);
    feeder.open_output();
    rebuild(state);
    EXPECT_EQ(kinds(state.outbox), std::vector<std::size_t>{0});
    EXPECT_TRUE(feeder.state.mailboxes.engine_summary->read().track_latencies.empty());
}

TEST(FeederRebuild, SummarisesOnlyTracksThatAddADelay) {
    OpenFeeder feeder;
    Song song;
    const auto slow = song.track();
    song.track();
    // The limiter adds latency to slow only; the plain track is left out of the summary.
    song.device(slow, model::DeviceKind::limiter);
    feeder.state.song = song.record;
    rebuild(feeder.state);
    const EngineSummary summary = feeder.state.mailboxes.engine_summary->read();
    ASSERT_EQ(summary.track_latencies.size(), 1u);
    EXPECT_EQ(summary.track_latencies[0].first, plan::track_key(slow));
    EXPECT_GT(summary.track_latencies[0].second, 0);
    EXPECT_EQ(summary.longest_delay, summary.track_latencies[0].second);
}

TEST(FeederRebuild, AFeedbackLoopIsToldOnceUntilAStateWithoutOne) {
    OpenFeeder feeder;
    auto& state = feeder.state;
    Song song;
    const auto a = song.track();
    const auto b = song.track();
    // a sends to b and b back to a, which makes a loop.
    song.send(a, b);
    const auto back = song.send(b, a);
    state.song = song.record;
    const std::string told = "some sends or groups are not played: they would feed a track back into itself";
    rebuild(state);
    // The second whole state is still degraded, so the notice is not given again.
    state.installed_plan.reset();
    rebuild(state);
    EXPECT_EQ(state.mailboxes.notices->take(), std::vector<std::string>{told});
    EXPECT_TRUE(state.cycle_notice_given);

    song.record.sends.erase(back);
    state.song = song.record;
    // A state without the loop clears the flag, so restoring the loop tells again.
    rebuild(state);
    EXPECT_FALSE(state.cycle_notice_given);
    song.send(b, a);
    state.song = song.record;
    rebuild(state);
    EXPECT_EQ(state.mailboxes.notices->take(), std::vector<std::string>{told});
}

// A song with plug-in devices, and a catalogue that holds their plug-in.
struct PluginSong : OpenFeeder {
    Song song;
    model::ObjectId track = song.track();
    model::PluginIdentity identity;
    std::vector<model::ObjectId> devices;

    // The catalogue maps the identity's id to a plugin file, so start_new_plugin finds one.
    PluginSong() {
        identity.name = "Fake Synth";
        identity.id = "fake.synth";
        protocol::PluginDescriptor descriptor;
        descriptor.id = identity.id;
        descriptor.name = identity.name;
        catalogue::Catalogue known;
        known.entries.push_back({"/plugins/fake.clap", 0, 0, {protocol::ScanOutcome::Plugins{{descriptor}}}});
        state.plugin_catalogue = known;
        state.plugin_host = "/usr/lib/host";
        state.store_folder = "/songs/a/objects";
    }
    // Each call adds another plug-in device to the same track, with an optional saved state.
    model::ObjectId add(std::optional<units::ContentHash> saved = std::nullopt) {
        const model::ObjectId id = song.next();
        auto device = device::new_plugin(id, track, model::OrderKey::middle(), identity);
        EXPECT_TRUE(device);
        device->state = saved;
        song.record.devices.emplace(id, *device);
        devices.push_back(id);
        return id;
    }
    // Thread bodies run so that the start and state jobs record what they were given.
    void build() {
        state.song = song.record;
        rebuild(state);
        run_bodies();
    }
    // As the start job's report makes it.
    void running(model::ObjectId device) {
        PluginEntry& entry = state.tables.plugins.at(device);
        entry.running = true;
    }
};

TEST(FeederRebuild, StartsPluginsAndRestartsThemForANewFormat) {
    PluginSong feeder;
    const auto a = feeder.add(hash_of(5));
    const auto b = feeder.add();
    feeder.build();
    // Starts follow id order; the first start carries the saved state, the plugin file and the
    // output rate.
    ASSERT_EQ(feeder.plugin_starts.size(), 2u);
    EXPECT_EQ(feeder.plugin_starts[0].device, a);
    EXPECT_EQ(feeder.plugin_starts[0].saved_state, hash_of(5));
    EXPECT_EQ(feeder.plugin_starts[0].launch.plugin_path, "/plugins/fake.clap");
    EXPECT_EQ(feeder.plugin_starts[0].launch.rate, 48000u);
    EXPECT_EQ(feeder.state.mailboxes.plugin_status->read().at(b).kind, PluginStatus::Kind::starting);
    feeder.running(a);
    feeder.running(b);

    // A new output at another rate: both are let go and started again.
    feeder.open_output();
    feeder.state.output_rate = 44100;
    feeder.build();
    ASSERT_EQ(feeder.plugin_starts.size(), 4u);
    EXPECT_EQ(feeder.plugin_starts[2].launch.rate, 44100u);
    EXPECT_EQ(feeder.plugin_starts[3].device, b);
    EXPECT_FALSE(feeder.state.tables.plugins.at(a).running);
}

TEST(FeederRebuild, GivesASavedStateOnceAndRestartsWithoutAClearedOne) {
    PluginSong feeder;
    const auto device = feeder.add(hash_of(5));
    feeder.build();
    feeder.running(device);
    feeder.build();
    // The start carried hash 5, so the build after the plug-in runs sends no state job.
    EXPECT_TRUE(feeder.state_jobs.empty());  // the start gave it

    feeder.song.record.devices.at(device).state = hash_of(6);
    feeder.build();
    // Two builds give hash 6 only once, because given_state is updated after the first.
    feeder.build();
    ASSERT_EQ(feeder.state_jobs.size(), 1u);
    EXPECT_EQ(feeder.state_jobs[0].state, hash_of(6));

    feeder.song.record.devices.at(device).state.reset();
    // Clearing the state drops the plug-in and starts it again with no state.
    feeder.build();
    ASSERT_EQ(feeder.plugin_starts.size(), 2u);
    EXPECT_EQ(feeder.plugin_starts[1].saved_state, std::nullopt);
}

TEST(FeederRebuild, AStateJobThatCannotStartIsTriedAgain) {
    PluginSong feeder;
    const auto device = feeder.add();
    feeder.build();
    feeder.running(device);
    feeder.song.record.devices.at(device).state = hash_of(6);
    // With threads refused, the state job never runs and given_state stays empty, so the next
    // build tries again.
    feeder.threads_start = false;
    feeder.build();
    EXPECT_EQ(feeder.state.tables.plugins.at(device).given_state, std::nullopt);
    feeder.threads_start = true;
    feeder.build();
    ASSERT_EQ(feeder.state_jobs.size(), 1u);
    EXPECT_EQ(feeder.state.tables.plugins.at(device).given_state, hash_of(6));
}

// A capture's state reaches the song only when the studio sends it back: a
// build in between must not give the plug-in the older state again.
TEST(FeederRebuild, AStoredCaptureNeverBringsTheOlderStateBack) {
    for (const std::optional<units::ContentHash> older : {std::optional(hash_of(5)), std::optional<units::ContentHash>()}) {
        SCOPED_TRACE(older ? "an older state" : "no older state");
        PluginSong feeder;
        const auto device = feeder.add(older);
        feeder.build();
        feeder.running(device);

        handle_message(feeder.state, message::PluginCaptured{{{2, 0.5}}, hash_of(6), std::nullopt, device});
        // The song still names the older state (or none), which keep_plugins skips as superseded,
        // so it neither gives it back nor restarts the plug-in.
        feeder.build();
        EXPECT_TRUE(feeder.state_jobs.empty());
        EXPECT_EQ(feeder.plugin_starts.size(), 1u);
        EXPECT_TRUE(feeder.state.tables.plugins.at(device).running);

        // A second capture before the studio's song catches up: neither the
        // song's state nor the first capture's is given back meanwhile.
        handle_message(feeder.state, message::PluginCaptured{{{2, 0.75}}, hash_of(8), std::nullopt, device});
        feeder.build();
        feeder.song.record.devices.at(device).state = hash_of(6);
        // The first capture's hash is skipped the same way after the second capture.
        feeder.build();
        EXPECT_TRUE(feeder.state_jobs.empty());

        // The studio's song with the last captured state: nothing to give.
        feeder.song.record.devices.at(device).state = hash_of(8);
        // The song now matches the last captured hash, which is already the given state.
        feeder.build();
        EXPECT_TRUE(feeder.state_jobs.empty());
        EXPECT_EQ(feeder.plugin_starts.size(), 1u);

        // Once the song names yet another state, that one is given.
        feeder.song.record.devices.at(device).state = hash_of(7);
        feeder.build();
        ASSERT_EQ(feeder.state_jobs.size(), 1u);
        EXPECT_EQ(feeder.state_jobs[0].state, hash_of(7));
    }
}

TEST(FeederRebuild, APluginThatStoppedIsNotStartedAgainInTheSamePass) {
    PluginSong feeder;
    feeder.state.services.rebuild = rebuild;
    auto bridge = playback_testing::started_bridge("normal");
    ASSERT_TRUE(bridge);
    const auto device = feeder.add();
    feeder.state.song = feeder.song.record;
    feeder.state.tables.plugins[device] = PluginEntry{true, bridge};
    // Set ahead so this pass's rebuild sees no format change and releases nothing.
    feeder.state.plugin_format = {{2048, 48000}};
    bridge->stop_host();
    base::testing::eventually([&] { return bridge->status().has_value(); });
    // The pass takes the stopped host's status and runs rebuild through services.rebuild; the
    // entry ends up unavailable with a failed status, and no start is attempted.
    feeder.pass();
    EXPECT_TRUE(feeder.plugin_starts.empty());
    EXPECT_TRUE(feeder.started.empty());
    EXPECT_TRUE(feeder.state.tables.plugins.at(device).unavailable);
    EXPECT_EQ(feeder.state.mailboxes.plugin_status->read().at(device).kind, PluginStatus::Kind::failed);
}

TEST(FeederRebuild, TellsOfPluginsItCannotStart) {
    PluginSong feeder;
    feeder.state.plugin_catalogue.reset();
    const auto missing = feeder.add();
    feeder.build();
    // The second build neither retries the start nor repeats the notice.
    feeder.build();
    EXPECT_TRUE(feeder.state.tables.plugins.at(missing).unavailable);
    EXPECT_EQ(feeder.state.mailboxes.plugin_status->read().at(missing).kind, PluginStatus::Kind::not_installed);

    PluginSong refused;
    // The start thread is refused, so the status is failed with the fixed could-not-start text.
    refused.threads_start = false;
    const auto other = refused.add();
    refused.build();
    EXPECT_EQ(refused.state.mailboxes.plugin_status->read().at(other),
              (PluginStatus{PluginStatus::Kind::failed, "The plugin could not be started."}));
    EXPECT_EQ(feeder.state.mailboxes.notices->take(),
              std::vector<std::string>{
                  "The plugin “Fake Synth” is not installed on this computer. Its track plays without it."});
    EXPECT_EQ(refused.state.mailboxes.notices->take(),
              std::vector<std::string>{"“Fake Synth”: The plugin could not be started."});
}

}  // namespace
}  // namespace morvalet::feeder
