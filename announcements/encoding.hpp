#pragma once
// Strict base64 and calendar days, as the signature files and the
// announcement files write them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::announcements {

// Standard alphabet with "=" padding. Refuses the empty text, a length that
// is not a multiple of 4, any other character (white space too), padding
// anywhere but at the end, and pad bits that are not zero.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);
std::string encode_base64(std::span<const std::uint8_t> bytes);

// Days since 1970-01-01 of a day written YYYY-MM-DD (proleptic Gregorian):
// a four-character year and two-character month and day, each an integer
// that may carry a leading "+"; none when it is not a calendar day.
std::optional<std::int64_t> day_number(std::string_view text);

}  // namespace morvalet::announcements
