#pragma once
// The 64-bit keys by which the engine knows tracks and audio data, and the
// linear gain of a stored volume.
#include <cstdint>
#include <string>

#include "model/object_id.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::plan {

// The splitmix64 output function.
std::uint64_t mix(std::uint64_t x);

// mix(sequence XOR mix(replica)); the studio computes the same key when it
// addresses a running engine.
std::uint64_t track_key(model::ObjectId track);

// Gain of a track volume or send level in dB: 0 at -60 dB or below.
float volume_gain(float decibels);

// hash:ratio:transposition:mode:reversed.
std::string prepared_key_text(const PreparedKey& key);

// The key of the plain recording: its hash's first 8 bytes, little-endian,
// top bit cleared.
std::uint64_t recording_source(const ContentHash& recording);
// The key of a prepared variant, from the BLAKE3 digest of its text form.
std::uint64_t prepared_source(const PreparedKey& key);

}  // namespace morvalet::plan
