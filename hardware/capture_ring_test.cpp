/*
 * Tests how the capture ring drops and counts frames that do not fit, maps channels, wraps around,
 * keeps a one-frame minimum, keeps order between two threads and treats moved-from ends. The
 * allocation scopes check that pushing, and copying into a reserved vector, never allocate.
 */
#include "hardware/capture_ring.hpp"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <type_traits>

#include "base/allocation_counter_for_tests.hpp"

namespace morvalet::hardware {
namespace {

using Channels = std::vector<std::span<const float>>;

TEST(CaptureRing, DropsAndCountsTheFramesThatDoNotFit) {
    auto [producer, consumer] = new_input_buffer(256, 1);
    std::vector<float> samples(300);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i);
    const Channels channels{samples};
    {
        base::testing::AllocationScope allocations;
        capture::push_input_chunk(producer, channels);
        EXPECT_EQ(allocations.count(), base::testing::no_allocations);
    }
    // 300 frames are offered to a 256-frame mono ring: 256 fit and 300 − 256 = 44 are counted as
    // lost.
    EXPECT_EQ(producer.ring().lost_frames(), 44u);

    std::vector<float> out;
    out.reserve(producer.ring().capacity());
    {
        base::testing::AllocationScope allocations;
        EXPECT_EQ(capture::copy_input(consumer, out), 256u);
        EXPECT_EQ(allocations.count(), base::testing::no_allocations);
    }
    EXPECT_EQ(out, std::vector<float>(samples.begin(), samples.begin() + 256)) << "the newest frames are dropped";
    // The copy emptied the ring, so this push again stores 256 and loses 44, bringing the total to
    // 88.
    capture::push_input_chunk(producer, channels);
    EXPECT_EQ(producer.ring().lost_frames(), 88u) << "the counter only grows";
}

TEST(CaptureRing, WritesInTheRingsChannelCountAndWraps) {
    // Capacity is 4 × 2 = 8 samples, with positions in [0, 16). Each push writes 6 samples,
    // starting at positions 0, 6 and 12. The second push wraps the storage (indices 6 and 7, then
    // 0 to 3), and the third wraps the position itself: 12 + 6 = 18 becomes 2.
    auto [producer, consumer] = new_input_buffer(4, 2);
    std::vector<float> out;
    const std::array<float, 3> left{1, 2, 3};
    const std::array<float, 3> right{-1, -2, -3};
    const std::array<float, 3> extra{7, 7, 7};
    capture::push_input_chunk(producer, Channels{left, right, extra});  // a third channel is dropped
    EXPECT_EQ(capture::copy_input(consumer, out), 3u);
    EXPECT_EQ(out, (std::vector<float>{1, -1, 2, -2, 3, -3}));

    // Mono into stereo, wrapping past the end of the storage: the missing
    // channel is silent.
    out.clear();
    capture::push_input_chunk(producer, Channels{left});
    EXPECT_EQ(capture::copy_input(consumer, out), 3u);
    EXPECT_EQ(out, (std::vector<float>{1, 0, 2, 0, 3, 0}));

    // A shorter channel is padded with 0.
    out.clear();
    const std::array<float, 1> short_right{5};
    capture::push_input_chunk(producer, Channels{left, short_right});
    // Here available is (2 + 16 − 12) % 16 = 6 samples: 4 are read from index 4 to the end, then 2
    // from index 0.
    EXPECT_EQ(capture::copy_input(consumer, out), 3u);
    EXPECT_EQ(out, (std::vector<float>{1, 5, 2, 0, 3, 0}));
    EXPECT_EQ(capture::copy_input(consumer, out), 0u);
    EXPECT_EQ(producer.ring().lost_frames(), 0u);
}

TEST(CaptureRing, EmptySizesStillHoldOneFrame) {
    // Both sizes are raised to 1, so the ring holds one mono sample. The two-sample span is one
    // channel of two frames, so one frame fits and one is lost.
    auto [producer, consumer] = new_input_buffer(0, 0);
    EXPECT_EQ(producer.ring().capacity(), 1u);
    const std::array<float, 2> one{4, 5};
    capture::push_input_chunk(producer, Channels{one});
    EXPECT_EQ(producer.ring().lost_frames(), 1u);
    std::vector<float> out;
    EXPECT_EQ(capture::copy_input(consumer, out), 1u);
    EXPECT_EQ(out, std::vector<float>{4});
}

// One thread pushes a counting sequence in odd-sized chunks while another
// copies; what arrives is the sequence without the frames counted as lost.
TEST(CaptureRing, CarriesFramesInOrderBetweenThreads) {
    // The ring has 194 samples of storage, and chunks of 1 + next % 37 frames keep the write
    // position from lining up with the storage's end.
    auto [producer, consumer] = new_input_buffer(97, 2);
    constexpr std::size_t total = 200000;
    std::thread writer([&producer] {
        std::array<float, 37> left{}, right{};
        std::size_t next = 0;
        while (next < total) {
            const std::size_t n = std::min<std::size_t>(1 + next % 37, total - next);
            for (std::size_t i = 0; i < n; ++i) {
                left[i] = static_cast<float>(next + i);
                right[i] = -static_cast<float>(next + i);
            }
            capture::push_input_chunk(producer, Channels{std::span(left).first(n), std::span(right).first(n)});
            next += n;
            if (next % 1000 < 37) std::this_thread::yield();
        }
    });
    std::vector<float> out;
    std::size_t received = 0;
    // Starting at −1 lets frame 0 pass the strictly increasing check. Every count below 200000 is
    // exact in a float, so the comparisons are exact.
    float previous = -1;
    bool ordered = true;
    // Each pushed frame is either copied, still waiting or counted lost, so once received plus
    // lost reaches the total, nothing is left waiting.
    while (received + producer.ring().lost_frames() < total) {
        out.clear();
        received += capture::copy_input(consumer, out);
        for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
            ordered = ordered && out[i] > previous && out[i + 1] == -out[i];
            previous = out[i];
        }
    }
    writer.join();
    out.clear();
    // A last copy after the join counts anything still waiting, so the final check fails if more
    // than the total arrives.
    received += capture::copy_input(consumer, out);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(received + producer.ring().lost_frames(), total);
}

TEST(CaptureRing, AMovedFromEndMovesNothingAndTheNewOwnerCarriesOn) {
    static_assert(!std::is_copy_constructible_v<capture::Producer>);
    static_assert(!std::is_copy_constructible_v<capture::Consumer>);
    auto [producer, consumer] = new_input_buffer(8, 1);
    capture::Producer moved_producer = std::move(producer);
    capture::Consumer moved_consumer = std::move(consumer);
    EXPECT_FALSE(producer);
    EXPECT_FALSE(consumer);

    const std::array<float, 3> samples{1, 2, 3};
    const Channels channels{samples};
    // push_input_chunk returns at once for an end holding no ring, so nothing is stored or counted
    // lost, as the last check confirms.
    capture::push_input_chunk(producer, channels);  // dropped, not a crash
    std::vector<float> out;
    EXPECT_EQ(capture::copy_input(consumer, out), 0u);
    capture::push_input_chunk(moved_producer, channels);
    EXPECT_EQ(capture::copy_input(moved_consumer, out), 3u);
    EXPECT_EQ(out, std::vector<float>(samples.begin(), samples.end()));
    EXPECT_EQ(moved_producer.ring().lost_frames(), 0u);
}

}  // namespace
}  // namespace morvalet::hardware
