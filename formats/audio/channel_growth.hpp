#pragma once
// Room for the samples about to be appended to decoded channels, bounded by
// each channel's share of MAX_SAMPLES; a refused reservation is a TooLong
// error, never a crash.
#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "formats/audio/decode_error.hpp"

namespace morvalet::decode {

// Before `frames` new samples are appended to each of `channels`.
base::Status<DecodeError> make_room(std::vector<std::vector<float>>& channels, std::uint64_t frames);

// Whether `held` samples plus `more` would exceed MAX_SAMPLES (overflow
// counts as exceeding).
bool exceeds_max_samples(std::uint64_t held, std::uint64_t more);

// `frames` × `channels`, or a value above MAX_SAMPLES when the product
// overflows.
std::uint64_t sample_count(std::uint64_t frames, std::uint64_t channels);

std::uint64_t held_samples(const std::vector<std::vector<float>>& channels);

}  // namespace morvalet::decode
