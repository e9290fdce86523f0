#pragma once
// One block of stereo output. While playing with automation the block is cut
// at every multiple of 32 frames of the song position, so that automation
// moves in 32-frame steps wherever the block boundaries fall.
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "engine/engine.hpp"

namespace morvalet::engine {

namespace block_error {
struct UnequalLengths {
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    friend bool operator==(const UnequalLengths&, const UnequalLengths&) = default;
};
struct TooLarge {
    std::uint64_t block = 0;
    std::uint64_t largest_block = 0;
    friend bool operator==(const TooLarge&, const TooLarge&) = default;
};
}  // namespace block_error

using BlockError = std::variant<block_error::UnequalLengths, block_error::TooLarge>;

std::string describe(const BlockError& error);

// Renders left.size() frames. Refuses buffers of unequal length and blocks
// above the largest block; then nothing is rendered. Consumes the captured
// input. On the audio thread: never allocates.
base::Status<BlockError> process_block(Engine& engine, std::span<float> left,
                                       std::span<float> right);

// Moves every automation target to its value at `position` (beats). Not
// following curves, only lanes with a default value apply it. `renew`: the
// values are given anew (Kernel::renew_parameter), as where playback starts
// or jumps.
void apply_automation(Engine& engine, bool follow_curves, double position, bool renew = false);

// A lane's value at `position`: linear between its points, held before the
// first and after the last, 0 without points.
double value_at(std::span<const AutomationPoint> points, double position);

// A volume in dB as a linear gain: silent at -60 dB or below and for values
// that are not finite.
float gain_of_db(double db);

}  // namespace morvalet::engine
