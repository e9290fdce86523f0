#pragma once
// The name of stored content: a 32-byte digest, shared by the song and the
// content store. Nothing here computes digests.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::units {

struct ContentHash {
    std::array<std::uint8_t, 32> bytes{};
    friend bool operator==(const ContentHash&, const ContentHash&) = default;
    friend auto operator<=>(const ContentHash&, const ContentHash&) = default;
};

// 64 lowercase hexadecimal digits, high nibble first.
std::string content_hash_to_hex(const ContentHash& hash);

// Exactly 64 characters 0-9 or a-f; anything else gives no value.
std::optional<ContentHash> content_hash_from_hex(std::string_view text);

}  // namespace morvalet::units
