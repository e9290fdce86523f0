#include "units/content_hash.hpp"

namespace morvalet::units {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

int lower_hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string content_hash_to_hex(const ContentHash& hash) {
    std::string text;
    text.reserve(64);
    for (const std::uint8_t byte : hash.bytes) {
        text += hex_digits[byte >> 4];
        text += hex_digits[byte & 0x0F];
    }
    return text;
}

std::optional<ContentHash> content_hash_from_hex(std::string_view text) {
    if (text.size() != 64) return std::nullopt;
    ContentHash hash;
    for (std::size_t i = 0; i < 32; ++i) {
        const int high = lower_hex_value(text[2 * i]);
        const int low = lower_hex_value(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        hash.bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return hash;
}

}  // namespace morvalet::units
