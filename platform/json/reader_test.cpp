/*
 * Tests for the JSON pull reader, run mostly through `read_document`, so that each check covers
 * the whole text and any trailing bytes. Failures are compared as the full `describe` text,
 * position included, for malformed text, typed reads of the wrong kind or width, and the nesting
 * limit. Other tests step through arrays and objects call by call to check unescaping, `skip_null`
 * and member order. A seeded random test damages well-formed seeds and makes raw byte strings. It
 * then checks that skipping and the typed `walk` agree on every input and that each failure
 * carries a position inside the text.
 */
#include "platform/json/reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace morvalet::platform::json {
namespace {

// Reads one whole document of any shape, as a record reader skipping it would.
std::string skip_document(std::string_view text) {
    // The expected texts below include the position, so a failure reported at the wrong place
    // fails the test just as a wrong message does.
    auto read = read_document(text, [](Reader& reader) { return reader.skip_value(); });
    return read ? "ok" : describe(read.error());
}

// For example, depth 3 gives "[[[]]]". Each bracket takes one of the 128 levels, so depth 128
// fails on its last opening bracket, at column 128.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct TextCase {
    std::string input;
    std::string failure;
};

TEST(JsonReader, EveryMalformedTextHasItsFailureAndPosition) {
    const std::vector<TextCase> cases = {
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"nulx", "expected ident at line 1 column 4"},
        {"x", "expected value at line 1 column 1"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"\"a\\x\"", "invalid escape at line 1 column 4"},
        {"01", "invalid number at line 1 column 2"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"\\uDC00\"", "invalid unicode code point at line 1 column 7"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\uD800x\"", "lone leading surrogate in hex escape at line 1 column 8"},
        {"\"\\u12x4\"", "unexpected end of hex escape at line 1 column 6"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"1 2", "trailing characters at line 1 column 3"},
        {nested_arrays(128), "recursion limit exceeded at line 1 column 128"},
    };
    // Columns count bytes on the current line up to the failing point. An empty text fails at
    // column 0, and a failure placed on the next byte counts that byte, as "x" at column 1 shows.
    for (const auto& c : cases) EXPECT_EQ(skip_document(c.input), c.failure) << c.input;
}

