/*
 * A pull reader over a borrowed byte view with one cursor, `at_`. Callers `peek` at the kind of
 * the next value, then call a `read_*` method, or drive arrays and objects with begin, next and
 * end calls. `first_` tells whether a comma is due, and `depth_` counts the nesting still allowed.
 * Numbers are scanned to their text before conversion. Strings come back as views into the input,
 * or into `scratch_` when they held escapes. A value of the wrong kind is consumed so it can be
 * named in the failure, and each failure gets a line and column by counting newlines up to a byte
 * offset.
 */
#include "platform/json/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/utf8.hpp"

namespace morvalet::platform::json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// -1 marks a non-hex byte; `scan_hex4` turns it into a failure.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether a number text that does not fit a double lies below its range
// (it then reads as zero) rather than above it. `text` is well-formed.
bool below_range(std::string_view text) {
    // Used only after `from_chars` reported out of range. The magnitude is the power of ten of the
    // first nonzero digit. "1e-400" has magnitude 0 plus exponent -400, so it lies below the range
    // and reads as zero. "1e400" gives +400, above the range.
    std::size_t i = text.front() == '-' ? 1 : 0;
    long long magnitude = 0;  // decimal exponent of the first significant digit
    bool found = false;
    long long whole_digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        if (text[i] != '0' && !found) found = true;
        if (found) ++whole_digits;
    }
    if (found) {
        magnitude = whole_digits - 1;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        long long zeros = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            if (!found) {
                if (text[i] == '0') {
                    ++zeros;
                } else {
                    found = true;
                    // A fraction such as "0.000123" has three zeros before its first nonzero
                    // digit, giving magnitude -4 (1.23 × 10^-4).
                    magnitude = -zeros - 1;
                }
            }
        }
    }
    if (!found) return true;  // all zeros
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            // The exponent is capped at 1e9, so a very long exponent text cannot overflow `long
            // long` while still deciding the side correctly.
            exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
        }
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent < 0;
}

}  // namespace

// Only the view is kept. The bytes must outlive the reader and any view it hands out.
Reader::Reader(std::string_view bytes) : bytes_(bytes) {}

void Reader::skip_white_space() {
    while (at_ < bytes_.size()) {
        const char c = bytes_[at_];
        // Only the four JSON white-space bytes are skipped; anything else, including other Unicode
        // spaces, stops here.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
        ++at_;
    }
}

// Classifies by the first byte alone and consumes nothing but white space: an 'n' does not mean
// "null" is complete, and the read that follows checks the rest.
Kind Reader::peek() {
    skip_white_space();
    if (at_ == bytes_.size()) return Kind::end_of_input;
    switch (bytes_[at_]) {
        case 'n': return Kind::null;
        case 't':
        case 'f': return Kind::boolean;
        case '"': return Kind::string;
        case '[': return Kind::array;
        case '{': return Kind::object;
        default: return bytes_[at_] == '-' || is_digit(bytes_[at_]) ? Kind::number : Kind::other;
    }
}

ReadError Reader::error_at(std::string_view text, std::size_t end) const {
    const std::string_view read = bytes_.substr(0, end);
    Position position;
    position.line = 1 + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
    const auto last_break = read.rfind('\n');
    position.column = last_break == std::string_view::npos ? end : end - last_break - 1;
    return ReadError{std::string(text), position};
}

// Used after the faulty byte has been consumed, or at end of input.
ReadError Reader::error(std::string_view text) const { return error_at(text, at_); }

ReadError Reader::error_at_next(std::string_view text) const {
    // Covers the byte at the cursor without consuming it; at end of input it clamps to the input's
    // size.
    return error_at(text, std::min(at_ + 1, bytes_.size()));
}

std::unexpected<ReadError> Reader::fail_on_next(std::string_view text) {
    // Skips white space first, so the position lands on the next real byte rather than on a space.
    skip_white_space();
    return std::unexpected(error_at_next(text));
}

