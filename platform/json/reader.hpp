#pragma once
// The strict pull reader over the bytes of one stored JSON value.
//
// A reader walks the text once, front to back. Callers ask for the value
// they expect next (`read_u32`, `begin_object`, ...); each call skips white
// space (space, tab, line feed, carriage return), reads exactly one value or
// one structural step, and returns the value or the first failure. After a
// failure the reader is spent: the caller gives up the whole stored object.
//
// Nesting is limited: a reader starts with 128 levels, entering an array or
// an object takes one and leaving it gives it back, and entering one with a
// single level left fails with "recursion limit exceeded". At most 127 arrays
// and objects nest, also inside values that are only skipped.
//
// Integers are read exactly over their width, never through a double; floats
// are converted with correct rounding. Strings must be well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/error.hpp"

namespace morvalet::platform::json {

// What the next value is, judged by its first byte.
enum class Kind { end_of_input, null, boolean, number, string, array, object, other };

inline constexpr int nesting_levels = 128;

class Reader {
public:
    explicit Reader(std::string_view bytes);

    // Skips white space and names the kind of the next value without reading it.
    Kind peek();

    // Scalars. The expected text of each is given in brackets; a value of
    // another kind fails with "invalid type: {found}, expected {text}", a
    // whole number outside the width with "invalid value: ...".
    Result<bool> read_bool();            // "a boolean"
    Result<std::uint8_t> read_u8();      // "u8"
    Result<std::uint32_t> read_u32();    // "u32"
    Result<std::uint64_t> read_u64();    // "u64"
    Result<std::uint64_t> read_usize();  // "usize" (counts)
    Result<std::int8_t> read_i8();       // "i8"
    Result<std::int32_t> read_i32();     // "i32"
    Result<std::int64_t> read_i64();     // "i64"
    // Any number, whole numbers included. A magnitude beyond the 32-bit
    // range becomes an infinity; beyond the 64-bit range the text itself
    // fails with "number out of range".
    Result<float> read_f32();   // "f32"
    Result<double> read_f64();  // "f64"
    Result<std::string> read_string();  // "a string", escapes decoded
    // The same, without a copy: valid until the next call on this reader.
    Result<std::string_view> read_string_view();

    // Reads a null if one comes next and says whether it did; leaves any
    // other value unread.
    Result<bool> skip_null();

    // Reads one value of any kind for well-formedness and drops it.
    Status skip_value();

    // Arrays. `begin_array` fails with "invalid type: {found}, expected
    // {expected}" unless an array comes next. `next_element` reads the
    // separator before each element and says whether one follows; false means
    // the closing bracket was read and the level given back.
    Status begin_array(std::string_view expected);
    Result<bool> next_element();
    // After the last element a fixed-length array expects: the closing
    // bracket; a comma then the bracket fails with "trailing comma", any
    // further element with "trailing characters".
    Status end_array();

    // Objects. `next_key` reads the separator, the key (unescaped) and the
    // colon, and gives the key, valid until the next call on this reader; no
    // value means the closing brace was read and the level given back.
    Status begin_object(std::string_view expected);
    Result<std::optional<std::string_view>> next_key();
    // Closes an object whose members the caller counted itself (the one-key
    // form of a variant): anything but the closing brace is "expected value".
    Status end_object();

    // After the stored value: only white space may follow ("trailing characters").
    Status end();

    // A failure with `text` at the point reading has reached.
    ReadError error(std::string_view text) const;
    std::unexpected<ReadError> fail(std::string_view text) const {
        return std::unexpected(error(text));
    }
    // The same, placed on the next byte (the start of the value at fault).
    std::unexpected<ReadError> fail_on_next(std::string_view text);
    // Reads the next value to name it and fails with "invalid type: {found},
    // expected {expected}" (or with the text's own failure when it is malformed).
    std::unexpected<ReadError> invalid_type(std::string_view expected);

    // Bytes read so far.
    std::size_t offset() const { return at_; }

private:
    struct Number {
        std::string_view text;
        bool whole;     // no fraction and no exponent
        bool negative;
    };

    void skip_white_space();
    ReadError error_at(std::string_view text, std::size_t end) const;
    ReadError error_at_next(std::string_view text) const;  // on the byte about to be read
    Status enter();
    void leave() { ++depth_; }
    Status read_ident(std::string_view rest);
    Result<Number> scan_number();
    Result<double> number_to_f64(const Number& number);
    Result<std::string> found_of_number(const Number& number);
    template <class T>
    Result<T> read_whole(std::string_view expected);
    Result<std::string_view> scan_string();  // after the opening quote
    Status scan_escape(std::string& out);
    Result<char32_t> scan_hex4();
    Status skip_value_here();

    std::string_view bytes_;
    std::size_t at_ = 0;
    int depth_ = nesting_levels;  // levels left
    std::string scratch_;
    // Whether the next array element or object member is the first.
    bool first_ = false;
};

// Reads one whole stored value with `read` and checks that nothing follows it.
template <class F>
auto read_document(std::string_view bytes, F&& read) -> decltype(read(std::declval<Reader&>())) {
    Reader reader(bytes);
    auto result = read(reader);
    if (!result) return result;
    if (auto done = reader.end(); !done) return std::unexpected(std::move(done).error());
    return result;
}

}  // namespace morvalet::platform::json
