/*
 * Tests opening and arming the audio input against a fake device table, where each test sets which
 * channel counts are refused and at what rate inputs open, and tests the real-time callback on its
 * own through InputRig. The fake records every open request, so tests check which channel counts
 * were asked for and in what order. One test runs a feeder and renders output to hear a mono input
 * on the armed track, and another captures from the system's default ALSA device under a paced
 * configuration set up by the test.
 */
#include "playback/audio_input.hpp"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <alsa/asoundlib.h>
#include <stdlib.h>

#include <fstream>
#include <thread>

#include "base/allocation_counter_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "hardware/fake_audio_devices.hpp"
#include "hardware/alsa_configuration_for_tests.hpp"
#include "hardware/paced_playback_for_tests.hpp"
#include "playback/audio_input_callback.hpp"
#include "playback/audio_output.hpp"
#include "playback/plan/fixture_for_tests.hpp"

namespace morvalet::audio {
namespace {

using namespace std::chrono_literals;

// Saves the SSE control and status register and restores it when the scope ends, so any change the
// audio path makes to the thread's floating-point mode does not outlast the test.
class KeepFloatMode {
public:
    KeepFloatMode() : saved_(_mm_getcsr()) {}
    ~KeepFloatMode() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
};

// A feeder handle with no thread behind it; the receiving end of its channel is dropped on return,
// so nothing ever reads what is sent to it.
feeder::FeederHandle idle_feeder() {
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    return feeder::FeederHandle(std::move(sender), feeder::Mailboxes{}, std::thread());
}

// One planar chunk of captured input.
struct Chunk {
    // The views point into the inner vectors of `channels`, so copying a Chunk would leave the
    // copy's views on the original's samples.
    Chunk(std::vector<std::vector<float>> samples) : channels(std::move(samples)) {
        for (const auto& channel : channels) views.emplace_back(channel);
    }
    std::vector<std::vector<float>> channels;
    std::vector<std::span<const float>> views;
    std::span<const std::span<const float>> span() const { return views; }
};

std::vector<std::uint16_t> asked_channels(const hardware::FakeAudioDevices& devices) {
    std::vector<std::uint16_t> asked;
    for (const auto& request : devices.input_requests) asked.push_back(request.channels);
    return asked;
}

// Each case refuses some channel counts and lists the card with its own count; `asked` is the
// order of requests expected.
TEST(OpenInput, FallsBackFromTwoChannelsToOneAndToTheDevicesOwn) {
    struct Case {
        const char* name;
        std::set<std::uint16_t> refused;
        std::uint16_t listed_channels;
        InputSetting setting;
        std::vector<std::uint16_t> asked;
        std::variant<std::uint16_t, std::string> outcome;  // ring channels, or the text
    };
    const std::vector<Case> cases{
        {"stereo", {}, 2, std::nullopt, {2}, std::uint16_t{2}},
        {"mono only", {2}, 1, std::nullopt, {2, 1}, std::uint16_t{1}},
        {"four only", {1, 2}, 4, std::nullopt, {2, 1, 4}, std::uint16_t{2}},
        {"four only, by name", {1, 2}, 4, "card", {2, 1, 4}, std::uint16_t{2}},
        {"nothing fits", {1, 2, 4}, 4, std::nullopt, {2, 1, 4},
         "the input could not open: no 4-channel floating-point format"},
        {"vanished", {}, 2, "old card", {2}, "the input could not open: the device old card is no longer connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto devices = std::make_shared<hardware::FakeAudioDevices>();
        // The first device is not the default and has 8 channels, so a request for 8 would show
        // that the wrong device matched.
        devices->devices = {{{"other", "Other"}, 8, false}, {{"card", "Card"}, c.listed_channels, true}};
        devices->refused_input_channels = c.refused;
        Playback playback(idle_feeder(), devices);
        ASSERT_TRUE(open_output(playback));
        auto opened = open_input(playback, c.setting);
        EXPECT_EQ(asked_channels(*devices), c.asked);
        if (const auto* channels = std::get_if<std::uint16_t>(&c.outcome)) {
            ASSERT_TRUE(opened) << opened.error();
            ASSERT_TRUE(*opened);
            EXPECT_EQ((*opened)->channels, *channels);
            EXPECT_EQ((*opened)->capture->ring().channels(), *channels);
            // The capacity counts samples: frames times channels, 96000 × 2 for a stereo ring.
            EXPECT_EQ((*opened)->capture->ring().capacity(), capture_ring_frames * *channels);
            // The input asks for the rate the fake output opened at.
            EXPECT_EQ(devices->input_requests.back().preferred_sample_rate, 48000u);
            EXPECT_EQ(devices->input_requests.back().device, c.setting);
            EXPECT_TRUE(playback.monitoring_ready);
        } else {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error(), std::get<std::string>(c.outcome));
            // After a failure no input stream is left open.
            EXPECT_EQ(devices->open_input_stream(), nullptr);
        }
    }
}

// No output is opened, so open_input returns an empty optional without asking the devices.
TEST(OpenInput, OpensNothingWithoutAnOutput) {
    auto devices = std::make_shared<hardware::FakeAudioDevices>();
    Playback playback(idle_feeder(), devices);
    auto opened = open_input(playback, std::nullopt);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(*opened);
    EXPECT_TRUE(devices->input_requests.empty());
}

struct Armed {
    Armed() : playback(idle_feeder(), devices) {
        devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
        EXPECT_TRUE(open_output(playback));
    }
    KeepFloatMode float_mode;
    std::shared_ptr<hardware::FakeAudioDevices> devices = std::make_shared<hardware::FakeAudioDevices>();
    Playback playback;
    model::ObjectId track{1, 9};
};

TEST(ArmInput, AnInputAtAnotherRateWarnsOnceAndStillRecords) {
    Armed armed;
    // The fake input opens at 44100, which differs from the output's rate.
    armed.devices->input_rates = {44100};
    const std::vector<std::string> warning{
        "the input runs at another rate than the output and cannot be heard while armed"};
    EXPECT_EQ(arm_input(armed.playback, {true, armed.track}, nullptr, std::nullopt), warning);
    // The second arm finds the input already open and does not warn again.
    EXPECT_TRUE(arm_input(armed.playback, {true, armed.track}, nullptr, std::nullopt).empty());
    ASSERT_TRUE(armed.playback.input);
    AudioInput& input = *armed.playback.input;
    EXPECT_FALSE(armed.playback.monitoring_ready);
    EXPECT_FALSE(input.monitoring->load());
    // The handover ring still has all its room, so no reader was pushed.
    EXPECT_EQ(armed.playback.output->monitor_producer.room(), 4u) << "no reader was handed over";

    input.capturing->store(true);
    Chunk chunk({{0.5f, 0.25f}, {-0.5f, -0.25f}});
    armed.devices->open_input_stream()->capture_chunk(chunk.span());
    std::vector<float> captured;
    EXPECT_EQ(capture::copy_input(*input.capture, captured), 2u);
    // Captured samples come back interleaved, left then right for each frame.
    EXPECT_EQ(captured, (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f}));
}

TEST(ArmInput, DisarmingClosesTheStudiosInputButNotATakes) {
    Armed armed;
    EXPECT_TRUE(arm_input(armed.playback, {true, armed.track}, nullptr, std::nullopt).empty());
    ASSERT_TRUE(armed.playback.input);
    EXPECT_TRUE(armed.playback.input->monitoring->load());

    // A take records from the input.
    AudioInput take = std::move(*armed.playback.input);
    armed.playback.input.reset();
    take.capturing->store(true);
    EXPECT_TRUE(arm_input(armed.playback, {true, armed.track}, &take, std::nullopt).empty());
    EXPECT_EQ(armed.devices->input_requests.size(), 1u) << "the take's input serves";
    EXPECT_TRUE(take.monitoring->load());
    // Disarming with a take's input only turns its monitoring off; capture goes on and its stream
    // stays open.
    EXPECT_TRUE(arm_input(armed.playback, {false, armed.track}, &take, std::nullopt).empty());
    EXPECT_FALSE(take.monitoring->load());
    EXPECT_TRUE(take.capturing->load());
    EXPECT_NE(armed.devices->open_input_stream(), nullptr);

    armed.playback.input = std::move(take);
    // Once the input is the studio's own again, disarming drops it and its stream closes.
    EXPECT_TRUE(arm_input(armed.playback, {false, armed.track}, nullptr, std::nullopt).empty());
    EXPECT_FALSE(armed.playback.input);
    EXPECT_EQ(armed.devices->open_input_stream(), nullptr);
}

TEST(ArmInput, WithoutAnOutputNothingOpensAndTheInputCloses) {
    Armed armed;
    EXPECT_TRUE(arm_input(armed.playback, {true, armed.track}, nullptr, std::nullopt).empty());
    // With the output gone nothing is wanted, so the studio's input closes and no new one is asked
    // for.
    armed.playback.output.reset();
    EXPECT_TRUE(arm_input(armed.playback, {true, armed.track}, nullptr, std::nullopt).empty());
    EXPECT_FALSE(armed.playback.input);
    EXPECT_EQ(armed.devices->input_requests.size(), 1u);
}

TEST(ArmInput, TheArmedTrackHearsTheInputUntilTheInputCloses) {
    KeepFloatMode float_mode;
    auto devices = std::make_shared<hardware::FakeAudioDevices>();
    devices->devices = {{{"default", "Default Audio Device"}, 1, true}};
    // Refusing 2 makes the input fall back to 1 channel on this mono device.
    devices->refused_input_channels = {2};
    auto feeder = feeder::start(nullptr);
    ASSERT_TRUE(feeder);
    Playback playback(std::move(*feeder), devices);
    ASSERT_TRUE(open_output(playback));
    plan::testing::Song song;
    const auto track = song.track();
    playback.feeder.send(feeder::message::Song{std::make_unique<model::ProjectRecord>(song.record)});
    auto& output = *devices->open_output_stream();
    // Renders and polls until the engine reports one track's peak, which shows the song has
    // reached the audio thread.
    base::testing::eventually([&] {
        if (playback.output->snapshot.track_peak_count != 0) return true;
        output.render_chunk(1024);
        poll_output(playback);
        return false;
    });
    ASSERT_EQ(playback.output->snapshot.track_peak_count, 1u);

    EXPECT_TRUE(arm_input(playback, {true, track}, nullptr, std::nullopt).empty());
    ASSERT_TRUE(playback.input);
    EXPECT_EQ(playback.input->channels, 1);
    Chunk mono({std::vector<float>(1024, 0.25f)});
    auto& input = *devices->open_input_stream();
    float left = 0.0f, right = 0.0f;
    // Several chunks are captured and rendered so the monitored signal has passed through the
    // rings before the last sample is read.
    for (int i = 0; i < 8; ++i) {
        input.capture_chunk(mono.span());
        auto heard = output.render_chunk(1024);
        left = heard[0][1023];
        right = heard[1][1023];
    }
    // A mono input on both sides of the track, whose pan is unity at the
    // centre.
    EXPECT_NEAR(left, 0.25f, 0.01f);
    EXPECT_NEAR(right, left, 1e-6f);

    // Closing the input retires its ring: the next call hands the dry
    // reader back for the studio to free.
    playback.input.reset();
    output.render_chunk(1024);
    output.render_chunk(1024);
    EXPECT_EQ(playback.output->monitor_return_consumer.waiting(), 1u);
    poll_output(playback);
    EXPECT_EQ(playback.output->monitor_return_consumer.waiting(), 0u);
}

// Rings of chosen sizes, with the callback wired to recording and monitoring flags that both start
// on.
struct InputRig {
    explicit InputRig(std::uint16_t channels = 2, std::size_t capture_frames = capture_ring_frames,
                      std::size_t monitor_frames = monitor_ring_frames) {
        auto [producer, consumer] = hardware::new_input_buffer(capture_frames, channels);
        auto [writer, reader] = ring::make_ring<StereoFrame>(monitor_frames);
        captured.emplace(std::move(consumer));
        monitor = std::move(reader);
        callback.emplace(InputCallback{std::move(producer), recording, std::move(writer), monitoring});
    }
    std::shared_ptr<std::atomic<bool>> recording = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> monitoring = std::make_shared<std::atomic<bool>>(true);
    std::optional<capture::Consumer> captured;
    MonitorReader monitor;
    std::optional<InputCallback> callback;
};

std::vector<StereoFrame> drain(MonitorReader& monitor) {
    std::vector<StereoFrame> frames;
    while (auto frame = monitor.try_pop()) frames.push_back(*frame);
    return frames;
}

TEST(InputCallback, WritesPairsAsFarAsTheMonitorRingHasRoom) {
    // With a capture ring of 4 frames and a monitor ring of 3, a mono chunk of 5 frames gives 3
    // monitored pairs and 4 captured frames, with 1 counted as lost.
    InputRig rig(1, 4, 3);
    Chunk mono({{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}});
    (*rig.callback)(mono.span());
    const auto heard = drain(rig.monitor);
    ASSERT_EQ(heard.size(), 3u) << "the newest frames find no room";
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].left, mono.channels[0][i]);
        EXPECT_EQ(heard[i].right, mono.channels[0][i]) << "a mono input on both sides";
    }
    std::vector<float> captured;
    EXPECT_EQ(capture::copy_input(*rig.captured, captured), 4u);
    EXPECT_EQ(rig.captured->ring().lost_frames(), 1u);

    // With both flags off, the callback writes to neither ring.
    rig.recording->store(false);
    rig.monitoring->store(false);
    (*rig.callback)(mono.span());
    EXPECT_TRUE(drain(rig.monitor).empty());
    EXPECT_EQ(capture::copy_input(*rig.captured, captured), 0u);
}

