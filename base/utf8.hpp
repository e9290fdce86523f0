#pragma once
// UTF-8 helpers: validation, code-point iteration and lossy display.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::base {

inline constexpr char32_t replacement_character = U'\uFFFD';

// Decodes the code point starting at `text[at]`. On success returns it and
// advances `at`; on an ill-formed sequence returns no value and advances `at`
// past the maximal ill-formed subpart (at least one byte), so a caller that
// substitutes U+FFFD follows the usual practice.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at);

// The length of the longest prefix of `text` that is well-formed UTF-8.
std::size_t valid_utf8_prefix(std::string_view text);

inline bool is_valid_utf8(std::string_view text) {
    return valid_utf8_prefix(text) == text.size();
}

// Appends the UTF-8 encoding of `code_point` (a scalar value) to `out`.
void append_utf8(std::string& out, char32_t code_point);

// `text` with every ill-formed subpart replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

// `text` as `lossy_utf8` gives it, with every control character (C0, DEL,
// C1) replaced by U+FFFD too: outside text fit for one line of a log.
std::string lossy_printable_utf8(std::string_view text);

// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string lossy_utf8_from_utf16(std::u16string_view text);

// UTF-8 as UTF-16 code units; every ill-formed subpart becomes U+FFFD.
std::u16string utf16_from_lossy_utf8(std::string_view text);

// The number of code points of well-formed `text`.
std::size_t code_point_count(std::string_view text);

// The longest prefix of well-formed `text` with at most `limit` code points.
std::string_view first_code_points(std::string_view text, std::size_t limit);

}  // namespace morvalet::base
