#include "base/debug_text.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace morvalet::base {
namespace {

// Both ends are inclusive, so a single code point is a range whose first equals its last.
struct Range {
    char32_t first;
    char32_t last;
};

// Code points that draw nothing of their own or change how their
// neighbours draw: separators other than U+0020, format characters and
// private-use areas. Ascending, so that a binary search finds them.
constexpr Range hidden[] = {
    {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x1680, 0x1680},   {0x180E, 0x180E},
    {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},
    {0xE000, 0xF8FF},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    {0xF0000, 0x10FFFF},
};

// Covers FDD0 through FDEF, and any code point whose low 16 bits are FFFE or FFFF in any plane,
// e.g. 0x1FFFF.
bool is_noncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

bool shows_plainly(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c < 0xA0) return true;
    if (is_noncharacter(c)) return false;
    // upper_bound finds the first range that starts above c, so only the range before it can hold
    // c. For U+200B that is {0x2000, 0x200F}, which holds it, so U+200B gets escaped.
    const auto after = std::upper_bound(std::begin(hidden), std::end(hidden), c,
                                        [](char32_t value, const Range& r) { return value < r.first; });
    return after == std::begin(hidden) || c > std::prev(after)->last;
}

}  // namespace

void append_escaped(std::string& out, std::string_view text, bool (*plain)(char32_t), bool quotes) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> c = next_code_point(text, at);
        if (!c) {
            append_utf8(out, replacement_character);
            continue;
        }
        // This runs before plain because shows_plainly accepts `"` and `\`, both below 0xA0.
        if (quotes && (*c == U'"' || *c == U'\\')) {
            out += '\\';
            out += static_cast<char>(*c);
            continue;
        }
        if (plain(*c)) {
            // Copies the code point's own bytes rather than encoding it again.
            out.append(text.substr(start, at - start));
            continue;
        }
        switch (*c) {
            case U'\0': out += "\\0"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'\t': out += "\\t"; break;
            default: fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", static_cast<std::uint32_t>(*c));
        }
    }
}

void append_debug_quoted(std::string& out, std::string_view text) {
    out += '"';
    append_escaped(out, text, shows_plainly, true);
    out += '"';
}

std::string debug_quoted(std::string_view text) {
    std::string out;
    // Leaves room for text that needs no escapes plus its two quotes.
    out.reserve(text.size() + 2);
    append_debug_quoted(out, text);
    return out;
}

}  // namespace morvalet::base