TEST(InputCallback, TenThousandCallsNeitherAllocateNorFree) {
    // Four captured channels, of which the monitor takes the first two.
    InputRig rig(4);
    Chunk chunk({std::vector<float>(512, 0.1f), std::vector<float>(512, 0.2f), std::vector<float>(512, 0.3f),
                 std::vector<float>(512, 0.4f)});
    base::testing::AllocationCount counted;
    for (int call = 0; call < 10000; ++call) {
        // The rings fill and stay full most of the time.
        if (call % 1000 == 0) drain(rig.monitor);
        // Only the callback runs inside the scope; draining builds a vector and stays outside it.
        base::testing::AllocationScope scope;
        (*rig.callback)(chunk.span());
        const auto count = scope.count();
        counted.allocations += count.allocations;
        counted.frees += count.frees;
    }
    EXPECT_EQ(counted, base::testing::no_allocations);
    // Ten thousand chunks overflow the capture ring, so lost frames must show.
    EXPECT_GT(rig.captured->ring().lost_frames(), 0u);
    const auto heard = drain(rig.monitor);
    ASSERT_FALSE(heard.empty());
    // With more than two channels, channels 0 and 1 become left and right.
    EXPECT_EQ(heard[0].left, 0.1f);
    EXPECT_EQ(heard[0].right, 0.2f);
}

using hardware::testing::AlsaConfiguration;

TEST(ArmInput, CapturesFromTheSystemsDefaultDevice) {
    // Played at real time; captured from the null device.
    hardware::testing::PacedPlayback device;
    AlsaConfiguration alsa(device.configuration());
    Playback playback(idle_feeder(), hardware::system_audio_devices());
    ASSERT_TRUE(open_output(playback)) << playback.open_error.value_or("");
    EXPECT_TRUE(arm_input(playback, {true, {1, 1}}, nullptr, std::nullopt).empty());
    ASSERT_TRUE(playback.input);
    // The device opens at the output's rate here, so the monitor reader was handed over.
    EXPECT_TRUE(playback.monitoring_ready);
    playback.input->capturing->store(true);
    std::vector<float> captured;
    std::size_t frames = 0;
    base::testing::eventually([&] {
        frames += capture::copy_input(*playback.input->capture, captured);
        return frames >= 1024;
    }, 10ms);
    EXPECT_GE(frames, 1024u);
    EXPECT_TRUE(std::all_of(captured.begin(), captured.end(), [](float s) { return s == 0.0f; }));
}

}  // namespace
}  // namespace morvalet::audio
