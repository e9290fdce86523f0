#include "units/content_hash.hpp"

#include <array>
#include <cstdint>

namespace morvalet::units {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// The value of each lowercase hexadecimal digit, -1 for every other byte.
constexpr auto lower_hex_values = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(
            c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
    return values;
}();

int lower_hex_value(char c) { return lower_hex_values[static_cast<unsigned char>(c)]; }

}  // namespace

std::string content_hash_to_hex(const ContentHash& hash) {
    std::string text(64, '0');
    for (std::size_t i = 0; i < hash.bytes.size(); ++i) {
        text[2 * i] = hex_digits[hash.bytes[i] >> 4];
        text[2 * i + 1] = hex_digits[hash.bytes[i] & 0x0F];
    }
    return text;
}

std::optional<ContentHash> content_hash_from_hex(std::string_view text) {
    if (text.size() != 64) return std::nullopt;
    ContentHash hash;
    // A stray byte makes some value -1, which sets every bit of `wrong`; the
    // loop runs through without a branch and is judged once at the end.
    int wrong = 0;
    for (std::size_t i = 0; i < 32; ++i) {
        const int high = lower_hex_value(text[2 * i]);
        const int low = lower_hex_value(text[2 * i + 1]);
        wrong |= high | low;
        hash.bytes[i] = static_cast<std::uint8_t>(static_cast<unsigned>(high) << 4 | static_cast<unsigned>(low));
    }
    if (wrong < 0) return std::nullopt;
    return hash;
}

}  // namespace morvalet::units
