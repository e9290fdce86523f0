// The audio thread never allocates or frees: once an engine holds its state,
// rendering blocks must not touch the heap. The allocation counter watches
// every path of the render at once.
#include <gtest/gtest.h>

#include <vector>

#include "base/allocation_counter_for_tests.hpp"

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/build_state.hpp"
#include "engine/engine_for_tests.hpp"
#include "engine/messages.hpp"
#include "engine/plan_for_tests.hpp"
#include "engine/read_meters.hpp"
#include "playback/plan/plan.hpp"

using morvalet::base::testing::AllocationScope;
using morvalet::base::testing::no_allocations;

namespace morvalet::engine {
namespace {

// Builds a GainKernel effect with the same 48000 and 512 the engines below are constructed with;
// every call here happens before an AllocationScope opens.
KernelPointer gain_effect() {
    return devices::make_effect_blueprint<devices::testing::GainKernel>()->build(48000, 512);
}

// With a pool, the count covers every thread: the helpers must not allocate
// either.
void render_without_allocating(WorkerPool* pool) {
    Engine engine(48000, 512);
    use_pool(engine, pool);
    std::vector<EngineTrack> tracks;
    auto instrument = std::make_unique<testing::RecordingInstrument>();
    instrument->level = 0.1f;
    std::vector<KernelPointer> chain;
    chain.push_back(gain_effect());
    tracks.push_back(testing::make_track(1, std::move(instrument), std::move(chain)));
    // Sixty-four notes start 0.25 apart and last 0.1 each, with third fields 6000 to 6063, so
    // notes begin and end throughout the rendered blocks.
    for (int i = 0; i < 64; ++i)
        tracks[0].notes.push_back({i * 0.25, i * 0.25 + 0.1, 6000 + i, 0.5f});

    std::vector<KernelPointer> side_chain;
    side_chain.push_back(gain_effect());
    tracks.push_back(testing::make_track(2, nullptr, std::move(side_chain), 0.8f, 0.3f));
    // Track 2 has no instrument and reads a sidechain through two 512-sample buffers, matching the
    // 512 the engine is built with.
    tracks[1].sidechain = SidechainPart{{0}, std::vector<float>(512), std::vector<float>(512)};
    AudioClip clip;
    clip.end = 16.0;
    clip.audio_id = 9;
    clip.fade_in = 0.5;
    clip.fade_out = 0.5;
    tracks[1].clips.push_back(clip);

    // The wiring is indexed by track position: the first track sends to id 2 at 0.5, and the
    // second lists 1 as its sidechain source.
    std::vector<routing::RoutingTrack> wiring(2);
    wiring[1].sidechain_sources = {1};
    wiring[0].sends = {{2, 0.5f}};
    testing::install_tracks(engine, std::move(tracks), wiring);
    // These checks stop the test early unless the routing is not degraded and has a click_delay,
    // so the counted render covers that layout.
    ASSERT_FALSE(engine.routing.degraded);
    ASSERT_TRUE(engine.routing.click_delay.has_value());

    auto audio = std::make_shared<devices::SampleData>();
    // Two constant channels of 96000 frames at 44100 Hz, a rate unlike the engine's 48000, are
    // stored under id 9, the clip's audio_id.
    audio->float_channels = {std::vector<float>(96000, 0.3f), std::vector<float>(96000, -0.3f)};
    audio->frames = 96000;
    audio->rate = 44100;
    engine.shared_audio.put(9, audio);
    engine.master_devices.push_back(gain_effect());
    engine.master_times.resize(1);
    // One automation lane is added for each AutomationKind value 0 to 5, each going from −1.0 at 0
    // to 0.5 at 8.
    for (std::uint64_t kind = 0; kind <= 5; ++kind) {
        engine.automation.push_back(
            {0.0, static_cast<AutomationKind>(kind), 0, 0, {{0.0, -1.0}, {8.0, 0.5}}, 1});
    }
    engine.timeline.segments.push_back({2.0, 3.0 / 48000.0, 48000.0});
    engine.timeline.loop_on = true;
    engine.timeline.loop_end = 2.5;  // past the tempo change, reached twice
    engine.timeline.metronome_on = true;
    // Meter selection, an armed track and mono output each add work to every block.
    engine.meter_selection = {1, 2, 0};
    engine.armed_track = 1;
    engine.mono = true;
    testing::start_playing(engine, 0.0);

    std::vector<float> left(512), right(512);
    // These checks require wave_ends to be non-empty and shorter than steps before anything is
    // counted.
    ASSERT_FALSE(engine.routing.wave_ends.empty());
    ASSERT_LT(engine.routing.wave_ends.size(), engine.routing.steps.size());
    // The scope counts from here on. The global counter is also read now, so the last check sees
    // allocations made on any thread.
    AllocationScope scope;
    const long everywhere = morvalet::base::testing::allocations.load();
    for (int block = 0; block < 300; ++block) {
        // Every third block is the full 512 frames; the others are 100 + block % 200, anywhere
        // from 100 to 299, so short and uneven blocks are rendered too.
        const std::size_t n = block % 3 == 0 ? 512 : 100 + block % 200;
        engine.captured_frames = n;
        // The audition push sits inside the scope, so it counts towards the zero as well.
        engine.auditions.push_back({1, 6000, 0.5f, 100});
        // Stopping at block 280 leaves twenty counted blocks for the stop fade, which starts from
        // the current anchor and frames_since_anchor.
        if (block == 280) {
            // A stop: the clips fade out while the instrument goes on.
            engine.stop_fade = {engine.stop_fade_length, engine.anchor, engine.frames_since_anchor,
                                true};
            engine.playing = false;
        }
        ASSERT_TRUE(
            process_block(engine, std::span(left).first(n), std::span(right).first(n)).has_value());
    }
    // Both the scope's own count and the global counter must be unchanged after all 300 blocks.
    EXPECT_EQ(scope.count(), no_allocations);
    EXPECT_EQ(morvalet::base::testing::allocations.load(), everywhere);
    // The loop wrapped: every track got its end-all events.
    const auto& received =
        static_cast<testing::RecordingInstrument&>(*engine.tracks[0].instrument).events;
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](const testing::ReceivedEvent& e) {
        return e.event.kind == devices::TimedNoteEventKind::end_all_sequenced;
    }));
}

