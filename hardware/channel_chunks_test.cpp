/*
 * Tests how render_interleaved splits the buffer into chunks, interleaves channels and zeroes
 * incomplete frames and non-finite samples, and that it stays silent without channels. Also tests
 * that capture_interleaved splits into whole-frame chunks, and that neither function allocates.
 */
#include "hardware/channel_chunks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"

namespace morvalet::hardware {
namespace {

// Records the frame count of each call without allocating, and writes a
// sample that names its channel and frame: channel + frame / 65536.
struct ChunkLog {
    // A fixed array, so recording inside the callback does not allocate. Calls past the 16th are
    // counted but not recorded.
    std::array<std::size_t, 16> frames{};
    std::size_t calls = 0;
    // Frames delivered by earlier calls, so the frame number written into each sample continues
    // across chunks.
    std::size_t frames_before = 0;

    RenderCallback render() {
        // The callback captures this, so the ChunkLog must outlive it.
        return [this](std::span<const std::span<float>> channels, std::size_t count) {
            for (const auto& buffer : channels) {
                EXPECT_EQ(buffer.size(), count);
                for (float s : buffer) EXPECT_EQ(s, 0.0f) << "buffers are zeroed before each call";
            }
            for (std::size_t c = 0; c < channels.size(); ++c)
                for (std::size_t f = 0; f < count; ++f)
                    channels[c][f] = static_cast<float>(c) + static_cast<float>(frames_before + f) / 65536.0f;
            if (calls < frames.size()) frames[calls] = count;
            ++calls;
            frames_before += count;
        };
    }
};

TEST(RenderInterleaved, FillsTheDeviceBufferInChunksOfAtMost2048Frames) {
    ChannelChunks chunks(2);
    ChunkLog log;
    // Built before the allocation scope, so any allocation made by the std::function is not
    // counted.
    const RenderCallback render = log.render();
    std::vector<float> device(20000, 9.0f);
    {
        base::testing::AllocationScope allocations;
        render_interleaved(device, chunks, render);
        EXPECT_EQ(allocations.count(), base::testing::no_allocations);
    }
    // 20000 samples over 2 channels are 10000 frames: four chunks of 2048, then 10000 − 8192 =
    // 1808.
    ASSERT_EQ(log.calls, 5u);
    EXPECT_EQ((std::array<std::size_t, 5>{log.frames[0], log.frames[1], log.frames[2], log.frames[3], log.frames[4]}),
              (std::array<std::size_t, 5>{2048, 2048, 2048, 2048, 1808}));
    for (std::size_t f = 0; f < 10000; ++f) {
        ASSERT_EQ(device[2 * f], static_cast<float>(f) / 65536.0f) << f;
        ASSERT_EQ(device[2 * f + 1], 1.0f + static_cast<float>(f) / 65536.0f) << f;
    }
}

TEST(RenderInterleaved, ZeroesAnIncompleteFrameAndSamplesThatAreNotFinite) {
    ChannelChunks chunks(2);
    std::vector<float> device(4097, 9.0f);
    std::size_t calls = 0;
    render_interleaved(device, chunks, [&](std::span<const std::span<float>> channels, std::size_t frames) {
        ++calls;
        // 4097 samples hold 2048 whole frames, which is one chunk.
        EXPECT_EQ(frames, 2048u);
        for (const auto& buffer : channels) std::fill(buffer.begin(), buffer.end(), 0.5f);
        channels[0][3] = std::numeric_limits<float>::quiet_NaN();
        channels[1][4] = std::numeric_limits<float>::infinity();
        channels[1][5] = -std::numeric_limits<float>::infinity();
    });
    EXPECT_EQ(calls, 1u);
    // The odd trailing sample belongs to the incomplete frame.
    EXPECT_EQ(device[4096], 0.0f);
    // The interleaved index is 2 × frame + channel: 6 is frame 3 left (the NaN), and 9 and 11 are
    // frames 4 and 5 right (the infinities).
    EXPECT_EQ(device[6], 0.0f);
    EXPECT_EQ(device[9], 0.0f);
    EXPECT_EQ(device[11], 0.0f);
    EXPECT_EQ(device[0], 0.5f);
    EXPECT_EQ(device[4095], 0.5f);
}

TEST(RenderInterleaved, WithoutChannelsTheBufferIsSilent) {
    ChannelChunks chunks(0);
    std::vector<float> device(7, 1.0f);
    bool called = false;
    render_interleaved(device, chunks, [&](auto, std::size_t) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(device, std::vector<float>(7, 0.0f));
}

TEST(CaptureInterleaved, SplitsWholeFramesIntoChannelChunks) {
    ChannelChunks chunks(3);
    // 5000 whole frames and one incomplete one.
    std::vector<float> device(3 * 5000 + 2);
    for (std::size_t i = 0; i < device.size(); ++i) device[i] = static_cast<float>(i);
    std::vector<std::size_t> sizes;
    // Reserved for the three calls, so push_back does not allocate inside the scope.
    sizes.reserve(8);
    std::size_t frame = 0;
    bool in_order = true;
    const CaptureCallback capture = [&](std::span<const std::span<const float>> channels) {
        ASSERT_EQ(channels.size(), 3u);
        sizes.push_back(channels[0].size());
        for (std::size_t f = 0; f < channels[0].size(); ++f, ++frame)
            for (std::size_t c = 0; c < 3; ++c)
                in_order = in_order && channels[c][f] == static_cast<float>(frame * 3 + c);
    };
    {
        base::testing::AllocationScope allocations;
        capture_interleaved(device, chunks, capture);
        EXPECT_EQ(allocations.count(), base::testing::no_allocations);
    }
    // 5000 whole frames give 2048, 2048 and 5000 − 4096 = 904. The trailing two samples are left
    // out.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2048, 2048, 904}));
    EXPECT_TRUE(in_order);
}

}  // namespace
}  // namespace morvalet::hardware
