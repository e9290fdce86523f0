#pragma once
// The one JSON writer. It streams straight into a growable text, member by
// member, without building a tree; writing into memory cannot fail.
//
// Compact output (stored records, whose bytes are hashed) has no white space
// at all; the pretty form (home-folder files) puts each member and element
// on its own line, indented two spaces per level, with ": " after keys.
//
// Strings escape the quotation mark, the backslash, \b \t \n \f \r, and every
// other character below U+0020 as \u00XX (lowercase hex); everything else,
// the solidus and non-ASCII text included, is written unchanged. Integers are
// plain decimal. A finite float is written with the fewest significant digits
// that read back to the same value of its width; from 0.00001 up to below
// 1e16 (64-bit) or from 0.000001 up to below 1e13 (32-bit) in plain notation
// with at least one digit after the point (120.0, 0.00001), otherwise as a
// digit, the other digits after a point, "e" and the exponent (1.5e-7); a
// value that is not finite is null.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::platform::json {

// How a float's exponent is written: the song records and the history use a
// sign on every exponent (1e+16, 1e-7), other files of the program a sign on
// negative exponents only (1e16, 1e-7).
enum class FloatLayout { signed_exponent, bare_exponent };

enum class Style { compact, pretty };

// Appenders: each appends one JSON value to `out`.
void append_string(std::string& out, std::string_view text);
void append_signed(std::string& out, std::int64_t value);
void append_unsigned(std::string& out, std::uint64_t value);
void append_f64(std::string& out, double value, FloatLayout layout = FloatLayout::signed_exponent);
void append_f32(std::string& out, float value, FloatLayout layout = FloatLayout::signed_exponent);

// Writes nested objects and arrays, putting in the commas (and in the pretty
// form the line breaks and indents) itself. Keys are written in the order
// they are given. Misuse (a value in an object without its key, an unmatched
// end) is a programming error and stops the program.
class Writer {
public:
    explicit Writer(std::string& out, Style style = Style::compact,
                    FloatLayout layout = FloatLayout::signed_exponent);

    Writer& begin_object();
    Writer& end_object();
    Writer& begin_array();
    Writer& end_array();
    // The next member's key; its value follows with one of the calls below.
    Writer& key(std::string_view key);

    Writer& write_null();
    Writer& write_bool(bool value);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Writer& write_integer(T value) {
        value_start();
        if constexpr (std::signed_integral<T>)
            append_signed(out_, value);
        else
            append_unsigned(out_, value);
        return *this;
    }
    Writer& write_f64(double value);
    Writer& write_f32(float value);
    Writer& write_string(std::string_view text);
    // A value already written as compact JSON by another writer.
    Writer& write_raw(std::string_view json);

    std::string& out() { return out_; }

private:
    struct Level {
        bool object;
        bool empty = true;
        bool key_given = false;
    };
    void value_start();
    void line_break();

    std::string& out_;
    Style style_;
    FloatLayout layout_;
    std::vector<Level> levels_;
};

}  // namespace morvalet::platform::json
