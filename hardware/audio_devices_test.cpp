/*
 * Tests the ALSA layer against the null device, so no sound card is needed. The tests cover
 * listing devices, describing and rejecting devices, and how the default device follows an ALSA
 * configuration. They also cover an output stream that must not allocate on its thread, an input
 * stream feeding a capture ring, and the status bookkeeping. Waits on running streams are bounded
 * by the hang deadline, so a stuck stream fails the test instead of hanging it.
 */
#include "hardware/audio_devices.hpp"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/allocation_counter_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "base/thread_name.hpp"
#include "hardware/alsa_configuration_for_tests.hpp"
#include "hardware/capture_ring.hpp"

namespace morvalet::hardware {
namespace {

using namespace std::chrono_literals;

// ALSA's null device takes every format and rate: it discards what is
// played and captures silence, so it runs without a sound card.
StreamRequest null_request(std::uint16_t channels = 2, std::uint32_t rate = 0,
                           std::optional<std::uint32_t> buffer = std::nullopt) {
    // Fields in StreamRequest order: device, frames per period, rate, channels. A rate of 0 leaves
    // the choice to the layer, which picks 48000 on the null device.
    return {std::string("null"), buffer, rate, channels};
}

// Waits until `done` holds; false when the hang deadline passed first.
template <class Done>
bool eventually(Done done) {
    // Checks `done` every 10 ms.
    return base::testing::eventually(done, 10ms);
}

TEST(ListDevices, StartsWithTheDefaultDevice) {
    auto devices = list_devices();
    ASSERT_TRUE(devices) << describe(devices.error());
    ASSERT_FALSE(devices->empty());
    EXPECT_EQ(devices->front(), (DeviceDescription{"default", "Default Audio Device"}));
    EXPECT_EQ(std::count_if(devices->begin(), devices->end(), [](auto& d) { return d.name == "default"; }), 1);
    auto null = std::find_if(devices->begin(), devices->end(), [](auto& d) { return d.name == "null"; });
    ASSERT_NE(null, devices->end());
    EXPECT_FALSE(null->display_name.empty());
    // Each display name must be a single non-empty line.
    EXPECT_EQ(null->display_name.find('\n'), std::string::npos);
}

TEST(DescribeDevice, ChoosesAConfigurationOfTheNullDevice) {
    for (Direction direction : {Direction::output, Direction::input}) {
        // 300 frames are asked for; the test only checks that some period size was chosen, not
        // that it is 300.
        auto described = describe_device(std::string("null"), null_request(2, 44100, 300), direction);
        ASSERT_TRUE(described) << describe(described.error());
        EXPECT_EQ(described->description.name, "null");
        ASSERT_LT(described->config.supported_index, described->supported.size());
        EXPECT_EQ(described->supported[described->config.supported_index].channels, 2);
        EXPECT_EQ(described->config.sample_rate, 44100u);
        EXPECT_TRUE(described->config.buffer_size.has_value());
    }
    auto usual = describe_device(std::string("null"), null_request(1), Direction::output);
    ASSERT_TRUE(usual) << describe(usual.error());
    EXPECT_EQ(usual->config.sample_rate, 48000u);
}

TEST(DescribeDevice, FailsForADeviceThatIsNotThere) {
    auto missing = describe_device(std::string("no-such-device"), null_request(), Direction::output);
    ASSERT_FALSE(missing);
    EXPECT_EQ(describe(missing.error()), "the device no-such-device is no longer connected");

    auto too_many = describe_device(std::string("null"), null_request(200), Direction::output);
    ASSERT_FALSE(too_many);
    EXPECT_EQ(describe(too_many.error()), "the device cannot run this way: no 200-channel floating-point format");

    // Opening streams goes through the same lookup as describe_device, so an unknown name fails
    // the same way, before any thread starts.
    auto output = open_output({std::string("no-such-device"), std::nullopt, 0, 2}, nullptr, nullptr);
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(), device_gone("no-such-device"));
    auto input = open_input({std::string("no-such-device"), std::nullopt, 0, 2}, nullptr, nullptr);
    ASSERT_FALSE(input);
    EXPECT_EQ(input.error(), device_gone("no-such-device"));
}

using hardware::testing::AlsaConfiguration;

TEST(DescribeDevice, TheDefaultDeviceIsWhatTheSystemNames) {
    {
        // In each block the given configuration defines "default". A null default opens and keeps
        // the fixed Default description. A default naming a hw card the system lacks fails with
        // no_device rather than device_gone.
        AlsaConfiguration alsa("pcm.!default { type null }\n");
        auto described = describe_device(std::nullopt, {std::nullopt, std::nullopt, 0, 2}, Direction::output);
        ASSERT_TRUE(described) << describe(described.error());
        EXPECT_EQ(described->description, (DeviceDescription{"default", "Default Audio Device"}));
    }
    {
        AlsaConfiguration alsa("pcm.!default { type hw card 97 }\n");
        auto described = describe_device(std::nullopt, {std::nullopt, std::nullopt, 0, 2}, Direction::output);
        ASSERT_FALSE(described);
        EXPECT_EQ(describe(described.error()), "no device is connected");
    }
}

TEST(OutputStream, RendersOnItsOwnThreadWithoutAllocating) {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t calls = 0;
    base::testing::AllocationCount allocations;
    std::size_t largest = 0;
    std::string thread_name;
    // The scope is emplaced at the end of each call and read at the start of the next. It
    // therefore measures only what the stream's thread does between calls; the first call counts
    // nothing.
    std::optional<base::testing::AllocationScope> counting;  // armed on the stream's thread only
    auto stream = open_output(
        null_request(2, 0, 5000),
        // Counts what the stream's thread allocates and frees between one
        // call and the next: interleaving, writing to the device (ALSA's own
        // C allocations too, under the sanitizers) and waiting for it.
        [&](std::span<const std::span<float>> channels, std::size_t frames) {
            const base::testing::AllocationCount counted =
                counting ? counting->count() : base::testing::AllocationCount{};
            counting.reset();
            for (const auto& buffer : channels) std::fill(buffer.begin(), buffer.end(), 0.25f);
            {
                std::lock_guard lock(mutex);
                if (calls++ == 0) thread_name = base::this_thread_name();
                allocations.allocations += counted.allocations;
                allocations.frees += counted.frees;
                largest = std::max(largest, frames);
                changed.notify_all();
            }
            counting.emplace();
        },
        [](const StreamError&) {});
    ASSERT_TRUE(stream) << describe(stream.error());
    EXPECT_EQ(stream->config().sample_rate, 48000u);
    EXPECT_EQ(stream->channels(), 2);
    ASSERT_TRUE(stream->config().buffer_size);
    EXPECT_EQ(stream->period_frames(), *stream->config().buffer_size);
    EXPECT_GT(stream->period_frames(), chunk_frames);
    {
        std::unique_lock lock(mutex);
        // Ten calls cover several periods, so the counts include several rounds of writing and
        // waiting.
        ASSERT_TRUE(changed.wait_for(lock, base::testing::hang_deadline(), [&] { return calls >= 10; }));
        EXPECT_EQ(thread_name, "audio output");
        EXPECT_EQ(allocations, base::testing::no_allocations);
        EXPECT_EQ(largest, chunk_frames) << "a period longer than a chunk is rendered a chunk at a time";
    }
    EXPECT_FALSE(stream->status()->device_lost.load());
}

TEST(InputStream, CapturedInputReachesItsRing) {
    // The ring has two channels while the stream captures one, so the test also checks that the
    // ring channel with no device channel stays silent.
    auto [producer, consumer] = new_input_buffer(48000, 2);
    std::atomic<bool> allocated{false};
    std::atomic<std::size_t> chunks{0};
    auto stream = open_input(
        null_request(1, 44100),
        [&, &producer = producer](std::span<const std::span<const float>> channels) {
            base::testing::AllocationScope counting;
            capture::push_input_chunk(producer, channels);
            if (counting.count() != base::testing::no_allocations) allocated = true;
            chunks.fetch_add(1);
        },
        nullptr);
    ASSERT_TRUE(stream) << describe(stream.error());
    EXPECT_EQ(stream->config().sample_rate, 44100u);

    std::vector<float> captured;
    std::size_t frames = 0;
    // Frames are collected across polls until at least 1024 arrive, or the deadline passes.
    ASSERT_TRUE(eventually([&] { return (frames += capture::copy_input(consumer, captured)) >= 1024; }));
    EXPECT_EQ(captured.size(), frames * 2);
    // The null device captures silence; the second ring channel has no
    // device channel and is silent too.
    EXPECT_TRUE(std::all_of(captured.begin(), captured.end(), [](float s) { return s == 0.0f; }));
    EXPECT_FALSE(allocated.load());
    EXPECT_GT(chunks.load(), 0u);
}

TEST(StreamStatus, CountsErrorsAndMarksALostDevice) {
    StreamStatus status;
    // Two recoverable errors are counted. The later lost device is flagged without adding a third.
    record_stream_error(status, {false, -EPIPE});
    record_stream_error(status, {false, -EPIPE});
    EXPECT_EQ(status.error_count.load(), 2u);
    EXPECT_FALSE(status.device_lost.load());
    record_stream_error(status, {true, -ENODEV});
    EXPECT_TRUE(status.device_lost.load());
    EXPECT_EQ(status.error_count.load(), 2u);
}

}  // namespace
}  // namespace morvalet::hardware