TEST(AudioThreadAllocations, RenderingBlocksAllocatesNothing) { render_without_allocating(nullptr); }

TEST(AudioThreadAllocations, RenderingBlocksWithAPoolAllocatesNothingOnAnyThread) {
    // With four worker threads, the global counter check covers the helpers that render alongside
    // the caller.
    WorkerPool pool(4);
    render_without_allocating(&pool);
}

// Builds a state with ids 1 to count, each holding a BareInstrument and a gain effect and sending
// to id 1 at 0.5. track_map maps each id to its index. All of this allocates before any scope
// opens.
std::unique_ptr<EngineState> state_with_tracks(std::size_t count) {
    auto state = std::make_unique<EngineState>();
    state->timeline = build_tempo_segments(plan::PlaybackPlan{}, 48000, 512);
    std::vector<routing::RoutingTrack> wiring(count);
    for (std::size_t j = 0; j < count; ++j) {
        std::vector<KernelPointer> chain;
        chain.push_back(gain_effect());
        state->tracks.push_back(testing::make_track(
            j + 1, std::make_unique<devices::testing::BareInstrument>(), std::move(chain)));
        state->track_map[j + 1] = j;
        wiring[j] = {std::nullopt, {{1, 0.5f}}, {}, j + 1, 0, static_cast<std::int64_t>(j)};
    }
    state->routing = routing::order_tracks(wiring, 0, 48000, 512);
    state->sample_rate = 48000;
    state->largest_block = 512;
    return state;
}