TEST(JsonReader, RefusesMalformedTextOnEveryPath) {
    // Neighbours of the rows above that take another path through the reader.
    const std::vector<TextCase> cases = {
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
        {"nu", "EOF while parsing a value at line 1 column 2"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{,}", "key must be a string at line 1 column 2"},
        {"-", "invalid number at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e", "invalid number at line 1 column 2"},
        {"1e+", "invalid number at line 1 column 3"},
        {".5", "expected value at line 1 column 1"},
        {"+1", "expected value at line 1 column 1"},
        {"\"\\uD800\\n\"", "lone leading surrogate in hex escape at line 1 column 9"},
        {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\u00", "EOF while parsing a string at line 1 column 5"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xe2\x82\"", "invalid unicode code point at line 1 column 2"},
        {"[\n  1,\n  x]", "expected value at line 3 column 3"},
        {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"\xef\xbb\xbf[]", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(skip_document(c.input), c.failure) << c.input;
}

TEST(JsonReader, AcceptsWellFormedText) {
    for (const char* text : {"null", " true ", "false", "0", "-0", "-12.5e-3", "1E+2", "\"\"", "[]", "{}",
                             "\t[ 1 , {\"a\" : [null] } ]\r\n", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"",
                             "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\"", "123456789012345678901234567890"}) {
        // The 30-digit integer is accepted when skipped; only typed reads check a number against a
        // width.
        EXPECT_EQ(skip_document(text), "ok") << text;
    }
}

TEST(JsonReader, NestsAtMost127Levels) {
    // 127 nested arrays use 127 of the 128 levels, so this is the deepest text that reads.
    EXPECT_EQ(skip_document(nested_arrays(127)), "ok");
    EXPECT_EQ(skip_document(nested_arrays(128)), "recursion limit exceeded at line 1 column 128");
    std::string objects;
    for (int i = 0; i < 127; ++i) objects += "{\"a\":";
    EXPECT_EQ(skip_document(objects + "1" + std::string(127, '}')), "ok");
    // The outer array takes one level, so the 127th object is the 128th container. It opens at
    // byte 1 + 126 × 5 = 631 from zero, because each "{\"a\":" is 5 bytes, which is column 632.
    EXPECT_EQ(skip_document("[" + objects + "1" + std::string(127, '}') + "]"),
              "recursion limit exceeded at line 1 column 632");
    // The levels come back when arrays close: side by side is not nested.
    std::string wide = "[";
    // The text holds 30,001 arrays, yet it never has more than 101 open at once. It passes only if
    // `leave` gives each level back on close.
    for (int i = 0; i < 300; ++i) wide += nested_arrays(100) + ",";
    wide += "1]";
    EXPECT_EQ(skip_document(wide), "ok");
}

TEST(JsonReader, DecodesStringsAndComparesAfterUnescaping) {
    // The surrogate pair is written in lower-case hex and must decode to one 4-byte UTF-8
    // sequence, not to two 3-byte ones.
    Reader reader("[\"caf\\u00e9 \\ud83c\\udfb5\", \"plain\", \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"]");
    ASSERT_TRUE(reader.begin_array("a sequence"));
    ASSERT_TRUE(*reader.next_element());
    EXPECT_EQ(*reader.read_string(), "caf\xc3\xa9 \xf0\x9f\x8e\xb5");
    ASSERT_TRUE(*reader.next_element());
    // `read_string_view` has no escapes to decode here, so its view compares directly with the
    // text.
    EXPECT_EQ(*reader.read_string_view(), "plain");
    ASSERT_TRUE(*reader.next_element());
    EXPECT_EQ(*reader.read_string(), "a\"b\\c/d\b\f\n\r\t");
    // False here means the closing bracket was read, so `end` sees only the end of the text.
    EXPECT_FALSE(*reader.next_element());
    EXPECT_TRUE(reader.end());
}

template <class T>
std::string read_one(std::string_view text, Result<T> (Reader::*read)()) {
    // `read_document` also checks that nothing follows the value, so trailing text fails these
    // cases too.
    auto value = read_document(text, [&](Reader& reader) { return (reader.*read)(); });
    if (!value) return describe(value.error());
    if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        // `to_chars` with no format gives the shortest text that reads back exactly, so 120.0
        // prints as "120" and an infinity as "inf".
        return std::string(buffer, std::to_chars(buffer, buffer + 64, *value).ptr);
    } else {
        // `std::to_string` promotes 8-bit values to int, so 255 prints as digits, not as a
        // character.
        return std::to_string(*value);
    }
}

TEST(JsonReader, ReadsIntegersExactlyOverTheirWidth) {
    struct Case {
        std::string got;
        std::string want;
    };
    // A failure is placed at the end of the number text, so "256" fails at column 3. "-0" is a
    // whole number of value zero and fits u8. "1e2" has an exponent, so it counts as a floating
    // point number, named "100.0", even though its value is whole.
    const std::vector<Case> cases = {
        {read_one("255", &Reader::read_u8), "255"},
        {read_one("256", &Reader::read_u8), "invalid value: integer `256`, expected u8 at line 1 column 3"},
        {read_one("-1", &Reader::read_u8), "invalid value: integer `-1`, expected u8 at line 1 column 2"},
        {read_one("-0", &Reader::read_u8), "0"},
        {read_one("1.0", &Reader::read_u8), "invalid type: floating point `1.0`, expected u8 at line 1 column 3"},
        {read_one("1e2", &Reader::read_u32), "invalid type: floating point `100.0`, expected u32 at line 1 column 3"},
        {read_one("\"7\"", &Reader::read_u32), "invalid type: string \"7\", expected u32 at line 1 column 3"},
        {read_one("null", &Reader::read_u32), "invalid type: null, expected u32 at line 1 column 4"},
        {read_one("true", &Reader::read_u32), "invalid type: boolean `true`, expected u32 at line 1 column 4"},
        {read_one("[]", &Reader::read_u32), "invalid type: sequence, expected u32 at line 1 column 1"},
        {read_one("{}", &Reader::read_u32), "invalid type: map, expected u32 at line 1 column 1"},
        {read_one("4294967295", &Reader::read_u32), "4294967295"},
        {read_one("4294967296", &Reader::read_u32),
         "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
        {read_one("18446744073709551615", &Reader::read_u64), "18446744073709551615"},
        // One above 64 bits: through a double it would come back as 2^64.
        {read_one("18446744073709551616", &Reader::read_u64),
         "invalid value: integer `18446744073709551616`, expected u64 at line 1 column 20"},
        {read_one("9007199254740993", &Reader::read_u64), "9007199254740993"},
        {read_one("-1", &Reader::read_usize), "invalid value: integer `-1`, expected usize at line 1 column 2"},
        {read_one("-2147483648", &Reader::read_i32), "-2147483648"},
        {read_one("2147483648", &Reader::read_i32),
         "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
        {read_one("-9223372036854775808", &Reader::read_i64), "-9223372036854775808"},
        {read_one("-9223372036854775809", &Reader::read_i64),
         "invalid value: integer `-9223372036854775809`, expected i64 at line 1 column 20"},
        {read_one("-128", &Reader::read_i8), "-128"},
        {read_one("200", &Reader::read_i8), "invalid value: integer `200`, expected i8 at line 1 column 3"},
        {read_one("1e400", &Reader::read_i64), "number out of range at line 1 column 5"},
    };
    // 9007199254740993 is 2^53 + 1, which no double holds, so reading it exactly shows the integer
    // path avoids floating point.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(JsonReader, ReadsFloatsWithCorrectRounding) {
    EXPECT_EQ(read_one("120", &Reader::read_f64), "120");
    // 2^64 is a power of two, so a double holds it exactly and it prints in full.
    EXPECT_EQ(read_one("18446744073709551616", &Reader::read_f64), "18446744073709551616");
    // Underflow is not "out of range": a value too small to represent becomes zero and keeps its
    // sign, unlike 1e400, which fails.
    EXPECT_EQ(read_one("1e-400", &Reader::read_f64), "0");
    EXPECT_EQ(read_one("-1e-400", &Reader::read_f64), "-0");
    EXPECT_EQ(read_one("1e400", &Reader::read_f64), "number out of range at line 1 column 5");
    EXPECT_EQ(read_one("\"1\"", &Reader::read_f64), "invalid type: string \"1\", expected f64 at line 1 column 3");
    EXPECT_EQ(read_one("null", &Reader::read_f32), "invalid type: null, expected f32 at line 1 column 4");
    // Beyond the 32-bit range a float becomes an infinity; the callers'
    // rules refuse it where they need a finite value.
    EXPECT_EQ(read_one("1e40", &Reader::read_f32), "inf");
    EXPECT_EQ(read_one("-1e40", &Reader::read_f32), "-inf");
    EXPECT_EQ(read_one("1e-50", &Reader::read_f32), "0");
    // 1e-40 lies below the smallest normal float but is kept as a subnormal rather than flushed to
    // zero.
    EXPECT_EQ(read_one("1e-40", &Reader::read_f32), "1e-40");
    // Half-way between two floats plus a tiny amount: rounding through a
    // double first would land on the half-way point and round down to 1.
    const auto above_half = read_document(
        "1.000000059604644776257986737988403547205962240695953369140625",
        [](Reader& reader) { return reader.read_f32(); });
    ASSERT_TRUE(above_half);
    // The expected float is the one just above 1, which only correct rounding from the decimal
    // text reaches.
    EXPECT_EQ(*above_half, std::nextafter(1.0f, 2.0f));
}

TEST(JsonReader, NamesTheValueItFoundWhenTheKindIsWrong) {
    const std::vector<TextCase> cases = {
        {"\"tab\\there \\\"q\\\"\"", "invalid type: string \"tab\\there \\\"q\\\"\", expected a boolean at line 1 column 17"},
        {"-0.0", "invalid type: floating point `-0.0`, expected a boolean at line 1 column 4"},
        {"1.5e300", "invalid type: floating point `15" + std::string(299, '0') +
                        ".0`, expected a boolean at line 1 column 7"},
        {"0.000015", "invalid type: floating point `0.000015`, expected a boolean at line 1 column 8"},
        {"12", "invalid type: integer `12`, expected a boolean at line 1 column 2"},
    };
    for (const auto& c : cases) {
        auto value = read_document(c.input, [](Reader& reader) { return reader.read_bool(); });
        ASSERT_FALSE(value) << c.input;
        EXPECT_EQ(describe(value.error()), c.failure);
    }
}

TEST(JsonReader, ReadsObjectsMemberByMember) {
    Reader reader(" { \"a\" : 1 , \"b\\u0063\" : [ ] } ");
    ASSERT_TRUE(reader.begin_object("a map"));
    // The spaces around every token are skipped by the call that reads the next token.
    EXPECT_EQ(**reader.next_key(), "a");
    EXPECT_EQ(*reader.read_u8(), 1);
    EXPECT_EQ(**reader.next_key(), "bc");
    ASSERT_TRUE(reader.begin_array("a sequence"));
    EXPECT_FALSE(*reader.next_element());
    // The empty inner array was closed by `next_element` returning false, so this call reads the
    // closing brace of the object.
    EXPECT_EQ(*reader.next_key(), std::nullopt);
    EXPECT_TRUE(reader.end());
}

TEST(JsonReader, SkipNullLeavesOtherValuesUnread) {
    Reader reader("[null, 5]");
    ASSERT_TRUE(reader.begin_array("a sequence"));
    ASSERT_TRUE(*reader.next_element());
    EXPECT_TRUE(*reader.skip_null());
    ASSERT_TRUE(*reader.next_element());
    // False leaves the reader on the 5, which `read_u8` then reads.
    EXPECT_FALSE(*reader.skip_null());
    EXPECT_EQ(*reader.read_u8(), 5);
}

TEST(JsonReader, ShowsAFailureWithoutPositionAsItsTextAlone) {
    // A failure with no position is shown as its text with nothing appended.
    EXPECT_EQ(describe(ReadError{"a name is not empty after trimming", std::nullopt}),
              "a name is not empty after trimming");
}

template <class T>
Status dropped(Result<T> value) {
    // Keeps the failure of a typed read and drops its value, so a typed read can stand where a
    // `Status` is expected.
    if (!value) return std::unexpected(std::move(value).error());
    return {};
}

// Walks a value with the typed readers, trying each number reader and the
// kind-mismatch path on copies of the reader first.
Status walk(Reader& reader) {
    switch (reader.peek()) {
        case Kind::number: {
            // Each number reader runs on a throwaway copy, so its failure, such as "200" as i8,
            // exercises that path without spending the real reader. `read_f64` then takes any
            // number that is well-formed.
            const auto on_copy = [&](auto read) {
                Reader copy = reader;
                (void)(copy.*read)();
            };
            on_copy(&Reader::read_u8);
            on_copy(&Reader::read_i8);
            on_copy(&Reader::read_u64);
            on_copy(&Reader::read_i64);
            on_copy(&Reader::read_f32);
            return dropped(reader.read_f64());
        }
        case Kind::string: {
            // The copy names the string as found through the kind-mismatch path. The real reader
            // then decodes it.
            Reader copy = reader;
            (void)copy.invalid_type("u8");
            return dropped(reader.read_string());
        }
        case Kind::boolean: return dropped(reader.read_bool());
        case Kind::array:
            // These two cases carry on until `next_element` or `next_key` reports the close,
            // walking each element or member value in turn.
            MORVALET_CHECK(reader.begin_array("a sequence"));
            while (MORVALET_TRY(reader.next_element())) MORVALET_CHECK(walk(reader));
            return {};
        case Kind::object:
            MORVALET_CHECK(reader.begin_object("a map"));
            while (MORVALET_TRY(reader.next_key())) MORVALET_CHECK(walk(reader));
            return {};
        default: {
            // Null, end of input and any other first byte all reach here. Only a null reads.
            // Anything else fails through `invalid_type`, which reports a malformed text's own
            // failure.
            if (MORVALET_TRY(reader.skip_null())) return {};
            return reader.invalid_type("a value");
        }
    }
}

// Random bytes and random damage to well-formed text: the reader must end
// every input with a value or a failure that has a position, never a crash,
// a hang or a read out of bounds (the sanitizers watch for those).
TEST(JsonReader, SurvivesRandomAndDamagedInput) {
    // The 130-deep seed is over the limit, so damage to it probes the recursion failure at many
    // depths.
    const std::vector<std::string> seeds = {
        "{\"id\":{\"replica\":1,\"sequence\":2},\"name\":\" a \\u00e9\\ud83c\\udfb5\",\"list\":[1,-2.5e-3,true,null,[]]}",
        "[[[[[[\"x\"]]]]],{\"\":{}}]", "\"\\uD83C\\uDFB5\\n\"", "-0.0e+10", nested_arrays(130),
    };
    // The alphabet mixes structural bytes, a control byte, a stray continuation byte, a valid
    // two-byte sequence and 0xff, so damage often lands on string and number edge cases.
    const std::string alphabet = "{}[]\",:\\/-+.eE0123456789 \ntrufalsn\x01\x80\xc3\xa9\xff";
    // A fixed seed makes every run produce the same inputs, so a failing text can be reproduced
    // from the message.
    std::mt19937_64 random(20261215);
    for (int round = 0; round < 40000; ++round) {
        std::string text;
        // Even rounds damage a seed one to four times. Odd rounds build up to 63 bytes, drawn from
        // the alphabet when round % 4 is 1 and fully random otherwise.
        if (round % 2 == 0) {
            text = seeds[random() % seeds.size()];
            const int damage = 1 + static_cast<int>(random() % 4);
            // Erasing can empty a short text, so damage stops there instead of taking a remainder
            // by zero.
            for (int d = 0; d < damage && !text.empty(); ++d) {
                const std::size_t at = random() % text.size();
                switch (random() % 3) {
                    case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                    // `erase` removes only as many bytes as remain, so a count past the end just
                    // shortens the text.
                    case 1: text.erase(at, 1 + random() % 3); break;
                    default: text.insert(at, 1, alphabet[random() % alphabet.size()]);
                }
            }
        } else {
            text.resize(random() % 64);
            for (auto& c : text) c = round % 4 == 1 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        }
        // A copy without spare capacity, so a read one past the end is caught.
        const std::vector<char> bytes(text.begin(), text.end());
        auto read = read_document(std::string_view(bytes.data(), bytes.size()),
                                  [](Reader& reader) { return reader.skip_value(); });
        const auto walked = read_document(std::string_view(bytes.data(), bytes.size()), walk);
        // Skipping and reading with the typed readers agree on what is well-formed.
        ASSERT_EQ(read.has_value(), walked.has_value()) << text;
        if (!read) {
            ASSERT_TRUE(read.error().position.has_value()) << text;
            // A failure can sit at most just past the last byte, as the end-of-input failures do.
            EXPECT_LE(read.error().position->column, text.size());
        }
    }
}

}  // namespace
}  // namespace morvalet::platform::json
