/*
 * Derives the engine's 64-bit keys. Track keys come from splitmix64 mixing of the id's two parts.
 * A plain recording's key is its hash's first 8 bytes. A prepared variant's key comes from the
 * BLAKE3 digest of its text form. Both audio keys have the top bit cleared.
 */
#include "playback/plan/keys.hpp"

#include <fmt/format.h>

#include <cmath>
#include <span>

#include "platform/blake3/blake3.hpp"

namespace morvalet::plan {

std::uint64_t mix(std::uint64_t x) {
    std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t track_key(model::ObjectId track) { return mix(track.sequence ^ mix(track.replica)); }

float volume_gain(float decibels) {
    // The negated test also sends NaN to silence, not only -60 dB and below.
    if (!(decibels > -60.0f)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

std::string prepared_key_text(const PreparedKey& key) {
    const auto mode = static_cast<std::size_t>(key.mode);
    const std::string_view mode_name =
        mode < stretch_mode_names.size() ? stretch_mode_names[mode] : "Tonal";
    return fmt::format("{}:{}:{}:{}:{}", units::content_hash_to_hex(key.recording), key.ratio,
                       static_cast<int>(key.transposition), mode_name,
                       key.reversed ? "true" : "false");
}

namespace {
std::uint64_t key_of_bytes(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    // Reads the first 8 bytes little-endian, so the span must hold at least 8.
    for (std::size_t i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    // Clearing bit 63 keeps audio keys within 63 bits.
    return value & ~(std::uint64_t{1} << 63);
}
}  // namespace

std::uint64_t recording_source(const ContentHash& recording) {
    return key_of_bytes(recording.bytes);
}

std::uint64_t prepared_source(const PreparedKey& key) {
    // Keys that differ in any field give different texts, so their digests, and the keys drawn
    // from them, differ too, save for a collision in the first 8 bytes.
    const blake3::Digest digest = blake3::hash(std::string_view(prepared_key_text(key)));
    return key_of_bytes(digest);
}

}  // namespace morvalet::plan
