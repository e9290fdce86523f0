/*
 * Checks the record reader end to end on small records. Sample mixes required, defaulted, nullable
 * and explicitly defaulted fields. Range refuses unknown keys and checks a whole-record rule after
 * reading. Tag has one field. Each case reads a whole document with read_document and compares
 * either the value or the described failure, including its line and column.
 */
#include "platform/json/record.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace morvalet::platform::json {
namespace {

// A small record with required and defaulted fields in between, like the
// song records: a required field after a defaulted one decides the length
// reported for a short array.
struct Sample {
    // id, name and offset are required, so on success their initial values are always overwritten.
    std::uint32_t id = 0;
    std::string name;
    std::uint8_t level = 7;  // defaulted: keeps this
    std::int64_t offset = 0;
    std::optional<std::int32_t> pitch;  // nullable, absent is none
    bool muted = false;                 // defaulted with an explicit value

    // Defaulted equality lets a test compare whole records at once.
    friend bool operator==(const Sample&, const Sample&) = default;
};

Result<Sample> read_sample(Reader& reader) {
    // Built once. Declaration order fixes array positions: id 0, name 1, level 2, offset 3, pitch
    // 4, muted 5.
    static const RecordFields<Sample> fields{
        "struct Sample",
        {
            required("id", &Sample::id, &Reader::read_u32),
            required("name", &Sample::name, &Reader::read_string),
            with_default("level", &Sample::level, &Reader::read_u8),
            required("offset", &Sample::offset, &Reader::read_i64),
            nullable("pitch", &Sample::pitch, &Reader::read_i32),
            with_default("muted", &Sample::muted, &Reader::read_bool, true),
        }};
    // read value-initialises Sample, so level starts at 7 and muted at false; muted becomes true
    // only when absent.
    return fields.read(reader);
}

// A history-like record that refuses members it does not know, with a
// whole-record rule checked after the closing brace.
struct Range {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

Result<Range> read_range(Reader& reader) {
    static const RecordFields<Range> fields{"struct Range",
                                            {
                                                required("start", &Range::start, &Reader::read_i64),
                                                required("end", &Range::end, &Reader::read_i64),
                                            },
                                            UnknownFields::refuse};
    // fields.read has already passed the closing brace or bracket, so a failure from the rule
    // below is placed there.
    const Range range = MORVALET_TRY(fields.read(reader));
    // For "{\"start\":2,\"end\":1}" the failure lands at column 19, the closing brace.
    if (range.end < range.start) return reader.fail("a range is written start first");
    return range;
}

struct Tag {
    std::uint64_t value = 0;
};

Result<Tag> read_tag(Reader& reader) {
    // With one field, the length text uses the singular "element".
    static const RecordFields<Tag> fields{"struct Tag", {required("value", &Tag::value, &Reader::read_u64)}};
    return fields.read(reader);
}

// Collapses a read into "ok" or the described failure, so each table case compares one string.
template <class F>
std::string failure_of(std::string_view text, F read) {
    auto value = read_document(text, read);
    return value ? "ok" : describe(value.error());
}

struct Case {
    std::string input;
    std::string failure;
};

TEST(JsonRecord, ReadsTheObjectFormInAnyOrderAndFillsDefaults) {
    const auto sample = read_document(
        "{\"offset\":-5,\"n\\u0061me\":\"kick\",\"skipped\":{\"deep\":[{\"x\":[1,2]}]},\"id\":3}", read_sample);
    ASSERT_TRUE(sample) << describe(sample.error());
    // Absent fields: level keeps 7, pitch is none, muted takes its explicit true.
    EXPECT_EQ(*sample, (Sample{3, "kick", 7, -5, std::nullopt, true}));

    const auto given = read_document(
        "{\"id\":1,\"name\":\"x\",\"level\":9,\"offset\":0,\"pitch\":-3,\"muted\":false}", read_sample);
    ASSERT_TRUE(given);
    EXPECT_EQ(*given, (Sample{1, "x", 9, 0, -3, false}));

    // An explicit null on a nullable field gives none, the same as absence.
    const auto null_pitch = read_document("{\"id\":1,\"name\":\"x\",\"offset\":0,\"pitch\":null}", read_sample);
    ASSERT_TRUE(null_pitch);
    EXPECT_EQ(null_pitch->pitch, std::nullopt);
}

TEST(JsonRecord, RefusesWhatTheObjectFormDoesNotAllow) {
    const std::vector<Case> cases = {
        // Doubled: refused at the key, before its (here malformed) value.
        {"{\"id\":1,\"id\":}", "duplicate field `id` at line 1 column 13"},
        {"{\"name\":\"a\",\"name\":\"a\"}", "duplicate field `name` at line 1 column 19"},
        // The first missing field in declaration order, at the closing brace.
        {"{\"muted\":true}", "missing field `id` at line 1 column 14"},
        {"{\"id\":1,\"name\":\"x\"}", "missing field `offset` at line 1 column 19"},
        // A null is not an absent field.
        {"{\"id\":1,\"name\":\"x\",\"offset\":0,\"level\":null}",
         "invalid type: null, expected u8 at line 1 column 42"},
        // Keys are compared exactly.
        {"{\"ID\":1,\"name\":\"x\",\"offset\":0}", "missing field `id` at line 1 column 30"},
        {"\"x\"", "invalid type: string \"x\", expected struct Sample at line 1 column 3"},
        {"5", "invalid type: integer `5`, expected struct Sample at line 1 column 1"},
        {"null", "invalid type: null, expected struct Sample at line 1 column 4"},
        {"{\"id\":1,\"name\":\"x\",\"offset\":0,}", "trailing comma at line 1 column 31"},
        {"{\"id\":1,\"name\":\"x\",\"offset\":0} {}", "trailing characters at line 1 column 32"},
    };
    // The streamed input shows which case failed.
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.input, read_sample), c.failure) << c.input;
}

