/*
 * Byte and code-point helpers for text. White-space trimming decodes UTF-8 through next_code_point
 * from both ends, while percent decoding and encoding work byte by byte. The terminal escapers
 * hand every code point to append_escaped with a predicate that tells which ones may stay as they
 * are.
 */
#include "base/text.hpp"

#include "base/debug_text.hpp"
#include "base/utf8.hpp"

namespace morvalet::base {

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
        case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
        case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005:
        case 0x2006: case 0x2007: case 0x2008: case 0x2009: case 0x200A:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return false;
    }
}

// Leading white space is decoded forwards. Trailing white space is found by stepping back over
// continuation bytes to a sequence start, so a trailing NBSP (bytes C2 A0) goes as one code point.
std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const auto c = next_code_point(text, next);
        if (!c || !is_white_space(*c)) break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Find the start of the last code point before `end`.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t next = start;
        const auto c = next_code_point(text, next);
        // The decoded sequence must end exactly at `end`. For "a\xA0", stepping back from the
        // stray 0xA0 reaches 'a', which ends at 1 and not 2, so the trim stops and the byte stays.
        if (!c || next != end || !is_white_space(*c)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

namespace text_decoding {

// Gives 0 to 15 for a hexadecimal digit in either case, or -1 for any other byte.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace text_decoding

std::optional<std::string> percent_decoded(std::string_view text, BadEscapes bad) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both digits must lie inside the text. For a final "%4", i + 2 equals the size, so
            // high is -1 and the escape is bad; with keep, '%' and '4' are copied as they stand.
            const int high = i + 2 < text.size() ? text_decoding::hex_digit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? text_decoding::hex_digit(text[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                // The decoded byte is not checked, so the result may hold any byte value, NUL
                // included.
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
            if (bad == BadEscapes::refuse) return std::nullopt;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string percent_encoded_segment(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The high nibble comes first, then the low one: a space (0x20) becomes "%20" and the
            // byte 0xC3 becomes "%C3".
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    }
    return out;
}

namespace {

bool needs_escape_on_terminal(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string terminal_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The predicate is true for code points copied as they are. terminal_lines differs only in
    // also letting U+000A through.
    append_escaped(out, text, [](char32_t c) { return !needs_escape_on_terminal(c); }, false);
    return out;
}

std::string terminal_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, [](char32_t c) { return c == U'\n' || !needs_escape_on_terminal(c); }, false);
    return out;
}

}  // namespace morvalet::base
