/*
 * Tests mix_inputs, which sums the inputs of one routing step into a left and a right output.
 * OneStep builds a Routing by hand with a single step and numbered buffers: buffer b holds (b + 1)
 * * (i + 1) on the left and the negation of that on the right, so any expected sum can be written
 * as scaled(factor). Each test adds RoutingInput entries and then calls mix, which runs mix_inputs
 * on outputs prefilled with 99, so any sample left unwritten shows up. The last test takes its
 * Routing from order_tracks instead, to check that delay compensation lines up a group's children.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "graph/routing.hpp"

namespace morvalet::routing {
namespace {

// Frames per mixed block, and the default length of every buffer, scratch vector and output here.
constexpr std::size_t block = 32;

// A routing of one step whose inputs read buffers filled with 1, 2, 3, ...
// times the buffer's number plus one, so each input's part of a sum shows.
struct OneStep {
    Routing routing;

    explicit OneStep(std::size_t buffers, std::size_t length = block) {
        routing.steps.resize(1);
        for (std::size_t b = 0; b < buffers; ++b) {
            StereoBuffer buffer{std::vector<float>(length), std::vector<float>(length)};
            for (std::size_t i = 0; i < length; ++i) {
                // For example, buffer 1 at frame 4 holds 2 * 5 = 10. Buffers 0 and 2 at that frame
                // give 5 + 15 = 20, which is scaled(4).
                buffer.left[i] = static_cast<float>((b + 1) * (i + 1));
                buffer.right[i] = -buffer.left[i];
            }
            routing.buffers.push_back(std::move(buffer));
        }
        // A delayed input is heard only when these are at least a block long, as
        // DelayedInputIsSkippedWhenTheScratchIsTooShort shows.
        routing.scratch_left.assign(length, 0.0f);
        routing.scratch_right.assign(length, 0.0f);
    }

    RoutingInput& add(std::uint32_t buffer, std::uint16_t port, float level = 0.0f) {
        RoutingInput input;
        input.buffer = buffer;
        input.port = port;
        // Port-0 inputs are summed without their gain, so inputs added with the default level of 0
        // still count at full strength in the tests below.
        input.send = port == 1;
        // The ramp starts at level and glides over 441 frames once it is given a new target.
        input.gain = dsp::Ramp(level, 441);
        // The reference points into the step's input vector and may not survive a later add, so
        // tests adjust the returned input before adding another one.
        return routing.steps[0].inputs.emplace_back(std::move(input));
    }

    // Outputs start as noise, so silence must be written.
    std::pair<std::vector<float>, std::vector<float>> mix(std::size_t step = 0,
                                                          std::size_t frames = block,
                                                          std::size_t right_frames = block) {
        // Left and right may differ in length, and mix_inputs writes each channel only up to its
        // own size.
        std::vector<float> left(frames, 99.0f);
        std::vector<float> right(right_frames, 99.0f);
        mix_inputs(routing, step, left, right);
        return {left, right};
    }
};

// Expected channel of buffer factor - 1: sign * factor * (i + 1). For example, scaled(4) is the
// sum of buffers 0 and 2.
std::vector<float> scaled(std::size_t factor, float sign = 1.0f, std::size_t length = block) {
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i) out[i] = sign * static_cast<float>(factor * (i + 1));
    return out;
}

TEST(MixInputs, NothingToReadGivesSilence) {
    OneStep nothing(1);
    // With no inputs at all, the step still overwrites the 99s with zeros.
    EXPECT_EQ(nothing.mix().first, std::vector<float>(block, 0.0f));
    nothing.add(0, 0);
    // A one-step routing has no step 1, so the input just added is never read and both outputs
    // come back silent, including the longer right one.
    const auto past_end = nothing.mix(1, block, block + 3);
    EXPECT_EQ(past_end.first, std::vector<float>(block, 0.0f));
    EXPECT_EQ(past_end.second, std::vector<float>(block + 3, 0.0f));
}

TEST(MixInputs, SumsPortZeroAndSkipsSidechainsAndBadBuffers) {
    OneStep step(3);
    // Only buffers 0 and 2 are summed, and factors 1 + 3 give scaled(4).
    step.add(0, 0);
    step.add(2, 0);
    step.add(1, 2);  // a sidechain: read by devices, not summed
    step.add(7, 0);  // no such buffer
    // Buffer 1's right channel is now one frame short, so its input below is skipped on both
    // channels. Otherwise it would add 2 to the factor.
    step.routing.buffers[1].right.resize(block - 1);
    step.add(1, 0);  // shorter than the block
    const auto [left, right] = step.mix();
    EXPECT_EQ(left, scaled(4));
    EXPECT_EQ(right, scaled(4, -1.0f));
}

TEST(MixInputs, ShortRightOutputIsFilledOnlyAsFarAsItGoes) {
    OneStep step(1);
    step.add(0, 0);
    step.add(0, 1, 1.0f);
    // The port-0 input and the send at level 1 both read buffer 0, so left doubles. The 5-frame
    // right output gets just its 5 frames.
    const auto [left, right] = step.mix(0, block, 5);
    EXPECT_EQ(left, scaled(2));
    EXPECT_EQ(right, scaled(2, -1.0f, 5));
}

TEST(MixInputs, SendRampMovesOneStepPerFrame) {
    OneStep step(1);
    RoutingInput& send = step.add(0, 1, 0.0f);
    send.gain.set_target(1.0f);
    // set_target starts a 441-frame glide from 0 toward 1.
    ASSERT_EQ(send.gain.remaining(), 441u);
    const float per_frame = send.gain.step();
    const auto [left, right] = step.mix();
    // Each mixed frame moves the ramp by one step: 441 - 32 = 409 frames remain.
    EXPECT_EQ(send.gain.remaining(), 409u);
    float gain = 0.0f;
    // The ramp moves before each frame is scaled, so frame 0 already uses one step, and frame 31
    // uses 32 steps and ends at 32/441.
    for (std::size_t i = 0; i < block; ++i) {
        gain += per_frame;
        EXPECT_FLOAT_EQ(left[i], static_cast<float>(i + 1) * gain) << i;
        EXPECT_FLOAT_EQ(right[i], -static_cast<float>(i + 1) * gain) << i;
    }
    EXPECT_FLOAT_EQ(send.gain.current(), 32.0f / 441.0f);
}

TEST(MixInputs, SendRampOnItsLastFrameLandsExactlyOnTheTarget) {
    OneStep step(1);
    RoutingInput& send = step.add(0, 1, 0.3f);
    // A one-frame ramp: its single remaining step must land on 0.7 exactly, not on a rounded sum
    // of increments, so exact equality is checked.
    send.gain = dsp::Ramp(0.3f, 1);
    send.gain.set_target(0.7f);
    ASSERT_EQ(send.gain.remaining(), 1u);
    const auto [left, right] = step.mix();
    // Every frame, the first included, is scaled by exactly 0.7, and after that the ramp is idle.
    for (std::size_t i = 0; i < block; ++i)
        EXPECT_EQ(left[i], static_cast<float>(i + 1) * 0.7f) << i;
    EXPECT_TRUE(send.gain.is_idle());
}

TEST(MixInputs, DelayedInputStartsWithSilenceAndContinuesAcrossBlocks) {
    constexpr std::size_t delay = 40;  // longer than one block
    OneStep step(1);
    RoutingInput& input = step.add(0, 0);
    // A 40-frame delay is longer than the 32-frame block. The whole first block is silent, and the
    // second block starts with 8 silent frames.
    input.delay_lines = DelayPair{dsp::DelayLine(delay), dsp::DelayLine(delay)};
    std::vector<float> heard;
    for (int round = 0; round < 3; ++round) {
        const auto [left, right] = step.mix();
        heard.insert(heard.end(), left.begin(), left.end());
        for (std::size_t i = 0; i < block; ++i) EXPECT_EQ(right[i], -left[i]);
    }
    // The buffer holds 1..32 each block, so the stream is that, repeated, late by `delay`.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // For example, frame 45 of the stream is (45 - 40) % 32 + 1 = 6.
        const float expected = i < delay ? 0.0f : static_cast<float>((i - delay) % block + 1);
        EXPECT_EQ(heard[i], expected) << i;
    }
    // The buffers themselves are only read.
    EXPECT_EQ(step.routing.buffers[0].left, scaled(1));
}

TEST(MixInputs, DelayedInputIsSkippedWhenTheScratchIsTooShort) {
    OneStep step(2);
    step.add(0, 0).delay_lines = DelayPair{dsp::DelayLine(4), dsp::DelayLine(4)};
    step.add(1, 0);
    // Buffer 0's input has a 4-frame delay. With the scratch shorter than the block, that whole
    // input is dropped, leaving buffer 1 alone: scaled(2).
    step.routing.scratch_right.resize(block - 1);
    EXPECT_EQ(step.mix().first, scaled(2));
}

TEST(MixInputs, GroupOfARoutingLinesUpItsChildren) {
    // A group with two children, one 64 frames late: the group hears its
    // quick child 64 frames later than it was written, the slow one at once.
    std::vector<RoutingTrack> tracks(3);
    tracks[0].id = 1;
    tracks[1].id = 2;
    tracks[1].parent = 1;
    tracks[1].strip_latency = 64;
    tracks[2].id = 3;
    tracks[2].parent = 1;
    // Master latency 0, 48 kHz and a largest block of 128. The group's inputs are its own source
    // and both children, and the 64-frame child sets how late the others must arrive.
    Routing routing = order_tracks(tracks, 0, 48'000, 128);
    std::size_t group = 0;
    while (routing.steps[group].identity != NodeRole{NodeRole::Kind::Strip, 1}) ++group;
    for (const RoutingInput& input : routing.steps[group].inputs) {
        auto& buffer = routing.buffers[input.buffer];
        // Strip 2 is the slow child and gets 1. The group's source and Strip 3 get 10 each.
        const float value = input.producer == NodeRole{NodeRole::Kind::Strip, 2} ? 1.0f : 10.0f;
        std::fill(buffer.left.begin(), buffer.left.end(), value);
        std::fill(buffer.right.begin(), buffer.right.end(), value);
    }
    std::vector<float> left(128);
    std::vector<float> right(128);
    // The delay lines are new and hold silence, so for 64 frames only the slow child's 1 is heard,
    // and after that 1 + 10 + 10 = 21.
    mix_inputs(routing, group, left, right);
    // Own source and quick child (10 each) arrive after 64 frames.
    for (std::size_t i = 0; i < 128; ++i) EXPECT_EQ(left[i], i < 64 ? 1.0f : 21.0f) << i;
    EXPECT_EQ(right, left);
}

}  // namespace
}  // namespace morvalet::routing
