/*
 * Builds the one-line failure texts of the JSON reader. `describe` appends a position when there
 * is one. `name_list` and the `*_text` helpers fill fixed message shapes. The `found_*` helpers
 * name a value seen in the text for those messages: floats in plain decimal, strings quoted with
 * escapes.
 */
#include "platform/json/error.hpp"

#include <fmt/format.h>

#include "platform/json/float_text.hpp"

namespace morvalet::platform::json {

std::string describe(const ReadError& error) {
    // A failure with no position, such as a rule failure of a record reader, is shown as its text
    // alone.
    if (!error.position) return error.text;
    return fmt::format("{} at line {} column {}", error.text, error.position->line, error.position->column);
}

// Examples: {} gives "nothing", {a} gives "`a`", {a, b} gives "`a` or `b`", and {a, b, c} gives
// "one of `a`, `b`, `c`". The two callers below handle the empty list themselves before calling
// this.
std::string name_list(std::span<const std::string_view> names) {
    switch (names.size()) {
        case 0: return "nothing";
        case 1: return fmt::format("`{}`", names[0]);
        case 2: return fmt::format("`{}` or `{}`", names[0], names[1]);
        default: break;
    }
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += fmt::format("`{}`", names[i]);
    }
    return out;
}

std::string invalid_type_text(std::string_view found, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found, expected);
}

std::string invalid_value_text(std::string_view found, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", found, expected);
}

std::string invalid_length_text(std::size_t count, std::string_view length_text) {
    return fmt::format("invalid length {}, expected {}", count, length_text);
}

std::string missing_field_text(std::string_view name) { return fmt::format("missing field `{}`", name); }

std::string duplicate_field_text(std::string_view name) { return fmt::format("duplicate field `{}`", name); }

std::string unknown_field_text(std::string_view name, std::span<const std::string_view> names) {
    // An empty list changes the whole sentence instead of ending it with "expected nothing".
    if (names.empty()) return fmt::format("unknown field `{}`, there are no fields", name);
    return fmt::format("unknown field `{}`, expected {}", name, name_list(names));
}

std::string unknown_variant_text(std::string_view name, std::span<const std::string_view> names) {
    if (names.empty()) return fmt::format("unknown variant `{}`, there are no variants", name);
    return fmt::format("unknown variant `{}`, expected {}", name, name_list(names));
}

// Only a count of 1 is singular: 0 gives "... with 0 elements".
std::string length_text(std::string_view expected, std::size_t count) {
    if (count == 1) return fmt::format("{} with 1 element", expected);
    return fmt::format("{} with {} elements", expected, count);
}

std::string found_boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

std::string found_integer(std::string_view digits) { return fmt::format("integer `{}`", digits); }

// Plain decimal, so 1e300 appears with all its digits. NaN and infinities appear as "NaN", "inf"
// and "-inf".
std::string found_float(double value) {
    std::string out = "floating point `";
    append_plain_decimal(out, value);
    out.push_back('`');
    return out;
}

// Quotes and backslashes escaped, control characters written as escapes, so
// that the failure stays on one line; other text as it is.
std::string found_string(std::string_view text) {
    std::string out = "string \"";
    // Each byte is taken as unsigned, so bytes of 0x80 and above are not negative and fall through
    // unchanged; multi-byte UTF-8 stays readable.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", c);
                else
                    out.push_back(ch);
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace morvalet::platform::json