Status Reader::enter() {
    // Each container opened takes one from `depth_`. Opening is refused once `depth_` is 1 or
    // less, so it never drops below 1.
    if (depth_ <= 1) return fail(text::recursion_limit);
    --depth_;
    return {};
}

// The caller has consumed the keyword's first letter. The cursor also moves past a mismatched
// byte, so the failure points at it. Input ending mid-word, as in "tru", fails with "EOF while
// parsing a value".
Status Reader::read_ident(std::string_view rest) {
    for (const char expected : rest) {
        if (at_ == bytes_.size()) return fail(text::eof_in_value);
        if (bytes_[at_++] != expected) return fail(text::expected_ident);
    }
    return {};
}

// The caller guarantees the cursor is on '-' or a digit. Grammar: an optional '-', then '0' alone
// or a nonzero digit followed by digits, then an optional fraction and an optional exponent. "01"
// fails at its second digit; "-0.5e3" scans whole and is marked not whole.
auto Reader::scan_number() -> Result<Number> {
    const std::size_t start = at_;
    Number number{{}, true, false};
    if (bytes_[at_] == '-') {
        number.negative = true;
        ++at_;
    }
    if (at_ == bytes_.size()) return fail(text::invalid_number);
    const char first = bytes_[at_++];
    if (first == '0') {
        if (at_ < bytes_.size() && is_digit(bytes_[at_])) return std::unexpected(error_at_next(text::invalid_number));
    } else if (is_digit(first)) {
        while (at_ < bytes_.size() && is_digit(bytes_[at_])) ++at_;
    } else {
        return fail(text::invalid_number);
    }
    // At least one digit must follow '.' or 'e' (and its sign): "1." and "1e+" fail.
    const auto digits_follow = [&]() -> Status {
        if (at_ == bytes_.size()) return fail(text::invalid_number);
        if (!is_digit(bytes_[at_])) return std::unexpected(error_at_next(text::invalid_number));
        while (at_ < bytes_.size() && is_digit(bytes_[at_])) ++at_;
        return {};
    };
    if (at_ < bytes_.size() && bytes_[at_] == '.') {
        ++at_;
        number.whole = false;
        MORVALET_CHECK(digits_follow());
    }
    if (at_ < bytes_.size() && (bytes_[at_] == 'e' || bytes_[at_] == 'E')) {
        ++at_;
        number.whole = false;
        if (at_ < bytes_.size() && (bytes_[at_] == '+' || bytes_[at_] == '-')) ++at_;
        MORVALET_CHECK(digits_follow());
    }
    // The text keeps its sign, so the conversions below see "-0.5e3" whole.
    number.text = bytes_.substr(start, at_ - start);
    return number;
}

// An underflow keeps its sign ("-1e-400" gives -0.0), an overflow such as "1e400" fails as out of
// range, and any other parse failure counts as malformed.
Result<double> Reader::number_to_f64(const Number& number) {
    double value = 0;
    const char* end = number.text.data() + number.text.size();
    const auto [ptr, ec] = std::from_chars(number.text.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        if (below_range(number.text)) return number.negative ? -0.0 : 0.0;
        return fail(text::number_out_of_range);
    }
    if (ec != std::errc{} || ptr != end) return fail(text::invalid_number);
    return value;
}

