/*
 * Implements strict base64 in both directions over the standard alphabet and turns a YYYY-MM-DD
 * text into a count of days from 1970-01-01. Decoding takes four characters at a time, packs their
 * 6-bit values into a 24-bit word and emits one to three bytes, depending on the padding. Encoding
 * does the reverse in groups of three bytes. Day parsing splits on exactly two hyphens, reads each
 * part at a fixed width, checks the day against the month's length with leap years, then converts
 * with an era-based formula.
 */
#include "announcements/encoding.hpp"

namespace morvalet::announcements {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A character's index in the alphabet is its 6-bit value. The result is -1 for '=', white space or
// any other character outside the alphabet.
int sextet(char c) {
    const auto at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// A decimal integer as the usual integer syntax reads it: an optional "+",
// then at least one digit.
std::optional<int> day_part(std::string_view text, std::size_t width) {
    // The width includes any "+", so "+1" is read as 1 in a two-character field, while "+12" is
    // too long.
    if (text.size() != width) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // At most four digits reach this point, so the value stays at or below 9999.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gregorian rule: 1900 is not a leap year and 2000 is.
bool is_leap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to the civil date (the usual era-based conversion).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so February's leap day falls at the end of a year. `era` is a floor
    // division by 400 even for negative years, 146097 is the number of days in 400 years, and
    // 719468 moves the origin from 0000-03-01 to 1970-01-01. Worked number: 1970-01-01 gives
    // y=1969, era=4, yoe=369, doy=306, doe=135080, and 584388+135080-719468=0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // The output reserve is exact when there is no padding and at most two bytes too large
    // otherwise.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t group = 0; group < text.size(); group += 4) {
        const bool last = group + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[group + i];
            if (c == '=') {
                // Only the last one or two characters of the last group.
                if (!last || i < 2) return std::nullopt;
                ++padding;
                values[i] = 0;
                continue;
            }
            // A real character after "=" is refused, for example "AA=A".
            if (padding > 0) return std::nullopt;
            values[i] = sextet(c);
            if (values[i] < 0) return std::nullopt;
        }
        const std::uint32_t bits = (static_cast<std::uint32_t>(values[0]) << 18) |
                                   (static_cast<std::uint32_t>(values[1]) << 12) |
                                   (static_cast<std::uint32_t>(values[2]) << 6) | static_cast<std::uint32_t>(values[3]);
        // Only the bits that no output byte uses must be zero. With "==", that is the low 4 bits
        // of the second character: "AA==" decodes to one zero byte, but "AB==" is refused. With
        // "=", it is the low 2 bits of the third character.
        if (padding == 2 && (bits & 0xFFFF) != 0) return std::nullopt;
        if (padding == 1 && (bits & 0xFF) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Each started group of three bytes gives four characters, and an empty input gives an empty
    // string.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // With one or two bytes left, the missing sextets are written as "==" or "=". For example,
        // the single byte 0xFF gives indices 63 and 48, so "/w==".
        const std::size_t left = bytes.size() - i;
        std::uint32_t bits = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) bits |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) bits |= bytes[i + 2];
        out += alphabet[(bits >> 18) & 63];
        out += alphabet[(bits >> 12) & 63];
        out += left > 1 ? alphabet[(bits >> 6) & 63] : '=';
        out += left > 2 ? alphabet[bits & 63] : '=';
    }
    return out;
}

// A leading minus counts as a hyphen and leaves the year part empty, so no year before 0 can be
// written.
std::optional<std::int64_t> day_number(std::string_view text) {
    const auto first = text.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = text.find('-', first + 1);
    if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto year = day_part(text.substr(0, first), 4);
    const auto month = day_part(text.substr(first + 1, second - first - 1), 2);
    const auto day = day_part(text.substr(second + 1), 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February gains its 29th day only in leap years, so "2023-02-29" is refused and "2024-02-29"
    // is accepted.
    const int length = lengths[*month - 1] + (*month == 2 && is_leap(*year) ? 1 : 0);
    if (*day > length) return std::nullopt;
    return days_from_civil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

}  // namespace morvalet::announcements
