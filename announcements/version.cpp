/*
 * Turns a version's text into its three numbers and back. parse_version takes the text one dot at
 * a time and hands each piece to version_part, which checks its digits and range.
 */
#include "announcements/version.hpp"

#include <fmt/format.h>

namespace morvalet::announcements {

namespace {

std::optional<std::uint32_t> version_part(std::string_view part) {
    // Only "0" itself may start with a zero: "01" and an empty piece are refused.
    if (part.empty() || (part.size() > 1 && part[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The value is built in 64 bits and checked after each digit, so "4294967296" is refused
        // at its last digit without overflowing.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    std::uint32_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto dot = text.find('.');
        if ((i < 2) != (dot != std::string_view::npos)) return std::nullopt;
        const auto part = version_part(text.substr(0, dot));
        if (!part) return std::nullopt;
        parts[i] = *part;
        text = i < 2 ? text.substr(dot + 1) : std::string_view{};
    }
    return Version{parts[0], parts[1], parts[2]};
}

std::string version_text(const Version& version) {
    return fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
}

}  // namespace morvalet::announcements