namespace {

// The magnitude of a whole number text, when it fits 64 bits.
std::optional<std::uint64_t> whole_magnitude(std::string_view text) {
    if (text.front() == '-') text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Result<std::string> Reader::found_of_number(const Number& number) {
    // A fraction or exponent is named as a float, so "1e400" fails as out of range before any type
    // message is built.
    if (!number.whole) return found_float(MORVALET_TRY(number_to_f64(number)));
    const auto magnitude = whole_magnitude(number.text);
    if (!magnitude) {
        // Beyond 64 bits: still refused as a number too large to be held at all.
        MORVALET_CHECK(number_to_f64(number));
        return found_integer(number.text);
    }
    // "-0" is named "integer `0`", without its sign.
    if (*magnitude == 0) return found_integer("0");
    if (!number.negative) return found_integer(std::to_string(*magnitude));
    return found_integer("-" + std::to_string(*magnitude));
}

// Examples for i8: "-128" has magnitude 128, equal to 127 + 1, so it gives -128, while "-129"
// fails with "invalid value: integer `-129`, expected i8". For u8, "-1" is an invalid value, "-0"
// reads as 0, and "1.0" is an invalid type named "floating point `1.0`".
template <class T>
Result<T> Reader::read_whole(std::string_view expected) {
    skip_white_space();
    if (at_ == bytes_.size()) return fail(text::eof_in_value);
    const char c = bytes_[at_];
    // Anything that cannot start a number is consumed by `invalid_type` and named in its failure.
    if (c != '-' && !is_digit(c)) return invalid_type(expected);
    const Number number = MORVALET_TRY(scan_number());
    if (!number.whole) {
        const double value = MORVALET_TRY(number_to_f64(number));
        return fail(invalid_type_text(found_float(value), expected));
    }
    if (const auto magnitude = whole_magnitude(number.text)) {
        if (!number.negative || *magnitude == 0) {
            if (*magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return static_cast<T>(*magnitude);
        } else if constexpr (std::is_signed_v<T>) {
            // The magnitude of the lowest value is one more than the highest.
            const auto lowest = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
            // The subtraction wraps in 64 bits, and the conversion to `T` then gives the negative
            // value, which is well defined since C++20.
            if (*magnitude <= lowest) return static_cast<T>(0 - *magnitude);
        }
    }
    const std::string found = MORVALET_TRY(found_of_number(number));
    return fail(invalid_value_text(found, expected));
}

Result<bool> Reader::read_bool() {
    skip_white_space();
    // The first letter decides the value; `read_ident` checks the rest.
    if (at_ < bytes_.size() && bytes_[at_] == 't') {
        ++at_;
        MORVALET_CHECK(read_ident("rue"));
        return true;
    }
    if (at_ < bytes_.size() && bytes_[at_] == 'f') {
        ++at_;
        MORVALET_CHECK(read_ident("alse"));
        return false;
    }
    return invalid_type("a boolean");
}

// The names passed are the "expected" words in failures; `usize` reads through u64 with its own
// name.
Result<std::uint8_t> Reader::read_u8() { return read_whole<std::uint8_t>("u8"); }
Result<std::uint32_t> Reader::read_u32() { return read_whole<std::uint32_t>("u32"); }
Result<std::uint64_t> Reader::read_u64() { return read_whole<std::uint64_t>("u64"); }
Result<std::uint64_t> Reader::read_usize() { return read_whole<std::uint64_t>("usize"); }
Result<std::int8_t> Reader::read_i8() { return read_whole<std::int8_t>("i8"); }
Result<std::int32_t> Reader::read_i32() { return read_whole<std::int32_t>("i32"); }
Result<std::int64_t> Reader::read_i64() { return read_whole<std::int64_t>("i64"); }

// Whole numbers are accepted too, since any JSON number converts to a double.
Result<double> Reader::read_f64() {
    if (peek() != Kind::number) return invalid_type("f64");
    const Number number = MORVALET_TRY(scan_number());
    return number_to_f64(number);
}

// Parsing straight into a float rounds once, rather than rounding to a double and then again to a
// float.
Result<float> Reader::read_f32() {
    if (peek() != Kind::number) return invalid_type("f32");
    const Number number = MORVALET_TRY(scan_number());
    float value = 0;
    const char* end = number.text.data() + number.text.size();
    const auto [ptr, ec] = std::from_chars(number.text.data(), end, value);
    if (ec == std::errc{} && ptr == end) return value;
    if (ec != std::errc::result_out_of_range) return fail(text::invalid_number);
    // Outside the 32-bit range: a number the 64-bit range cannot hold either
    // is malformed; otherwise it becomes zero or an infinity.
    const double wide = MORVALET_TRY(number_to_f64(number));
    if (below_range(number.text)) return number.negative ? -0.0f : 0.0f;
    return static_cast<float>(wide < 0 ? -std::numeric_limits<float>::infinity()
                                       : std::numeric_limits<float>::infinity());
}

Result<char32_t> Reader::scan_hex4() {
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at_ == bytes_.size()) return fail(text::eof_in_string);
        const int digit = hex_value(bytes_[at_]);
        if (digit < 0) return std::unexpected(error_at_next(text::unexpected_end_of_hex_escape));
        ++at_;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

// The backslash is already consumed, and the cursor sits on the escape letter.
Status Reader::scan_escape(std::string& out) {
    if (at_ == bytes_.size()) return fail(text::eof_in_string);
    switch (bytes_[at_++]) {
        case '"': out.push_back('"'); return {};
        case '\\': out.push_back('\\'); return {};
        case '/': out.push_back('/'); return {};
        case 'b': out.push_back('\b'); return {};
        case 'f': out.push_back('\f'); return {};
        case 'n': out.push_back('\n'); return {};
        case 'r': out.push_back('\r'); return {};
        case 't': out.push_back('\t'); return {};
        case 'u': break;
        default: return fail(text::invalid_escape);
    }
    char32_t code_point = MORVALET_TRY(scan_hex4());
    // A trailing surrogate cannot stand first.
    if (code_point >= 0xDC00 && code_point <= 0xDFFF) return fail(text::invalid_code_point);
    if (code_point >= 0xD800 && code_point <= 0xDBFF) {
        // A leading surrogate must be followed at once by the escape of a
        // trailing one; together they name one character.
        if (at_ == bytes_.size()) return fail(text::eof_in_string);
        if (bytes_[at_] != '\\') return std::unexpected(error_at_next(text::lone_leading_surrogate));
        ++at_;
        if (at_ == bytes_.size()) return fail(text::eof_in_string);
        if (bytes_[at_] != 'u') return std::unexpected(error_at_next(text::lone_leading_surrogate));
        ++at_;
        const char32_t trailing = MORVALET_TRY(scan_hex4());
        if (trailing < 0xDC00 || trailing > 0xDFFF) return fail(text::lone_leading_surrogate);
        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (trailing - 0xDC00);
    }
    base::append_utf8(out, code_point);
    return {};
}

// The opening quote is already consumed. Without escapes the result is a view into the input. With
// escapes, the unescaped runs and decoded escapes are gathered into `scratch_`, so the view is
// valid only until the next string with escapes is read. Example: "a\nb" copies "a", adds a
// newline, then copies "b" at the closing quote.
Result<std::string_view> Reader::scan_string() {
    const std::size_t start = at_;
    std::size_t run = at_;  // first byte not yet copied into scratch_
    bool escaped = false;
    for (;;) {
        if (at_ == bytes_.size()) return fail(text::eof_in_string);
        const auto c = static_cast<unsigned char>(bytes_[at_]);
        if (c == '"') {
            std::string_view text;
            if (escaped) {
                scratch_.append(bytes_, run, at_ - run);
                text = scratch_;
            } else {
                text = bytes_.substr(start, at_ - start);
            }
            ++at_;
            return text;
        }
        if (c == '\\') {
            // Cleared only at a string's first escape; later escapes in the same string append.
            if (!escaped) scratch_.clear();
            escaped = true;
            scratch_.append(bytes_, run, at_ - run);
            ++at_;
            MORVALET_CHECK(scan_escape(scratch_));
            run = at_;
        } else if (c < 0x20) {
            ++at_;
            return fail(text::control_character);
        } else if (c >= 0x80) {
            std::size_t next = at_;
            // A byte of 0x80 or more must begin a valid UTF-8 sequence; the cursor then moves past
            // the whole sequence.
            if (!base::next_code_point(bytes_, next)) return std::unexpected(error_at_next(text::invalid_code_point));
            at_ = next;
        } else {
            ++at_;
        }
    }
}

Result<std::string_view> Reader::read_string_view() {
    if (peek() != Kind::string) return invalid_type("a string");
    ++at_;
    return scan_string();
}

// Copies the view, so the result survives later reads that reuse `scratch_`.
Result<std::string> Reader::read_string() {
    const std::string_view text = MORVALET_TRY(read_string_view());
    return std::string(text);
}

Result<bool> Reader::skip_null() {
    // When the next value is not null nothing is consumed and false comes back, so the caller
    // reads the value itself.
    if (peek() != Kind::null) return false;
    ++at_;
    MORVALET_CHECK(read_ident("ull"));
    return true;
}

// A scalar of the wrong kind is consumed, so its text can be named and the position lands just
// after it. Reading u32 at "x" gives `invalid type: string "x", expected u32`. If that value is
// malformed itself, its own failure is returned instead. Arrays and objects are not consumed; the
// failure points at the opening bracket.
std::unexpected<ReadError> Reader::invalid_type(std::string_view expected) {
    const auto failed = [](Status status) { return std::unexpected(std::move(status).error()); };
    switch (peek()) {
        case Kind::end_of_input: return fail(text::eof_in_value);
        case Kind::null:
            ++at_;
            if (auto done = read_ident("ull"); !done) return failed(done);
            return fail(invalid_type_text(found_null, expected));
        case Kind::boolean: {
            const bool value = bytes_[at_++] == 't';
            if (auto done = read_ident(value ? "rue" : "alse"); !done) return failed(done);
            return fail(invalid_type_text(found_boolean(value), expected));
        }
        case Kind::number: {
            auto number = scan_number();
            if (!number) return std::unexpected(std::move(number).error());
            auto found = found_of_number(*number);
            if (!found) return std::unexpected(std::move(found).error());
            return fail(invalid_type_text(*found, expected));
        }
        case Kind::string: {
            ++at_;
            auto text = scan_string();
            if (!text) return std::unexpected(std::move(text).error());
            return fail(invalid_type_text(found_string(*text), expected));
        }
        case Kind::array: return std::unexpected(error_at_next(invalid_type_text(found_sequence, expected)));
        case Kind::object: return std::unexpected(error_at_next(invalid_type_text(found_map, expected)));
        case Kind::other: break;
    }
    return std::unexpected(error_at_next(text::expected_value));
}

Status Reader::begin_array(std::string_view expected) {
    if (peek() != Kind::array) return invalid_type(expected);
    ++at_;
    // '[' is consumed before the depth check, so a too-deep array fails just after its bracket.
    MORVALET_CHECK(enter());
    // True means no comma is due before the first element.
    first_ = true;
    return {};
}

// Returns true when an element follows, which the caller must read or skip before the next call,
// and false after consuming ']'. "[1 2]" fails with "expected `,` or `]`" and "[1,]" with
// "trailing comma".
Result<bool> Reader::next_element() {
    skip_white_space();
    if (at_ == bytes_.size()) return fail(text::eof_in_list);
    if (bytes_[at_] == ']') {
        ++at_;
        leave();
        // The closed array was itself an element or value of its parent, so a comma is due next
        // there.
        first_ = false;
        return false;
    }
    if (!first_) {
        if (bytes_[at_] != ',') return std::unexpected(error_at_next(text::expected_list_comma_or_end));
        ++at_;
        skip_white_space();
        if (at_ == bytes_.size()) return fail(text::eof_in_value);
        if (bytes_[at_] == ']') return std::unexpected(error_at_next(text::trailing_comma));
    }
    first_ = false;
    return true;
}

// Closes an array read to a fixed length. Reading two elements of "[1,2,3]" sees ",3" and fails
// with "trailing characters", while ",]" is reported as a trailing comma.
Status Reader::end_array() {
    skip_white_space();
    if (at_ == bytes_.size()) return fail(text::eof_in_list);
    if (bytes_[at_] == ']') {
        ++at_;
        leave();
        first_ = false;
        return {};
    }
    if (bytes_[at_] == ',') {
        ++at_;
        skip_white_space();
        if (at_ < bytes_.size() && bytes_[at_] == ']') return std::unexpected(error_at_next(text::trailing_comma));
    }
    return std::unexpected(error_at_next(text::trailing_characters));
}

Status Reader::begin_object(std::string_view expected) {
    if (peek() != Kind::object) return invalid_type(expected);
    ++at_;
    MORVALET_CHECK(enter());
    first_ = true;
    return {};
}

// Returns the key after consuming its colon, so the value must be read next, or nullopt after
// consuming '}'. The key view may live in `scratch_`, valid only until the next string with
// escapes. "{,}" fails because a key must be a string.
Result<std::optional<std::string_view>> Reader::next_key() {
    skip_white_space();
    if (at_ == bytes_.size()) return fail(text::eof_in_object);
    if (bytes_[at_] == '}') {
        ++at_;
        leave();
        first_ = false;
        return std::nullopt;
    }
    if (!first_) {
        if (bytes_[at_] != ',') return std::unexpected(error_at_next(text::expected_object_comma_or_end));
        ++at_;
        skip_white_space();
        if (at_ == bytes_.size()) return fail(text::eof_in_value);
        if (bytes_[at_] == '}') return std::unexpected(error_at_next(text::trailing_comma));
    }
    first_ = false;
    if (bytes_[at_] != '"') return std::unexpected(error_at_next(text::key_must_be_a_string));
    ++at_;
    const std::string_view key = MORVALET_TRY(scan_string());
    skip_white_space();
    if (at_ == bytes_.size()) return fail(text::eof_in_object);
    if (bytes_[at_] != ':') return std::unexpected(error_at_next(text::expected_colon));
    ++at_;
    return key;
}

Status Reader::end_object() {
    skip_white_space();
    if (at_ == bytes_.size()) return fail(text::eof_in_object);
    // Only '}' closes the object; anything else at this point fails with "expected value" at that
    // byte.
    if (bytes_[at_] != '}') return std::unexpected(error_at_next(text::expected_value));
    ++at_;
    leave();
    first_ = false;
    return {};
}

Status Reader::end() {
    skip_white_space();
    // After the top value only white space may remain.
    if (at_ < bytes_.size()) return std::unexpected(error_at_next(text::trailing_characters));
    return {};
}

Status Reader::skip_value() { return skip_value_here(); }

// Containers go through `begin_array`/`begin_object` and `next_*`, so skipped values meet the same
// depth limit and comma rules as values read.
Status Reader::skip_value_here() {
    switch (peek()) {
        case Kind::end_of_input: return fail(text::eof_in_value);
        case Kind::null: ++at_; return read_ident("ull");
        case Kind::boolean: {
            const bool value = bytes_[at_++] == 't';
            return read_ident(value ? "rue" : "alse");
        }
        case Kind::number: {
            const Number number = MORVALET_TRY(scan_number());
            // Checked like any number read, so that skipping never lets
            // through what reading would refuse as malformed.
            if (!number.whole || number.text.size() > 20) MORVALET_CHECK(number_to_f64(number));
            return {};
        }
        case Kind::string: ++at_; MORVALET_CHECK(scan_string()); return {};
        case Kind::array:
            MORVALET_CHECK(begin_array(""));
            while (MORVALET_TRY(next_element())) MORVALET_CHECK(skip_value_here());
            return {};
        case Kind::object:
            MORVALET_CHECK(begin_object(""));
            while (MORVALET_TRY(next_key())) MORVALET_CHECK(skip_value_here());
            return {};
        case Kind::other: break;
    }
    return std::unexpected(error_at_next(text::expected_value));
}

}  // namespace morvalet::platform::json
