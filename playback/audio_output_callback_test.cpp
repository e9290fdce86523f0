#include "playback/audio_output_callback.hpp"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"
#include "engine/engine_for_tests.hpp"
#include "hardware/channel_chunks.hpp"

namespace morvalet::audio {
namespace audio_output_callback_test {

using namespace std::chrono_literals;

// The callback sets flush-to-zero on the thread that calls it; the test
// thread gets its own mode back afterwards.
class KeepFloatMode {
public:
    KeepFloatMode() : saved_(_mm_getcsr()) {}
    ~KeepFloatMode() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
};

// A clock that moves on by `step` at each reading.
Clock::time_point test_now = Clock::time_point{} + 1000h;
Clock::duration test_step{};
Clock::time_point test_clock() {
    const Clock::time_point now = test_now;
    test_now += test_step;
    return now;
}

struct Capacities {
    std::size_t messages = 256;
    std::size_t disposals = 512;
};

// A callback with the test holding the other end of each of its rings.
struct Rig {
    explicit Rig(Capacities capacities = {}, std::uint32_t rate = 48000, ClockReader clock = &Clock::now) {
        CallbackEnds ends;
        std::tie(feeder, ends.feeder_messages) = ring::make_ring<engine::EngineMessage>(capacities.messages);
        std::tie(studio, ends.studio_messages) = ring::make_ring<engine::EngineMessage>(capacities.messages);
        std::tie(ends.disposals, disposals) = ring::make_ring<engine::Disposal>(capacities.disposals);
        std::tie(ends.meter_snapshots, meters) = ring::make_ring<MeterSnapshot>(16);
        std::tie(arrivals, ends.monitor_arrivals) = ring::make_ring<MonitorReader>(4);
        std::tie(ends.monitor_returns, returns) = ring::make_ring<MonitorReader>(4);
        callback = std::make_unique<OutputCallback>(rate, std::move(ends), figures, clock);
        chunks.emplace(2);
    }

    // One call with a device of `channel_count` channels.
    std::span<const std::span<float>> call(std::size_t frames, std::uint16_t channel_count = 2) {
        if (!chunks || chunks->channels() != channel_count) chunks.emplace(channel_count);
        auto channels = chunks->writable(frames);
        for (const auto& channel : channels) std::fill(channel.begin(), channel.end(), 0.0f);
        (*callback)(channels, frames);
        return channels;
    }

    // A new monitor ring holding `frames` frames (left i, right -i), handed
    // to the callback; gives its writer.
    MonitorWriter hand_over_monitor(std::size_t frames) {
        auto [writer, reader] = ring::make_ring<StereoFrame>(monitor_ring_frames);
        for (std::size_t i = 0; i < frames; ++i)
            EXPECT_TRUE(writer.try_push({static_cast<float>(i), -static_cast<float>(i)}));
        EXPECT_TRUE(arrivals.try_push(std::move(reader)));
        return std::move(writer);
    }

