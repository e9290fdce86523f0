#include "formats/text/latin1.hpp"

namespace morvalet::import {

std::string decode_latin1(std::span<const std::uint8_t> bytes) {
    std::string text;
    if (bytes.empty()) return text;
    // One byte per input byte is the common case; only bytes at 0x80 or
    // above take a second one and may make the text grow.
    text.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        if (b < 0x80) {
            text.push_back(static_cast<char>(b));
        } else {
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

}  // namespace morvalet::import
