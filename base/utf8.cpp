/*
 * UTF-8 conversions built on one strict decoder, next_code_point, which reads one sequence at an
 * offset and moves the offset past what it consumed. The validating, lossy and UTF-16 converters
 * loop on it to the end, writing U+FFFD or stopping where it reports an ill-formed sequence.
 * append_utf8 is the encoder they share, and the counting helpers look only at which bytes are
 * continuation bytes.
 */
#include "base/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace morvalet::base {

// `at` must be below text.size(). On failure `at` stops on the first byte that cannot belong to
// the sequence, so the caller resumes there. For "\xE0\x80", 0x80 is below 0xA0, so `at` becomes
// 1; the next call rejects 0x80 as a lead byte and moves to 2, giving two failures.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length;
    char32_t value;
    // The narrowed second-byte ranges below shut out overlong forms (after E0 and F0), surrogates
    // (after ED) and values above U+10FFFF (after F4). Lead bytes C0, C1 and F5 to FF fall to the
    // last branch.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++at;
        return std::nullopt;
    }
    std::size_t i = at + 1;
    for (std::size_t k = 1; k < length; ++k, ++i) {
        if (i >= text.size()) {
            at = i;
            return std::nullopt;
        }
        const unsigned char b = byte(i);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            at = i;
            return std::nullopt;
        }
        value = (value << 6) | (b & 0x3F);
    }
    at = i;
    return value;
}

std::size_t valid_utf8_prefix(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of ASCII, most of any stored text, are passed eight bytes at
        // a time.
        while (text.size() - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            // Every byte at 0x80 or above has its top bit set, so a nonzero result means the word
            // holds a non-ASCII byte and decoding goes one sequence at a time.
            if (word & 0x8080808080808080u) break;
            at += 8;
        }
        if (at == text.size()) break;
        std::size_t next = at;
        // The result is the offset of the first ill-formed sequence, so text.substr(0, result) is
        // well-formed.
        if (!next_code_point(text, next)) return at;
        at = next;
    }
    return at;
}

// The number of bytes follows the size of c. U+00E9 is below 0x800, so it becomes 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string lossy_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        if (next_code_point(text, at)) {
            out.append(text.substr(start, at - start));
        } else {
            append_utf8(out, replacement_character);
        }
    }
    return out;
}

std::string lossy_printable_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Ill-formed bytes and the C0, DEL and C1 controls, tab and line feed included, each
        // become U+FFFD.
        const char32_t c = next_code_point(text, at).value_or(replacement_character);
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        append_utf8(out, control ? replacement_character : c);
    }
    return out;
}

std::string lossy_utf8_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200, that is U+1F600.
            append_utf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[at + 1]) - 0xDC00));
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            append_utf8(out, replacement_character);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

std::u16string utf16_from_lossy_utf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = next_code_point(text, at).value_or(replacement_character);
        if (c >= 0x10000) {
            // The reverse split: U+1F600 less 0x10000 is 0xF600, whose top ten bits give D83D and
            // whose low ten bits give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::size_t code_point_count(std::string_view text) {
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte, so each ill-formed lead or stray byte
    // counts as one.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

std::string_view first_code_points(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Cuts before the start byte of code point number limit + 1, so a limit of 0 gives an
            // empty view.
            if (count == limit) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

}  // namespace morvalet::base
