/*
 * Tests the feeder loop through the testing::Feeder harness, whose clock, thread starts, job
 * bodies and rebuild count the tests set and read, so each pass can be stepped and inspected.
 * Single passes show how long the loop may sleep, how a drain ends at Stop and how changes
 * coalesce into one rebuild. Further passes follow plug-in capture timing, stopped plug-ins, aging
 * out unused data, the fitting and decoder budgets, ring back-pressure and returned samples.
 * Direct handle_message calls cover store folder and output changes, and the last tests run the
 * real thread started by start().
 */
#include "playback/feeder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/thread_name.hpp"
#include "playback/bridges_for_tests.hpp"
#include "playback/feeder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::feeder {
namespace feeder_test {

using namespace std::chrono_literals;
using plan::testing::hash_of;
using testing::Feeder;
using testing::some_audio;

// wait_limit gives no limit when idle, 50ms while a fitting check, a sample to release or an open
// output is pending, and 3ms only when queued messages have an output to go to.
TEST(FeederLoop, WaitsAsLongAsWhatIsPendingAllows) {
    Feeder feeder;
    auto& state = feeder.state;
    EXPECT_EQ(wait_limit(state), std::nullopt);  // idle: sleeps until a message
    state.next_fitting_check = feeder.now;
    EXPECT_EQ(wait_limit(state), 50ms);
    state.next_fitting_check.reset();
    state.released_samples.push_back(some_audio());
    // Samples waiting to be let go need a later look, so the loop wakes after 50ms.
    EXPECT_EQ(wait_limit(state), 50ms);
    state.outbox.push_back(engine::message::RemoveAudio{1});
    EXPECT_EQ(wait_limit(state), 50ms);  // nowhere to send it: not urgent
    state.released_samples.clear();
    state.outbox.clear();
    feeder.open_output();
    // An open output alone, with nothing queued, still wakes the loop every 50ms.
    EXPECT_EQ(wait_limit(state), 50ms);
    state.outbox.push_back(engine::message::RemoveAudio{1});
    EXPECT_EQ(wait_limit(state), 3ms);
}

// Messages ahead of Stop are handled (the folder is set), those behind it are never handled (the
// notice never reaches the mailbox), and run_pass reports stop.
TEST(FeederLoop, StopEndsTheDrainWithoutTheMessagesBehindIt) {
    Feeder feeder;
    feeder.state.self_sender.send(message::StoreFolder{"/songs/a/objects"});
    feeder.state.self_sender.send(message::Stop{});
    feeder.state.self_sender.send(message::PluginNotice{"behind"});
    EXPECT_EQ(run_pass(feeder.state, feeder.receiver), PassEnd::stop);
    EXPECT_EQ(feeder.state.store_folder, std::filesystem::path("/songs/a/objects"));
    EXPECT_TRUE(feeder.state.mailboxes.notices->take().empty());
}

// Three songs in one pass cost one rebuild, and a pass with nothing new rebuilds nothing, so the
// need is cleared once served.
TEST(FeederLoop, RebuildsOnceAfterABurstOfChanges) {
    Feeder feeder;
    for (int i = 0; i < 3; ++i)
        feeder.state.self_sender.send(
            message::Song{std::make_unique<model::ProjectRecord>(plan::testing::Song().record)});
    feeder.pass();
    EXPECT_EQ(feeder.rebuilds, 1);
    feeder.pass();
    EXPECT_EQ(feeder.rebuilds, 1);
}

// One running entry at device {1, 7} over a real bridge, plus a store folder so a capture has
// somewhere to store.
struct PluginFeeder : Feeder {
    std::shared_ptr<bridge::Bridge> bridge = playback_testing::started_bridge("normal");
    model::ObjectId device{1, 7};

