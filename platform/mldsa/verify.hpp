#pragma once
// ML-DSA-65 verification with a context string. Every input is taken as
// outside bytes: a key, signature or context of the wrong length, or a
// signature whose encoding is not the one valid form, verifies as false.
#include <cstddef>
#include <cstdint>
#include <span>

namespace morvalet::mldsa {

inline constexpr std::size_t public_key_bytes = 1952;
inline constexpr std::size_t signature_bytes = 3309;
inline constexpr std::size_t max_context_bytes = 255;

// True when `signature` is a valid ML-DSA-65 signature by `public_key` of
// `message` under `context`.
bool verify(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
            std::span<const std::uint8_t> context, std::span<const std::uint8_t> signature);

}  // namespace morvalet::mldsa