// Each message is applied and followed by a block inside the scope, so handling every kind of
// message on this thread must not allocate.
TEST(AudioThreadAllocations, ApplyingMessagesAllocatesNothing) {
    Engine engine(48000, 512);
    std::vector<EngineMessage> messages;
    // States of 3, 4 and then 2 tracks replace one another, so installing both grows and shrinks
    // the track count; the last leaves the 2 tracks checked at the end.
    messages.push_back(message::InstallState{state_with_tracks(3)});
    messages.push_back(message::Play{{1, 2}});
    messages.push_back(message::InstallState{state_with_tracks(4)});
    messages.push_back(message::InstallState{state_with_tracks(2)});
    message::MixUpdate update;
    update.master_devices = {{{devices::KernelValue::of_number(0.5), 1}}};
    update.tracks.push_back(
        {{}, {{{devices::KernelValue::of_number(2.0), 1}}}, {{1, 0.25f}}, 2, 0.5f, 0.1f, true});
    messages.push_back(std::move(update));
    auto contents = std::make_unique<ContentsList>();
    contents->push_back({{{0.0, 1.0, 6000, 1.0f}}, {}, 1});
    messages.push_back(message::ReplaceContents{std::move(contents)});
    // The same id 3 is put twice and then removed.
    messages.push_back(message::PutAudio{std::make_shared<const devices::SampleData>(), 3});
    messages.push_back(message::PutAudio{std::make_shared<const devices::SampleData>(), 3});
    messages.push_back(message::RemoveAudio{3});
    messages.push_back(message::Audition{1, 0.5, 6000, 1.0f});
    messages.push_back(message::NoteOn{1, 6000, 1.0f});
    messages.push_back(message::PitchBend{1, 2.0f});
    messages.push_back(message::Stop{});
    messages.push_back(message::Locate{{4, 1}});
    messages.push_back(message::PlayAndRecord{{4, 1}, {2, 1}});
    messages.push_back(message::SelectMeterSource{{1, 2, 0}});
    messages.push_back(message::ArmTrack{true, 1});
    // The array is sized before the scope, and the Disposals moved into it are destroyed only
    // after the check, when returned goes out of scope.
    std::vector<Disposal> returned(messages.size());
    std::vector<float> left(512), right(512);

    AllocationScope scope;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        returned[i] = apply_message(engine, std::move(messages[i]));
        ASSERT_TRUE(process_block(engine, left, right).has_value());
    }
    EXPECT_EQ(scope.count(), no_allocations);
    EXPECT_EQ(engine.tracks.size(), 2u);
    // Installing into a fresh engine gives back the Disposal variant's alternative 1.
    EXPECT_EQ(returned[0].index(), 1u);
}

TEST(AudioThreadAllocations, BuiltStatesRenderAndReadMetersWithoutAllocating) {
    using testing::test_effect;
    // The plan builds three tracks with a parent, a send, a sidechain, an effect with latency 64,
    // metered effects, a master chain and a pan automation.
    plan::PlaybackPlan plan;
    plan.tracks.push_back(testing::track_plan(1, testing::sine_instrument(440.0, 0.3f, 48000),
                                              {test_effect({.meter = 1.0f})}));
    plan.tracks[0].parent = 3;
    plan.tracks[0].sends = {{2, 0.5f}};
    plan.tracks.push_back(testing::track_plan(2, std::nullopt, {test_effect({.latency = 64})}));
    plan.tracks[1].sidechains = {{0, 1}};
    plan.tracks.push_back(testing::track_plan(3, testing::level_instrument(0.1f)));
    plan.master_chain = {test_effect({.meter = 2.0f}), test_effect()};
    plan.automation.push_back({plan::automation_target::TrackPan{1},
                               0,
                               {{rational::exact(0, 1), -1.0}, {rational::exact(8, 1), 1.0}},
                               std::nullopt});
    Engine engine(48000, 512);
    (void)apply_message(engine, message::InstallState{routing::build_engine_state(plan, 48000, 512)});
    std::vector<EngineMessage> messages;
    messages.push_back(message::Play{{0, 1}});
    messages.push_back(message::SelectMeterSource{{1, 1, 0}});
    messages.push_back(message::InstallState{routing::build_engine_state(plan, 48000, 512)});
    messages.push_back(message::SelectMeterSource{{2, 1, 0}});
    std::vector<Disposal> returned(messages.size());
    std::vector<float> left(512), right(512);

    AllocationScope scope;
    int snapshots = 0;
    for (int block = 0; block < 200; ++block) {
        // A message is applied at blocks 0, 50, 100 and 150, chosen by block / 50, including a
        // second install of a freshly built state.
        if (block % 50 == 0)
            returned[block / 50] = apply_message(engine, std::move(messages[block / 50]));
        const std::size_t n = block % 2 == 0 ? 512 : 300;
        ASSERT_TRUE(
            process_block(engine, std::span(left).first(n), std::span(right).first(n)).has_value());
        // read_meters gives a snapshot only on some blocks; more than 50 of the 200 must give one,
        // and no read may allocate.
        if (read_meters(engine) != nullptr) ++snapshots;
    }
    EXPECT_EQ(scope.count(), no_allocations);
    EXPECT_GT(snapshots, 50);
    // The three planned tracks give three track peaks, and six load entries result for this plan.
    EXPECT_EQ(engine.snapshot.track_peaks.size(), 3u);
    EXPECT_EQ(engine.snapshot.loads.size(), 6u);
}

}  // namespace
}  // namespace morvalet::engine