    PluginFeeder() {
        state.tables.plugins[device] = PluginEntry{true, bridge};
        state.store_folder = "/songs/a/objects";
    }
    PluginEntry& entry() { return state.tables.plugins.at(device); }
    // As the bridge's reply reader queues what the plug-in reported.
    void report(std::vector<bridge::PluginEvent> events) {
        std::lock_guard guard(bridge->shared()->queue_lock);
        for (auto& event : events) bridge->shared()->events.push_back(event);
    }
};

// However long a gesture stays open, no capture starts; once it ends, the plug-in must rest 300ms
// before one does.
TEST(FeederLoop, CapturesAPluginOnlyWhenItsGestureEndedAndItRested) {
    PluginFeeder feeder;
    ASSERT_TRUE(feeder.bridge);
    feeder.report({{0, 5, 0}, {1, 5, 0.25}, {1, 5, 0.5}});
    feeder.pass();
    feeder.now += 10s;  // however long the drag lasts
    feeder.report({{1, 6, 0.75}});
    feeder.pass();
    feeder.now += 10s;
    feeder.pass();
    EXPECT_TRUE(feeder.started.empty());

    feeder.report({{2, 5, 0}});
    feeder.pass();
    // 299ms after the last change is still too soon; one more millisecond starts the capture.
    feeder.now += 299ms;
    feeder.report({{4, 0, 0}});  // a closed window neither starts nor delays it
    feeder.pass();
    EXPECT_TRUE(feeder.started.empty());
    feeder.now += 1ms;
    feeder.pass();
    ASSERT_EQ(feeder.started, std::vector<std::string>{"plugin capture"});
    EXPECT_TRUE(feeder.entry().capture_running);
    // Starting the capture hands over and clears the collected values, so later reports build the
    // next capture's values.
    EXPECT_TRUE(feeder.entry().changed_values.empty());

    feeder.run_bodies();
    ASSERT_EQ(feeder.captures.size(), 1u);
    const CaptureJob& job = feeder.captures[0];
    // Only the last value per parameter is kept: 5 went 0.25 then 0.5, 6 got 0.75.
    EXPECT_EQ(job.values, (ParameterValues{{5, 0.5}, {6, 0.75}}));
    EXPECT_EQ(job.device, feeder.device);
    EXPECT_EQ(job.bridge, feeder.bridge);
    EXPECT_EQ(job.store_folder, std::filesystem::path("/songs/a/objects"));

    // While that capture runs, a new change waits for it.
    feeder.report({{3, 0, 0}});
    feeder.now += 1s;
    feeder.pass();
    // capture_running holds off further captures, so a second later there is still only one start.
    EXPECT_EQ(feeder.started.size(), 1u);
}

// A report of a closed window alone never sets last_change, so nothing counts as changed and no
// capture is due.
TEST(FeederLoop, WindowClosedAloneStartsNothing) {
    PluginFeeder feeder;
    ASSERT_TRUE(feeder.bridge);
    feeder.report({{4, 0, 0}});
    feeder.pass();
    feeder.now += 1s;
    feeder.pass();
    EXPECT_TRUE(feeder.started.empty());
    EXPECT_FALSE(feeder.entry().last_change);
}

// A capture whose thread fails to start leaves the entry as it was (not running, state_changed and
// values kept), so newer reports merge over them: 5 becomes 0.9, 6 keeps 0.5.
TEST(FeederLoop, ACaptureThatCannotStartIsRetriedWithTheNewestValues) {
    PluginFeeder feeder;
    ASSERT_TRUE(feeder.bridge);
    feeder.report({{1, 5, 0.25}, {1, 6, 0.5}, {3, 0, 0}});
    feeder.pass();
    feeder.now += 1s;
    feeder.threads_start = false;
    feeder.pass();
    EXPECT_FALSE(feeder.entry().capture_running);
    EXPECT_TRUE(feeder.entry().state_changed);
    EXPECT_EQ(feeder.entry().changed_values, (std::map<std::uint32_t, double>{{5, 0.25}, {6, 0.5}}));

    feeder.threads_start = true;
    feeder.report({{1, 5, 0.9}});
    feeder.pass();
    // With no gesture open, 300ms after the newest report is enough.
    feeder.now += 300ms;
    feeder.pass();
    feeder.run_bodies();
    ASSERT_EQ(feeder.captures.size(), 1u);
    EXPECT_EQ(feeder.captures[0].values, (ParameterValues{{5, 0.9}, {6, 0.5}}));
    // Only a capture that actually started clears state_changed.
    EXPECT_FALSE(feeder.entry().state_changed);
}

// Waits until the bridge has a status to give, which it has once its host is stopped.
bool wait_for_status(const bridge::Bridge& bridge) {
    return base::testing::eventually([&] { return bridge.status().has_value(); });
}

// Entries go in high device first to show that notices follow the map's device order, not
// insertion order; both become unavailable with no bridge, and one rebuild serves both.
TEST(FeederLoop, PluginsThatStopAreToldOnceInDeviceOrderAndNotRestarted) {
    Feeder feeder;
    auto first = playback_testing::started_bridge("normal");
    auto second = playback_testing::started_bridge("normal");
    ASSERT_TRUE(first && second);
    const model::ObjectId low{1, 3}, high{1, 9};
    feeder.state.tables.plugins[high] = PluginEntry{true, second};
    feeder.state.tables.plugins[low] = PluginEntry{true, first};
    second->stop_host();
    first->stop_host();
    ASSERT_TRUE(wait_for_status(*first) && wait_for_status(*second));
    const std::string name = first->loaded().descriptor.name;
    const std::string status_low = *first->status(), status_high = *second->status();

    feeder.pass();
    EXPECT_EQ(feeder.kept_notices,
              (std::vector<std::string>{
                  "“" + name + "” stopped. " + status_low + " Its track plays on without it.",
                  "“" + name + "” stopped. " + status_high + " Its track plays on without it."}));
    EXPECT_EQ(feeder.rebuilds, 1);
    for (const auto& device : {low, high}) {
        const PluginEntry& entry = feeder.state.tables.plugins.at(device);
        EXPECT_TRUE(entry.unavailable);
        EXPECT_FALSE(entry.running);
        EXPECT_EQ(entry.bridge, nullptr);
    }
    const auto statuses = feeder.state.mailboxes.plugin_status->read();
    EXPECT_EQ(statuses.at(low), (PluginStatus{PluginStatus::Kind::failed, status_low}));
    EXPECT_EQ(statuses.at(high), (PluginStatus{PluginStatus::Kind::failed, status_high}));

    // A second pass repeats neither the notices nor the rebuild, since unavailable entries are not
    // restarted.
    feeder.pass();
    EXPECT_EQ(feeder.kept_notices.size(), 2u);
    EXPECT_EQ(feeder.rebuilds, 1);
}

// The recording is marked unused at now and the fitting a second earlier, so after 59.9s only the
// fitting has reached its minute; 100ms later the recording has too.
TEST(FeederLoop, ForgetsWhatWentUnusedForAMinute) {
    Feeder feeder;
    feeder.open_output();
    auto& state = feeder.state;
    const auto recording = hash_of(1);
    const plan::PreparedKey key{hash_of(2), 2'000'000, 0, plan::StretchMode::Tonal, false};
    state.tables.recordings[recording] = {true, 48000};
    state.tables.prepared[key] = {true};
    state.engine_samples[plan::recording_source(recording)] = some_audio();
    state.engine_samples[plan::prepared_source(key)] = some_audio();
    state.recordings_unused_since[recording] = feeder.now;
    state.fittings_unused_since[key] = feeder.now - 1s;
    feeder.pass();
    // Drains whatever the first pass sent, so only the removals below are counted.
    while (feeder.audio_in.try_pop()) {
    }

    feeder.now += 59'900ms;
    feeder.pass();
    EXPECT_TRUE(state.tables.recordings.contains(recording));
    EXPECT_EQ(state.engine_samples.size(), 1u);  // the fitting is a minute old
    EXPECT_FALSE(state.tables.prepared.contains(key));
    feeder.now += 100ms;
    feeder.pass();
    EXPECT_FALSE(state.tables.recordings.contains(recording));
    EXPECT_TRUE(state.recordings_unused_since.empty());
    EXPECT_TRUE(state.engine_samples.empty());

    std::vector<std::uint64_t> removed;
    while (auto message = feeder.audio_in.try_pop())
        removed.push_back(std::get<engine::message::RemoveAudio>(*message).id);
    // Removal messages follow the order of forgetting: the fitting's source first, then the
    // recording's.
    EXPECT_EQ(removed, (std::vector<std::uint64_t>{plan::prepared_source(key),
                                                   plan::recording_source(recording)}));
}

// Without an output forget_sample only drops the map entry; an id it does not hold, such as 6,
// changes nothing.
TEST(FeederLoop, ForgettingWithoutAnOutputTellsNoEngine) {
    Feeder feeder;
    feeder.state.engine_samples[5] = some_audio();
    forget_sample(feeder.state, 5);
    forget_sample(feeder.state, 6);
    EXPECT_TRUE(feeder.state.engine_samples.empty());
    EXPECT_TRUE(feeder.state.outbox.empty());
}

// An entry neither ready nor failed counts as a running fitting, and at most two run. The clip
// with shift 1 uses a recording with no engine sample, so it is skipped and takes no budget.
TEST(FeederLoop, StartsAtMostTwoFittingsAndSkipsUndecodedSources) {
    Feeder feeder;
    plan::testing::Song song;
    const auto track = song.track();
    const auto decoded = hash_of(1), undecoded = hash_of(9);
    for (std::int8_t shift : {1, 2, 3}) {
        model::AudioReferenceRecord audio;
        audio.recording = shift == 1 ? undecoded : decoded;
        audio.transposition = shift;
        song.clip(track, model::ContentRecord{audio}, plan::testing::r(4 * shift), plan::testing::r(4));
    }
    auto& state = feeder.state;
    state.song = song.record;
    state.engine_samples[plan::recording_source(decoded)] = some_audio();
    std::vector<plan::PreparedKey> fitted;
    state.services.fit = [&](FeederState&, const plan::PreparedKey& key) {
        fitted.push_back(key);
        return std::shared_ptr<processes::Process>();
    };
    // One fitting runs already: one more may start.
    state.tables.prepared[{hash_of(3), 2'000'000, 0, plan::StretchMode::Tonal, false}] = {};
    state.next_fitting_check = feeder.now;
    feeder.pass();
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_EQ(fitted[0].recording, decoded);
    // After starting a fitting, the next check is set 50ms ahead.
    EXPECT_EQ(state.next_fitting_check, feeder.now + 50ms);

    feeder.now += 50ms;
    feeder.pass();
    EXPECT_EQ(fitted.size(), 1u);  // two run
    // Making either table entry ready frees one of the two slots.
    state.tables.prepared.begin()->second.ready = true;
    feeder.now += 50ms;
    feeder.pass();
    ASSERT_EQ(fitted.size(), 2u);
    EXPECT_EQ(fitted[1].recording, decoded);
    // Only the undecoded source is left: it uses no budget, and the check ends.
    EXPECT_EQ(state.next_fitting_check, std::nullopt);
}

// A ring of two takes at most two messages per pass; the rest stay at the front of the outbox, so
// 1 to 5 arrive in order over three passes, with a 3ms wait while any remain.
TEST(FeederLoop, AFullRingKeepsTheOutboxInOrder) {
    Feeder feeder;
    feeder.open_output(2);
    for (std::uint64_t id = 1; id <= 5; ++id) feeder.state.outbox.push_back(engine::message::RemoveAudio{id});
    std::vector<std::uint64_t> arrived;
    for (int i = 0; i < 3; ++i) {
        feeder.pass();
        EXPECT_EQ(wait_limit(feeder.state), feeder.state.outbox.empty() ? 50ms : 3ms);
        while (auto message = feeder.audio_in.try_pop())
            arrived.push_back(std::get<engine::message::RemoveAudio>(*message).id);
    }
    EXPECT_EQ(arrived, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

// Of four disposals, the sample also held elsewhere stays in released_samples; the map's copy and
// the unshared one are dropped at once; the contents list is not kept.
TEST(FeederLoop, ReturnedSamplesAreLetGoOnlyOnceNoJobHoldsThem) {
    Feeder feeder;
    feeder.open_output();
    auto held_by_job = some_audio();
    std::weak_ptr<const devices::SampleData> watched = held_by_job;
    auto in_map = some_audio();
    feeder.state.engine_samples[3] = in_map;
    feeder.audio_out.try_push(engine::disposal::Audio{held_by_job});
    feeder.audio_out.try_push(engine::disposal::Audio{in_map});
    feeder.audio_out.try_push(engine::disposal::Audio{some_audio()});
    feeder.audio_out.try_push(engine::disposal::Contents{std::make_unique<engine::ContentsList>(2)});
    in_map.reset();
    feeder.pass();
    ASSERT_EQ(feeder.state.released_samples.size(), 1u);
    EXPECT_EQ(feeder.state.released_samples[0], held_by_job);
    // A use count of 1 shows the returned copy of the map's sample was not kept.
    EXPECT_EQ(feeder.state.engine_samples.at(3).use_count(), 1);

    held_by_job.reset();
    // released_samples still holds it, so it lives until the next pass sees no other owner.
    EXPECT_FALSE(watched.expired());
    feeder.pass();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(feeder.state.released_samples.empty());
}

// Nothing starts without a store folder; with two running and five queued, two more start, leaving
// three queued; at four running, a further call starts none.
TEST(FeederDecoders, StartWhileFewerThanFourRun) {
    Feeder feeder;
    auto& state = feeder.state;
    for (std::uint8_t i = 0; i < 5; ++i) state.decode_queue.push_back(hash_of(i));
    state.decoders_running = 2;
    start_decoders(state);  // no store folder yet
    EXPECT_TRUE(feeder.started.empty());
    state.store_folder = "/songs/a/objects";
    start_decoders(state);
    EXPECT_EQ(feeder.started, (std::vector<std::string>{"recording decoder", "recording decoder"}));
    EXPECT_EQ(state.decoders_running, 4u);
    EXPECT_EQ(state.decode_queue.size(), 3u);
    start_decoders(state);
    EXPECT_EQ(feeder.started.size(), 2u);

    // A decoder that cannot start leaves its recording first in the queue.
    state.decoders_running = 0;
    feeder.threads_start = false;
    start_decoders(state);
    EXPECT_EQ(state.decoders_running, 0u);
    // hash_of(0) and hash_of(1) were taken by the earlier starts, so hash_of(2) heads the queue
    // and stays there when its thread fails.
    EXPECT_EQ(state.decode_queue.front(), hash_of(2));
    EXPECT_EQ(state.decode_queue.size(), 3u);
}

// Folders are compared after normalising, so a trailing slash or a doubled slash is the same
// folder and changes nothing.
TEST(FeederKinds, StoreFolderChangesOnlyForAnotherFolder) {
    Feeder feeder;
    auto& state = feeder.state;
    handle_message(state, message::StoreFolder{"/songs/a/objects"});
    const auto decoded = hash_of(1), queued = hash_of(2), failed = hash_of(3);
    const plan::PreparedKey ready{decoded, 2'000'000, 0, plan::StretchMode::Tonal, false};
    auto broken = ready;
    broken.ratio = 500'000;
    state.tables.recordings[decoded] = {true, 48000};
    state.tables.recordings[queued] = {};
    // A failed recording: not loaded, rate 0.
    state.tables.recordings[failed] = {false, 0, true};
    state.tables.prepared[ready] = {true};
    state.tables.prepared[broken] = {false, true};
    state.decode_queue.push_back(queued);
    state.rebuild_needed = false;

    for (const char* same : {"/songs/a/objects/", "/songs//a/objects", "/songs/a/objects"}) {
        handle_message(state, message::StoreFolder{same});
        EXPECT_FALSE(state.rebuild_needed) << same;
        EXPECT_EQ(state.decode_queue.size(), 1u) << same;
    }
    EXPECT_EQ(state.store_folder, std::filesystem::path("/songs/a/objects"));

    // Another folder drops the queue, failed recordings and failed fittings, keeps what is loaded
    // or ready, and asks for a rebuild.
    handle_message(state, message::StoreFolder{"/songs/b/objects"});
    EXPECT_TRUE(state.rebuild_needed);
    EXPECT_EQ(state.store_folder, std::filesystem::path("/songs/b/objects"));
    EXPECT_TRUE(state.decode_queue.empty());
    EXPECT_EQ(state.tables.recordings.size(), 1u);
    EXPECT_TRUE(state.tables.recordings.contains(decoded));
    EXPECT_EQ(state.tables.prepared.size(), 1u);
    EXPECT_TRUE(state.tables.prepared.contains(ready));
}

// Reopening closes both old ring ends, drops the queued message, queues one PutAudio per held
// sample in id order (2, then 9), clears the installed plan and asks for a rebuild.
TEST(FeederKinds, OutputOpenedClosesTheOldRingsAndGivesTheEngineEverySample) {
    Feeder feeder;
    auto& state = feeder.state;
    state.engine_samples[9] = some_audio();
    state.engine_samples[2] = some_audio();
    feeder.open_output();
    auto old_in = std::move(feeder.audio_in);
    auto old_out = std::move(feeder.audio_out);
    state.outbox.push_back(engine::message::RemoveAudio{4});
    state.installed_plan.emplace();
    state.rebuild_needed = false;

    feeder.open_output();
    EXPECT_TRUE(old_in.producer_gone());
    EXPECT_TRUE(old_out.consumer_gone());
    ASSERT_EQ(state.outbox.size(), 2u);
    for (std::uint64_t id : {2u, 9u}) {
        auto put = std::get<engine::message::PutAudio>(std::move(state.outbox.front()));
        state.outbox.pop_front();
        EXPECT_EQ(put.id, id);
        EXPECT_EQ(put.audio, state.engine_samples.at(id));
    }
    EXPECT_FALSE(state.installed_plan);
    EXPECT_TRUE(state.rebuild_needed);
}

// OutputLost drops every plug-in entry, starting ones included, clears their statuses and format,
// closes the ring, empties the outbox and clears the plan; unlike OutputOpened it asks for no
// rebuild.
TEST(FeederKinds, OutputLostReleasesEveryPlugin) {
    Feeder feeder;
    auto& state = feeder.state;
    feeder.open_output();
    auto bridge = playback_testing::started_bridge("normal");
    ASSERT_TRUE(bridge);
    std::weak_ptr<bridge::Bridge> watched = bridge;
    state.tables.plugins[{1, 2}] = PluginEntry{true, std::move(bridge)};
    state.tables.plugins[{1, 3}] = PluginEntry{};
    state.plugin_format = {{2048, 48000}};
    state.mailboxes.plugin_status->replace({{{1, 2}, {PluginStatus::Kind::running, ""}}});
    state.outbox.push_back(engine::message::RemoveAudio{4});
    state.installed_plan.emplace();
    state.rebuild_needed = false;

    handle_message(state, message::OutputLost{});
    EXPECT_TRUE(state.tables.plugins.empty());
    EXPECT_TRUE(state.mailboxes.plugin_status->read().empty());
    EXPECT_FALSE(state.plugin_format);
    EXPECT_TRUE(feeder.audio_in.producer_gone());
    EXPECT_TRUE(state.outbox.empty());
    EXPECT_FALSE(state.installed_plan);
    EXPECT_FALSE(state.rebuild_needed);
    // Let go on the thread "plugin release", which shuts the host down.
    base::testing::eventually([&] { return watched.expired(); });
    EXPECT_TRUE(watched.expired());
}

// The rebuild service is replaced to queue one message, so its arrival shows the real thread fed
// the ring once the output opened.
TEST(FeederThread, FeedsARealRingAndFreesWhatComesBackOnItsOwnThread) {
    std::mutex lock;
    std::string freed_on;
    FeederServices services;
    services.rebuild = [](FeederState& state) {
        state.outbox.push_back(engine::message::RemoveAudio{7});
    };
    auto handle = start(nullptr, std::move(services));
    ASSERT_TRUE(handle);
    auto [to_audio, from_feeder] = ring::make_ring<engine::EngineMessage>(256);
    auto [to_feeder, from_audio] = ring::make_ring<engine::Disposal>(512);
    handle->send(message::OutputOpened{std::move(to_audio), std::move(from_audio), 2048, 48000});

    std::optional<engine::EngineMessage> arrived;
    base::testing::eventually([&] { return (arrived = from_feeder.try_pop()).has_value(); });
    ASSERT_TRUE(arrived);
    EXPECT_EQ(std::get<engine::message::RemoveAudio>(*arrived).id, 7u);

    // The deleter records which thread frees the sample.
    engine::SharedAudio audio(new devices::SampleData, [&](const devices::SampleData* data) {
        std::lock_guard guard(lock);
        freed_on = base::this_thread_name();
        delete data;
    });
    // The feeder holds the only other copy, so letting it go runs the deleter on the thread named
    // "engine feeder".
    ASSERT_TRUE(to_feeder.try_push(engine::disposal::Audio{std::move(audio)}));
    base::testing::eventually([&] {
        std::lock_guard guard(lock);
        return !freed_on.empty();
    });
    std::lock_guard guard(lock);
    EXPECT_EQ(freed_on, "engine feeder");
}

// A whole song reaches the engine as its first message, an InstallState (index 0); a volume change
// alone comes as index 1 instead of a new state.
TEST(FeederThread, ASongArrivesWholeAndAVolumeEditAsAMix) {
    auto handle = start(nullptr);
    ASSERT_TRUE(handle);
    auto [to_audio, from_feeder] = ring::make_ring<engine::EngineMessage>(256);
    auto [to_feeder, from_audio] = ring::make_ring<engine::Disposal>(512);
    handle->send(message::OutputOpened{std::move(to_audio), std::move(from_audio), 2048, 48000});
    plan::testing::Song song;
    const auto track = song.track();
    handle->send(message::Song{std::make_unique<model::ProjectRecord>(song.record)});
    const auto next = [&] {
        std::optional<engine::EngineMessage> arrived;
        base::testing::eventually([&] { return (arrived = from_feeder.try_pop()).has_value(); }, 2ms);
        return arrived;
    };
    auto installed = next();
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->index(), 0u);
    song.at(track).mixer.volume = -12;
    handle->send(message::Song{std::make_unique<model::ProjectRecord>(song.record)});
    auto mix = next();
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->index(), 1u);
    // The state goes back to be freed on the feeder thread.
    ASSERT_TRUE(to_feeder.try_push(engine::disposal::State{
        std::move(std::get<engine::message::InstallState>(*installed).state)}));
}

// When the moved-out handle goes out of scope, the thread stops, yet the notice sent earlier has
// already reached the mailbox.
TEST(FeederThread, DroppingTheHandleStopsTheThread) {
    auto handle = start(nullptr);
    ASSERT_TRUE(handle);
    handle->send(message::PluginNotice{"hello"});
    auto notices = handle->mailboxes().notices;
    { auto gone = std::move(*handle); }
    EXPECT_EQ(notices->take(), std::vector<std::string>{"hello"});
}

}  // namespace
}  // namespace morvalet::feeder