    KeepFloatMode float_mode;
    ring::Producer<engine::EngineMessage> feeder;
    ring::Producer<engine::EngineMessage> studio;
    ring::Consumer<engine::Disposal> disposals;
    ring::Consumer<MeterSnapshot> meters;
    ring::Producer<MonitorReader> arrivals;
    ring::Consumer<MonitorReader> returns;
    std::shared_ptr<SharedFigures> figures = std::make_shared<SharedFigures>();
    std::unique_ptr<OutputCallback> callback;
    std::optional<hardware::ChannelChunks> chunks;
};

// Installs one track (the engine's tracks hold kernels, so no list of
// them can be copied out of braces).
void install_track(engine::Engine& engine, engine::EngineTrack track) {
    std::vector<engine::EngineTrack> tracks;
    tracks.push_back(std::move(track));
    engine::testing::install_tracks(engine, std::move(tracks));
}

engine::SharedAudio some_audio() { return std::make_shared<const devices::SampleData>(); }

TEST(OutputCallback, TakesTheBlockAndAtMostItsSlackOfWaitingInput) {
    struct Case {
        std::size_t waiting, frames, read, left_behind;
    };
    for (const Case& c : {Case{5000, 512, 512, 1024}, Case{300, 512, 300, 0}, Case{1536, 512, 512, 1024}}) {
        SCOPED_TRACE(c.waiting);
        Rig rig;
        auto writer = rig.hand_over_monitor(c.waiting);
        rig.call(c.frames);
        ASSERT_TRUE(rig.callback->monitor);
        EXPECT_EQ(rig.callback->monitor->waiting(), c.left_behind);
        // The oldest frames were dropped: the first one read is the first
        // of the newest block plus slack.
        const float first = static_cast<float>(c.waiting - std::min(c.waiting, c.frames + input_slack));
        for (std::size_t i = 0; i < c.frames; ++i) {
            const float expected = i < c.read ? first + static_cast<float>(i) : 0.0f;
            ASSERT_EQ(rig.callback->input_left[i], expected) << i;
            ASSERT_EQ(rig.callback->input_right[i], -expected) << i;
        }
    }
}

TEST(OutputCallback, TheArmedTrackHearsCleanedInput) {
    Rig rig;
    install_track(rig.callback->engine, engine::testing::make_track(7));
    ASSERT_TRUE(rig.studio.try_push(engine::message::ArmTrack{true, 7}));
    auto [writer, reader] = ring::make_ring<StereoFrame>(monitor_ring_frames);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(writer.try_push({i == 5 ? std::numeric_limits<float>::quiet_NaN() : 0.25f, 0.5f}));
    ASSERT_TRUE(rig.arrivals.try_push(std::move(reader)));
    auto out = rig.call(64);
    EXPECT_EQ(rig.callback->engine.capture_left[5], 0.0f) << "no sample that is not a number reaches the engine";
    // The track ramps from its gain at rest, so the end of the block shows it.
    EXPECT_NEAR(out[0][63], 0.25f, 1e-3);
    EXPECT_NEAR(out[1][63], 0.5f, 1e-3);
    EXPECT_EQ(out[0][5], 0.0f);
}

TEST(OutputCallback, ReplacesAndRetiresMonitorReadersOnlyWhenItCanHandThemBack) {
    Rig rig;
    std::vector<MonitorWriter> writers;
    for (int i = 0; i < 6; ++i) {
        writers.push_back(rig.hand_over_monitor(0));
        rig.call(64);
    }
    // The first five arrived and four were handed back; the sixth waits
    // because there was no room to return the fifth.
    EXPECT_EQ(rig.returns.waiting(), 4u);
    EXPECT_EQ(rig.arrivals.room(), 3u);
    ASSERT_TRUE(rig.callback->monitor);

    // The reader in use runs dry with its writer gone: it stays in use
    // while it cannot be returned.
    writers[4] = MonitorWriter();
    rig.call(64);
    EXPECT_TRUE(rig.callback->monitor);
    EXPECT_EQ(rig.returns.waiting(), 4u);

    while (rig.returns.try_pop()) {
    }
    rig.call(64);  // the sixth replaces the fifth
    EXPECT_EQ(rig.returns.waiting(), 1u);
    writers[5] = MonitorWriter();
    rig.call(64);  // and, dry and abandoned, is retired
    EXPECT_FALSE(rig.callback->monitor);
    EXPECT_EQ(rig.returns.waiting(), 2u);
}

TEST(OutputCallback, WritesLeftAndRightAndLeavesFurtherChannelsSilent) {
    for (std::uint16_t count : {1, 2, 4}) {
        SCOPED_TRACE(count);
        Rig rig;
        auto instrument = std::make_unique<engine::testing::RecordingInstrument>();
        instrument->level = 0.5f;
        install_track(rig.callback->engine, engine::testing::make_track(1, std::move(instrument), {}, 1.0f, -1.0f));
        auto out = rig.call(256, count);
        ASSERT_EQ(out.size(), count);
        EXPECT_GT(out[0][255], 0.4f);
        if (count >= 2) {
            EXPECT_EQ(out[1][255], 0.0f) << "panned hard left";
        }
        for (std::size_t c = 2; c < count; ++c)
            EXPECT_TRUE(std::all_of(out[c].begin(), out[c].end(), [](float s) { return s == 0.0f; }));
    }
}

TEST(OutputCallback, KeepsEveryReplacedObjectUntilItCanBeHandedBackInOrder) {
    Rig rig({.messages = 8, .disposals = 1});
    std::vector<engine::SharedAudio> a, b;
    for (int i = 0; i < 4; ++i) {
        a.push_back(some_audio());
        b.push_back(some_audio());
        ASSERT_TRUE(rig.feeder.try_push(engine::message::PutAudio{a.back(), 1}));
    }
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(rig.studio.try_push(engine::message::PutAudio{b[i], 2}));

    // The feeder's second message fills the ring, its third takes the
    // pending slot and its fourth waits. The studio's messages still apply:
    // the second one's object finds both full and takes the second slot, so
    // the third waits in its ring.
    rig.call(64);
    EXPECT_EQ(rig.feeder.room(), 7u);
    EXPECT_EQ(rig.studio.room(), 7u);
    EXPECT_TRUE(rig.callback->pending_disposal);
    EXPECT_TRUE(rig.callback->pending_studio_disposal);

    std::vector<const devices::SampleData*> returned;
    for (int call = 0; call < 8; ++call) {
        while (auto disposal = rig.disposals.try_pop())
            returned.push_back(std::get<engine::disposal::Audio>(*disposal).audio.get());
        rig.call(64);
    }
    EXPECT_EQ(returned, (std::vector<const devices::SampleData*>{a[0].get(), a[1].get(), a[2].get(), b[0].get(),
                                                                 b[1].get()}));
    EXPECT_FALSE(rig.callback->pending_disposal);
    EXPECT_FALSE(rig.callback->pending_studio_disposal);
    EXPECT_EQ(rig.callback->engine.shared_audio.find(1), a[3].get());
    EXPECT_EQ(rig.callback->engine.shared_audio.find(2), b[2].get());
}

TEST(OutputCallback, TenThousandCallsWithFullRingsNeitherAllocateNorFree) {
    Rig rig;
    install_track(rig.callback->engine, engine::testing::make_track(3));
    ASSERT_TRUE(rig.studio.try_push(engine::message::ArmTrack{true, 3}));
    std::size_t sent = 0, returned = 0;
    base::testing::AllocationCount counted;
    std::vector<MonitorWriter> writers;
    for (int call = 0; call < 10000; ++call) {
        // The feeder and the studio replace a recording at every call; the
        // disposals are collected only now and then, so the return ring,
        // both pending slots and the message rings fill up. Meter snapshots
        // are never collected, and monitor readers keep arriving.
        if (rig.feeder.try_push(engine::message::PutAudio{some_audio(), 1})) ++sent;
        if (rig.studio.try_push(engine::message::PutAudio{some_audio(), 2})) ++sent;
        if (call % 700 == 0) {
            writers.push_back(rig.hand_over_monitor(3000));
            if (writers.size() > 3) writers.erase(writers.begin());
        }
        if (call % 2000 == 1999) {
            while (rig.disposals.try_pop()) ++returned;
            while (rig.returns.try_pop()) {
            }
        }
        const std::size_t frames = call % 1000 == 0 ? hardware::chunk_frames : 1 + static_cast<std::size_t>(call * 37) % 256;
        base::testing::AllocationScope scope;
        rig.call(frames);
        const auto count = scope.count();
        counted.allocations += count.allocations;
        counted.frees += count.frees;
        if (count != base::testing::no_allocations) ADD_FAILURE() << "call " << call << ": " << count;
    }
    EXPECT_EQ(counted, base::testing::no_allocations);
    for (int call = 0; call < 100; ++call) {
        while (rig.disposals.try_pop()) ++returned;
        rig.call(64);
    }
    EXPECT_EQ(returned + 2, sent) << "everything replaced came back but the two recordings held";
    EXPECT_EQ(rig.meters.waiting(), 16u);
}

TEST(OutputCallback, HoldsASlowBlockVisibleAndLetsItFall) {
    test_step = 10ms;
    Rig rig({}, 48000, &test_clock);
    rig.call(256);
    EXPECT_NEAR(rig.figures->dsp_load.load(), 0.010 / (256.0 / 48000.0), 1e-3);
    EXPECT_NEAR(rig.figures->dsp_load.load(), 1.875f, 0.01f);
    test_step = 0ns;
    std::size_t frames = 0;
    while (rig.figures->dsp_load.load() >= 0.1f && frames < 48000) {
        rig.call(256);
        frames += 256;
    }
    EXPECT_LE(frames, static_cast<std::size_t>(0.16 * 48000)) << "about 0.15 s of audio";
    EXPECT_GT(frames, static_cast<std::size_t>(0.10 * 48000));
}

TEST(OutputCallback, SnapshotsCarryTheBlockStartAndTruncatedLists) {
    test_step = 1ms;
    Rig rig({}, 48000, &test_clock);
    std::vector<engine::EngineTrack> tracks;
    for (std::uint64_t id = 1; id <= 130; ++id) tracks.push_back(engine::testing::make_track(id));
    engine::testing::install_tracks(rig.callback->engine, std::move(tracks));
    rig.callback->engine.snapshot.track_peaks.resize(130);
    for (std::uint64_t id = 1; id <= 130; ++id) rig.callback->engine.snapshot.track_peaks[id - 1].track = id;
    const Clock::time_point before = test_now;
    rig.call(1000);
    auto snapshot = rig.meters.try_pop();
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->instant);
    EXPECT_EQ(time_point_of(*snapshot->instant), before);
    EXPECT_EQ(snapshot->block_frames, 1000u);
    EXPECT_EQ(snapshot->track_peak_count, most_track_peaks);
    EXPECT_EQ(snapshot->track_peaks.back().track, 128u);
    test_step = 0ns;
}

}  // namespace
}  // namespace morvalet::audio