TEST(JsonRecord, ReadsTheArrayFormWithDefaultsAndLengthFailures) {
    const auto full = read_document("[1,\"x\",2,3,4,false]", read_sample);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (Sample{1, "x", 2, 3, 4, false}));
    // Four elements stop before pitch and muted, which are both defaulted, so the read succeeds.
    const auto short_form = read_document("[1,\"x\",2,3]", read_sample);
    ASSERT_TRUE(short_form);
    EXPECT_EQ(*short_form, (Sample{1, "x", 2, 3, std::nullopt, true}));

    // "[]" and "[1]" fail at once because fields 0 and 1 are required. Element counts past six or
    // a stray comma fail in the reader itself.
    const std::vector<Case> cases = {
        {"[]", "invalid length 0, expected struct Sample with 6 elements at line 1 column 2"},
        {"[1]", "invalid length 1, expected struct Sample with 6 elements at line 1 column 3"},
        // The third field has a default, the fourth has none.
        {"[1,\"x\"]", "invalid length 3, expected struct Sample with 6 elements at line 1 column 7"},
        {"[1,\"x\",2]", "invalid length 3, expected struct Sample with 6 elements at line 1 column 9"},
        {"[1,\"x\",2,3,4,true,5]", "trailing characters at line 1 column 19"},
        {"[1,\"x\",2,3,4,true,]", "trailing comma at line 1 column 19"},
        {"[1,\"x\",2,3,]", "trailing comma at line 1 column 12"},
        {"[1,\"x\",2,3", "EOF while parsing a list at line 1 column 10"},
        {"[1 \"x\"]", "expected `,` or `]` at line 1 column 4"},
        {"[\"1\"]", "invalid type: string \"1\", expected u32 at line 1 column 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.input, read_sample), c.failure) << c.input;

    // The same length rule with one field: the only field is required, so an empty array gives
    // length 0.
    EXPECT_EQ(failure_of("[]", read_tag), "invalid length 0, expected struct Tag with 1 element at line 1 column 2");
    EXPECT_EQ(failure_of("[1,2]", read_tag), "trailing characters at line 1 column 4");
}

TEST(JsonRecord, RefusingRecordsNameTheirFieldsAndCheckWholeRecordRulesLast) {
    // Two names are joined with "or". The array form "[2,1]" reaches the same whole-record rule,
    // placed at its closing bracket, column 5.
    const std::vector<Case> cases = {
        {"{\"start\":1,\"extra\":{\"x\":1},\"end\":2}",
         "unknown field `extra`, expected `start` or `end` at line 1 column 19"},
        {"{\"start\":2,\"end\":1}", "a range is written start first at line 1 column 19"},
        {"[2,1]", "a range is written start first at line 1 column 5"},
        {"{\"start\":1,\"end\":2}", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.input, read_range), c.failure) << c.input;
}

// Shows that a value skipped as unknown is still parsed, so its depth counts together with the
// record's own level.
TEST(JsonRecord, SkippedMembersCountTowardsTheNestingLimit) {
    // The record takes one level, so a skipped value may nest 126 more.
    const auto with_skipped = [](std::size_t depth) {
        // The prefix is 11 characters, so with depth 127 the opening brackets fill columns 12 to
        // 138. The failure therefore lands on the last one, column 138.
        return "{\"skipped\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"value\":1}";
    };
    EXPECT_EQ(failure_of(with_skipped(126), read_tag), "ok");
    EXPECT_EQ(failure_of(with_skipped(127), read_tag), "recursion limit exceeded at line 1 column 138");
}

// One name is listed bare, two are joined with "or", and three or more are prefixed with "one of".
TEST(JsonRecord, ListsNamesByTheOneTwoManyRule) {
    const std::array<std::string_view, 3> names = {"a", "b", "c"};
    EXPECT_EQ(name_list(std::span(names).first(1)), "`a`");
    EXPECT_EQ(name_list(std::span(names).first(2)), "`a` or `b`");
    EXPECT_EQ(name_list(names), "one of `a`, `b`, `c`");
}

// The position in this array is the index read_named_value returns: half 0, quarter 1, eighth 2.
constexpr std::array<std::string_view, 3> units = {"half", "quarter", "eighth"};

TEST(JsonRecord, ReadsNamedValuesFromAStringOrAOneKeyObjectHoldingNull) {
    const auto unit = [](Reader& reader) { return read_named_value(reader, units); };
    // Names match case for case. A second key fails at its comma, column 13, when the object is
    // closed. Bare null and numbers are not names.
    const std::vector<Case> cases = {
        {"\"quarter\"", "ok"},
        {" { \"eighth\" : null } ", "ok"},
        {"\"Quarter\"", "unknown variant `Quarter`, expected one of `half`, `quarter`, `eighth` at line 1 column 9"},
        {"{\"whole\":null}", "unknown variant `whole`, expected one of `half`, `quarter`, `eighth` at line 1 column 9"},
        {"{\"half\":1}", "invalid type: integer `1`, expected unit at line 1 column 9"},
        {"{\"half\":null,\"quarter\":null}", "expected value at line 1 column 13"},
        {"{}", "expected value at line 1 column 2"},
        {"3", "expected value at line 1 column 1"},
        {" null", "expected value at line 1 column 2"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.input, unit), c.failure) << c.input;
    // eighth sits at position 2.
    EXPECT_EQ(*read_document("{\"eighth\":null}", unit), 2u);
}

TEST(JsonRecord, ReadsTaggedValuesWithTheirPayload) {
    constexpr std::array<std::string_view, 2> kinds = {"number", "toggle"};
    // A bare string has no payload, and this choice needs one, so the caller refuses it. The
    // toggle payload is read as a bool and widened to 1.0.
    const auto read = [&](Reader& reader) -> Result<double> {
        const VariantTag tag = MORVALET_TRY(read_variant_tag(reader, kinds));
        if (!tag.payload) return reader.fail(invalid_type_text(found_unit_variant, "newtype variant"));
        const double value = tag.index == 0 ? MORVALET_TRY(reader.read_f64()) : MORVALET_TRY(reader.read_bool());
        MORVALET_CHECK(end_variant(reader));
        return value;
    };
    EXPECT_EQ(*read_document("{\"number\":0.5}", read), 0.5);
    EXPECT_EQ(*read_document("{\"toggle\":true}", read), 1.0);
    EXPECT_EQ(failure_of("\"toggle\"", read),
              "invalid type: unit variant, expected newtype variant at line 1 column 8");
    EXPECT_EQ(failure_of("{\"toggle\":1}", read), "invalid type: integer `1`, expected a boolean at line 1 column 11");
    EXPECT_EQ(failure_of("{\"choice\":1}", read),
              "unknown variant `choice`, expected `number` or `toggle` at line 1 column 10");
}

TEST(JsonRecord, ReadsPairsAndLists) {
    // Field readers are passed as member pointers; read_value_t takes u8 and f64 from their
    // results.
    const auto pair = [](Reader& reader) { return read_pair(reader, &Reader::read_u8, &Reader::read_f64); };
    const auto read = read_document("[3,120]", pair);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first, 3);
    EXPECT_EQ(read->second, 120.0);
    // A short array reports how many elements came before the gap; an object is refused by type.
    const std::vector<Case> cases = {
        {"[3]", "invalid length 1, expected a tuple of size 2 at line 1 column 3"},
        {"[]", "invalid length 0, expected a tuple of size 2 at line 1 column 2"},
        {"[3,1,2]", "trailing characters at line 1 column 6"},
        {"{}", "invalid type: map, expected a tuple of size 2 at line 1 column 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.input, pair), c.failure) << c.input;

    const auto list = [](Reader& reader) { return read_list(reader, read_tag); };
    // The list accepts Tag in both forms; "[2]" is Tag's array form.
    const auto tags = read_document("[{\"value\":1},[2],{\"value\":3}]", list);
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->size(), 3u);
    EXPECT_EQ((*tags)[1].value, 2u);
    // The inner "{}" lacks value, so the failure lands at its closing brace, column 15.
    EXPECT_EQ(failure_of("[{\"value\":1},{}]", list), "missing field `value` at line 1 column 15");
    EXPECT_EQ(failure_of("{}", list), "invalid type: map, expected a sequence at line 1 column 1");
}

}  // namespace
}  // namespace morvalet::platform::json
