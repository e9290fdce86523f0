#pragma once
// Room for the samples about to be appended to decoded channels, bounded by
// each channel's share of MAX_SAMPLES; a refused reservation is a TooLong
// error, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "formats/audio/decode_error.hpp"
#include "formats/audio/decoded_audio.hpp"

namespace morvalet::decode {

// Before `frames` new samples are appended to each of `channels`.
base::Status<DecodeError> make_room(std::vector<std::vector<float>>& channels, std::uint64_t frames);

// Whether `held` samples plus `more` would exceed `limit` (overflow counts
// as exceeding).
bool exceeds_max_samples(std::uint64_t held, std::uint64_t more, std::uint64_t limit = MAX_SAMPLES);

// Compressed audio rarely holds more than a few hundred samples per byte, but
// silence can be written in almost nothing: without a bound of its own a
// small file claiming hours of silence would cost minutes and gigabytes.
inline constexpr std::uint64_t samples_without_input = std::uint64_t{1} << 24;
inline constexpr std::uint64_t samples_per_input_byte = 1024;

// The most samples `input_bytes` of a file may decode to: samples_without_input
// plus samples_per_input_byte for each byte, never above MAX_SAMPLES.
std::uint64_t sample_limit(std::size_t input_bytes);

// `frames` × `channels`, or a value above MAX_SAMPLES when the product
// overflows.
std::uint64_t sample_count(std::uint64_t frames, std::uint64_t channels);

std::uint64_t held_samples(const std::vector<std::vector<float>>& channels);

}  // namespace morvalet::decode
