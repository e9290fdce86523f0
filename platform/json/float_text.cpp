/*
 * Turns a double into decimal text. The shortest round-trip digits from `std::to_chars` in
 * scientific form are split into sign, digits and exponent, then laid out plainly or with an
 * exponent. `append_float_text` takes plain notation when the exponent lies in [-6, 12] for width
 * 32 or [-5, 15] for width 64. `append_plain_decimal` always uses plain notation and names NaN and
 * infinities. Zero is handled before the digits are taken, so a negative zero keeps its sign.
 */
#include "platform/json/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "base/panic.hpp"

namespace morvalet::platform::json {
namespace {

// Example: 1234.5 gives digits "12345" and exponent 3; 100 gives digits "1" and exponent 2.
struct Digits {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros
    int exponent = 0;    // value = d.ddd × 10^exponent
};

// std::to_chars without a precision gives the shortest text that reads back
// to the same value of the argument's type.
template <class T>
Digits shortest_digits(T value) {
    // Scientific text of a float or double is far shorter than 64 bytes; overflowing the buffer is
    // treated as impossible and panics.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc{}) base::panic("float digits did not fit their buffer");
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    Digits out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') out.digits.push_back(c);
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    const auto exponent_text = text.substr(e + 1);
    int exponent = 0;
    // `from_chars` does not accept a leading '+', so it is skipped; a '-' is parsed as part of the
    // number.
    std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                    exponent_text.data() + exponent_text.size(), exponent);
    out.exponent = exponent;
    return out;
}

// Worked examples. 1234.5 has whole = 4 < 5 digits, giving "1234" "." "5". 100 has whole = 3 ≥ 1
// digit, giving "1" then "00" then ".0". 0.00123 has exponent -3, giving "0." then two zeros then
// "123".
void append_plain(std::string& out, const Digits& d) {
    if (d.negative) out.push_back('-');
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        if (count <= whole) {
            out += d.digits;
            out.append(static_cast<std::size_t>(whole - count), '0');
            out += ".0";
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(whole));
            out.push_back('.');
            out.append(d.digits, static_cast<std::size_t>(whole));
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    }
}

// Digits "15" with exponent 20 give "1.5e20", or "1.5e+20" with `signed_exponent`. One digit drops
// the point, giving "1e20". A negative exponent always carries '-'.
void append_scientific(std::string& out, const Digits& d, FloatLayout layout) {
    if (d.negative) out.push_back('-');
    out.push_back(d.digits.front());
    if (d.digits.size() > 1) {
        out.push_back('.');
        out.append(d.digits, 1);
    }
    out.push_back('e');
    if (d.exponent < 0)
        out.push_back('-');
    else if (layout == FloatLayout::signed_exponent)
        out.push_back('+');
    out += std::to_string(std::abs(d.exponent));
}

}  // namespace

void append_float_text(std::string& out, double value, int width, FloatLayout layout) {
    // -0.0 compares equal to 0, so both zeros land here, and `signbit` tells them apart.
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    // At width 32 the value is first narrowed to float, so the digits are the float's own shortest
    // form: 0.1 gives "0.1" rather than the longer digits of that float as a double.
    const Digits d = width == 32 ? shortest_digits(static_cast<float>(value)) : shortest_digits(value);
    const int lowest = width == 32 ? -6 : -5;
    const int highest = width == 32 ? 12 : 15;
    if (d.exponent >= lowest && d.exponent <= highest)
        append_plain(out, d);
    else
        append_scientific(out, d, layout);
}

void append_plain_decimal(std::string& out, double value) {
    // NaN and infinities have no digits to lay out and get their own names first.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    append_plain(out, shortest_digits(value));
}

}  // namespace morvalet::platform::json
