/*
 * Tests the small-value readers and writers of the history's stored form by running each reader
 * over a JSON text and comparing its outcome as a string, "ok" or the exact failure text, so every
 * failure's wording is pinned down. A single table of cases covers the readers' limits. Further
 * tests check the values read, the written forms, the name matchers, the field writers' escaping
 * and replica order, and array reading one element at a time with its structural failure texts.
 */
#include "versioning/small_values.hpp"

#include <gtest/gtest.h>

#include <string>

#include "versioning/field_writers.hpp"
#include "versioning/read_outcome.hpp"
#include "versioning/shared_readers.hpp"

namespace morvalet::versioning {
namespace small_values_test {

using namespace testing;
using units::Rational;

// These wrappers turn the readers that are plain functions, rather than read_json specialisations,
// into the text-to-outcome form the case table takes, so they sit beside outcome<T> in one table.
std::string tempo(std::string_view text) { return outcome_of(text, read_tempo); }
std::string optional_tempo(std::string_view text) { return outcome_of(text, read_optional_tempo); }
std::string transposition(std::string_view text) { return outcome_of(text, read_transposition); }
std::string optional_key(std::string_view text) { return outcome_of(text, read_optional_key); }
std::string name(std::string_view text) { return outcome_of(text, read_name); }
std::string content_hash(std::string_view text) { return outcome_of(text, read_content_hash); }
std::string content_hashes(std::string_view text) { return outcome_of(text, read_content_hashes); }

// Sixty-four lowercase digits, the one length and case a content hash accepts; the cases below
// change only the case or the length to show each rule failing alone.
const std::string hash_digits(64, 'a');

// Each case pairs a reader with an input text and the outcome text expected, so one loop checks
// every rule. The boundaries are tested from both sides: tempo 20 and 400 pass while 19.999 and
// 400.001 fail, and transposition ±24 pass while 25 fails. A parameter name of 31 characters
// passes and one of 32 fails. An out-of-type integer such as 200 for an i8 fails with the type
// error before the range rule is reached.
TEST(SmallValues, RulesOfTheReaders) {
    const std::string quoted_hash = "\"" + hash_digits + "\"";
    const std::string upper_hash = "\"" + std::string(64, 'A') + "\"";
    const std::string short_hash = "\"" + std::string(63, 'a') + "\"";
    const Case cases[] = {
        {outcome<Rational>, R"({"numerator":1,"denominator":0})",
         "a rational needs a non-zero denominator and a value that fits"},
        {outcome<Rational>, "[6]", "invalid length 1, expected struct RationalParts with 2 elements"},
        {outcome<Rational>, "[6,4,1]", "trailing characters"},
        {outcome<Rational>, R"({"numerator":1.5,"denominator":2})",
         "invalid type: floating point `1.5`, expected i64"},
        {outcome<model::ObjectId>, R"({"replica":1,"replica":2,"sequence":3})", "duplicate field `replica`"},
        {outcome<model::ObjectId>, R"({"replica":1})", "missing field `sequence`"},
        {outcome<model::ObjectId>, R"({"replica":18446744073709551615,"sequence":0})", "ok"},
        {outcome<model::ObjectId>, R"({"replica":-1,"sequence":0})", "invalid value: integer `-1`, expected u64"},
        {content_hash, quoted_hash, "ok"},
        {content_hash, "null", "ok"},
        {content_hash, upper_hash, "a content hash is 64 lowercase hexadecimal digits"},
        {content_hash, short_hash, "a content hash is 64 lowercase hexadecimal digits"},
        {content_hashes, "[" + quoted_hash + "," + quoted_hash + "]", "ok"},
        {content_hashes, "[" + quoted_hash + "," + short_hash + "]", "a content hash is 64 lowercase hexadecimal digits"},
        {content_hashes, "[null]", "invalid type: null, expected a string"},
        {name, "\" \\t \\n\"", "a name is not empty after trimming"},
        {name, "null", "ok"},
        {outcome<model::OrderKey>, "[]", "an order key is not empty and does not end in zero"},
        {outcome<model::OrderKey>, "[0]", "an order key is not empty and does not end in zero"},
        {outcome<model::OrderKey>, "[3,0]", "an order key is not empty and does not end in zero"},
        {outcome<model::OrderKey>, "[3,0,1]", "ok"},
        {outcome<model::OrderKey>, "[0,7]", "ok"},
        {outcome<model::OrderKey>, "[256]", "invalid value: integer `256`, expected u8"},
        {outcome<model::OrderKey>, "[1.0]", "invalid type: floating point `1.0`, expected u8"},
        {outcome<model::ParameterName>, R"("band-1-gain")", "ok"},
        {outcome<model::ParameterName>, R"("2x")", "ok"},
        {outcome<model::ParameterName>, R"("Band-1-gain")", "a parameter name is lowercase words joined by hyphens"},
        {outcome<model::ParameterName>, R"("-gain")", "a parameter name is lowercase words joined by hyphens"},
        {outcome<model::ParameterName>, R"("gain-")", "a parameter name is lowercase words joined by hyphens"},
        {outcome<model::ParameterName>, R"("band--2")", "a parameter name is lowercase words joined by hyphens"},
        {outcome<model::ParameterName>, R"("")", "a parameter name is lowercase words joined by hyphens"},
        {outcome<model::ParameterName>, R"("abcdefghij-abcdefghij-abcdefghi")", "ok"},
        {outcome<model::ParameterName>, R"("abcdefghij-abcdefghij-abcdefghij")",
         "a parameter name is lowercase words joined by hyphens"},
        {outcome<model::TrackColor>, R"("Crimson")",
         "unknown variant `Crimson`, expected one of `crimson`, `brick`, `ochre`, `olive`, `green`, `teal`, `sky`, "
         "`blue`, `violet`, `pink`, `slate`, `graphite`"},
        {outcome<model::TrackColor>, R"({"crimson":null})", "ok"},
        {outcome<model::TrackColor>, R"({"crimson":0})", "invalid type: integer `0`, expected unit"},
        {outcome<model::TrackColor>, "3", "expected value"},
        {outcome<units::KeyMode>, R"({"minor":null})", "ok"},
        {outcome<units::KeyMode>, R"("dorian")", "unknown variant `dorian`, expected `major` or `minor`"},
        {outcome<model::LoopRangeRecord>, "[[4,1],[4,1]]",
         "a loop range is not empty and does not start before the project"},
        {outcome<model::LoopRangeRecord>, "[[-1,1],[2,1]]",
         "a loop range is not empty and does not start before the project"},
        {outcome<model::LoopRangeRecord>, "[[4,1],[2,1]]", "a loop range is written start first"},
        {outcome<model::LoopRangeRecord>, "[[-1,1],[-2,1]]", "a loop range is written start first"},
        {outcome<model::LoopRangeRecord>, "[[0,1],[1,3]]", "ok"},
        {outcome<model::LoopRangeRecord>, "null", "invalid type: null, expected struct LoopRangeRecord"},
        {outcome<model::TimeSignatureRecord>, R"({"beats_per_bar":16,"beat_unit":"sixteenth"})", "ok"},
        {outcome<model::TimeSignatureRecord>, R"({"beats_per_bar":0,"beat_unit":"quarter"})",
         "a time signature has 1 to 16 beats in a bar"},
        {outcome<model::TimeSignatureRecord>, R"({"beats_per_bar":17,"beat_unit":"quarter"})",
         "a time signature has 1 to 16 beats in a bar"},
        {outcome<model::TimeSignatureRecord>, R"({"beats_per_bar":0})", "missing field `beat_unit`"},
        {outcome<model::TimeSignatureRecord>, R"({"beats_per_bar":4,"beat_unit":"Quarter"})",
         "unknown variant `Quarter`, expected one of `half`, `quarter`, `eighth`, `sixteenth`"},
        {optional_key, R"({"tonic":12,"mode":"major"})", "a tonic is a pitch class from C (0) to B (11)"},
        {optional_key, R"({"tonic":11,"mode":"minor"})", "ok"},
        {optional_key, "null", "ok"},
        {tempo, "20", "ok"},
        {tempo, "400", "ok"},
        {tempo, "19.999", "a tempo lies between 20 and 400 beats per minute"},
        {tempo, "400.001", "a tempo lies between 20 and 400 beats per minute"},
        {tempo, "null", "invalid type: null, expected f64"},
        {optional_tempo, "null", "ok"},
        {transposition, "24", "ok"},
        {transposition, "-24", "ok"},
        {transposition, "25", "a recording is moved in pitch by at most two octaves"},
        {transposition, "200", "invalid value: integer `200`, expected i8"},
        {transposition, "2.0", "invalid type: floating point `2.0`, expected i8"},
        {outcome<model::ParameterValue>, R"("toggle")", "invalid type: unit variant, expected newtype variant"},
        {outcome<model::ParameterValue>, R"("number")", "invalid type: unit variant, expected newtype variant"},
        {outcome<model::ParameterValue>, R"({"toggle":1})", "invalid type: integer `1`, expected a boolean"},
        {outcome<model::ParameterValue>, R"({"choice":"low-pass"})", "ok"},
        {outcome<model::ParameterValue>, R"({"choice":"Low-pass"})",
         "a catalogue name is lowercase words joined by hyphens"},
        {outcome<model::ParameterValue>, R"({"choice":"low-"})",
         "a catalogue name is lowercase words joined by hyphens"},
        {outcome<model::ParameterValue>, R"({"choice":"low--pass"})",
         "a catalogue name is lowercase words joined by hyphens"},
        {outcome<model::ParameterValue>, R"({"choice":""})", "a catalogue name is lowercase words joined by hyphens"},
        {outcome<model::ParameterValue>, R"({"gain":1})",
         "unknown variant `gain`, expected one of `number`, `choice`, `toggle`, `track`"},
        {outcome<model::ParameterValue>, R"({"number":1,"toggle":true})", "expected value"},
        {outcome<model::ParameterValue>, "7", "expected value"},
    };
    // The input text is streamed with each failure so the report names which case broke.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST(SmallValues, ReadValues) {
    // Members in any order, an unknown member of any shape skipped, reduced.
    EXPECT_EQ(read_ok<Rational>(R"({"denominator":4,"extra":[{"a":[1]},{}],"numerator":6})"), rational::exact(3, 2));
    // The array form is read too: exactly two elements, since [6] reports an invalid length and
    // [6,4,1] trailing characters in the table above, and it is reduced like the object form, 6/4
    // giving 3/2.
    EXPECT_EQ(read_ok<Rational>("[6,4]"), rational::exact(3, 2));
    // A zero numerator reduces to the default Rational, whatever the denominator.
    EXPECT_EQ(read_ok<Rational>(R"({"numerator":0,"denominator":7})"), Rational());
    // The smallest i64 numerator is even, so dividing both parts by 2 gives -4611686018427387904/1
    // exactly; the reduction must handle that extreme value.
    EXPECT_EQ(read_ok<Rational>(R"({"numerator":-9223372036854775808,"denominator":2})"),
              rational::exact(-4611686018427387904, 1));

    // The escaped tab and newline count as blanks to trim, along with spaces, leaving the bare
    // word.
    auto trimmed = json::read_document("\"  \\t Verse\\n \"", read_name);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(*trimmed, std::optional<std::string>("Verse"));

    // A track parameter may point at no track; null reads as a track value holding no id, not as a
    // failure.
    auto none = json::read_document(R"({"track":null})", read_json<model::ParameterValue>);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, model::ParameterValue::track(std::nullopt));

    // Only the object form may give members in any order; in the array form the tonic must come
    // first, so a mode in first place fails.
    auto key = json::read_document(R"(["minor",9])", read_optional_key);
    EXPECT_FALSE(key) << "the array form keeps the declared order, tonic first";
}

TEST(SmallValues, WrittenForms) {
    // A negative value keeps its sign on the numerator with a positive denominator.
    EXPECT_EQ(written(rational::exact(-3, 2)), R"({"numerator":-3,"denominator":2})");
    EXPECT_EQ(written(model::ObjectId{7, 1}), R"({"replica":7,"sequence":1})");
    // The order key is written as its bytes in order, the same array form it is read from.
    EXPECT_EQ(written(*model::OrderKey::from_bytes({127, 64})), "[127,64]");
    // A named value is written as the bare string; the {"name":null} form is accepted only when
    // reading.
    EXPECT_EQ(written(model::TrackColor::graphite), R"("graphite")");
    EXPECT_EQ(written(std::optional<units::KeyRecord>()), "null");
    EXPECT_EQ(written(std::optional(units::KeyRecord{9, units::KeyMode::minor})), R"({"tonic":9,"mode":"minor"})");
    EXPECT_EQ(written(model::TimeSignatureRecord{6, units::NoteValue::eighth}),
              R"({"beats_per_bar":6,"beat_unit":"eighth"})");
    // A number is written as a double, so 2000 gains a decimal point.
    EXPECT_EQ(written(model::ParameterValue::number(2000)), R"({"number":2000.0})");
    // A value JSON cannot hold, here infinity, is written as null inside the number variant.
    EXPECT_EQ(written(model::ParameterValue::number(std::numeric_limits<double>::infinity())), R"({"number":null})");
    EXPECT_EQ(written(model::ParameterValue::toggle(false)), R"({"toggle":false})");
    EXPECT_EQ(written(model::ParameterValue::track(model::ObjectId{1, 2})),
              R"({"track":{"replica":1,"sequence":2}})");
    EXPECT_EQ(written(model::ParameterValue::track(std::nullopt)), R"({"track":null})");

    // Each hyphen becomes one blank. Text without hyphens comes back unchanged, and empty text
    // stays empty.
    EXPECT_EQ(hyphens_to_blanks("band-pass"), "band pass");
    EXPECT_EQ(hyphens_to_blanks("gain"), "gain");
    EXPECT_EQ(hyphens_to_blanks(""), "");
}

TEST(SmallValues, NameMatchersCompareWholeNames) {
    EXPECT_EQ(track_color_from_name("teal"), model::TrackColor::teal);
    EXPECT_EQ(device_kind_from_name("plugin"), model::DeviceKind::plugin);
    EXPECT_EQ(note_value_from_name("eighth"), units::NoteValue::eighth);
    EXPECT_EQ(parameter_value_kind_from_name("track"), model::ParameterValueKind::track);
    // Near misses in case, length and trailing blank all fail, showing that a name is matched
    // whole and byte for byte, never by prefix or after trimming.
    for (std::string_view near : {"Teal", "tea", "teal "}) EXPECT_FALSE(track_color_from_name(near)) << near;
    // A name from a different table fails here, and the failure lists every name of the device
    // kind table in its own order.
    EXPECT_EQ(device_kind_from_name("track").error().text,
              "unknown variant `track`, expected one of `synth`, `drums`, `sampler`, `reverb`, `equalizer`, "
              "`compressor`, `ducker`, `gate`, `limiter`, `delay`, `filter`, `drive`, `chorus`, `utility`, "
              "`plugin`");
}

// MemberWriter puts commas between members and closes the object on finish; each field writer adds
// one keyed member.
TEST(FieldWriters, CommasKeysAndVersionVectors) {
    std::string out;
    MemberWriter members(out);
    write_object_id_field(members, "id", {1, 2});
    write_order_field(members, model::OrderKey::middle());
    write_name_field(members, "a \"b\" \x01 caf\xc3\xa9 a/b");
    commands::Covers covers;
    // Replica 10 is inserted before 9, yet the output lists 9 first: keys follow numeric order,
    // where text order would put "10" first.
    covers.entries[10] = {5, 0, 10};
    covers.entries[9] = {6, 1, 9};
    write_covers_field(members, "seen", covers);
    // Empty covers still write their key, with the value {}.
    write_covers_field(members, "covered", {});
    members.finish();
    EXPECT_EQ(out,
              R"({"id":{"replica":1,"sequence":2},"order":[128],"name":"a \"b\" \u0001 café a/b",)"
              R"("seen":{"9":{"physical":6,"logical":1,"replica":9},"10":{"physical":5,"logical":0,"replica":10}},)"
              R"("covered":{}})");
}

// next_element gives a Result holding an optional: a value for each element, and an empty optional
// once the array closes.
TEST(SharedReaders, ElementsOneByOneAndStructuralTexts) {
    json::Reader reader("[[1,2], [3,4]]");
    ASSERT_TRUE(reader.begin_array("a sequence"));
    auto first = next_element(reader, read_json<model::ObjectId>);
    ASSERT_TRUE(first && *first);
    EXPECT_EQ(**first, (model::ObjectId{1, 2}));
    auto second = next_element(reader, read_json<model::ObjectId>);
    ASSERT_TRUE(second && *second);
    EXPECT_EQ(**second, (model::ObjectId{3, 4}));
    auto end = next_element(reader, read_json<model::ObjectId>);
    ASSERT_TRUE(end);
    EXPECT_FALSE(*end) << "the array has ended";

    // The missing comma between the elements lets the first read succeed and makes the second fail
    // with the structural text.
    json::Reader broken("[[1,2] [3,4]]");
    ASSERT_TRUE(broken.begin_array("a sequence"));
    ASSERT_TRUE(next_element(broken, read_json<model::ObjectId>));
    EXPECT_EQ(next_element(broken, read_json<model::ObjectId>).error().text, "expected `,` or `]`");

    // The error text builders are checked directly. A table of two names is written "`a` or `b`",
    // while longer tables use "one of" with the names listed in order.
    constexpr std::string_view fields[] = {"id", "kind", "operations"};
    EXPECT_EQ(unknown_field_error("kinds", fields), "unknown field `kinds`, expected one of `id`, `kind`, `operations`");
    EXPECT_EQ(invalid_length_error(2, "struct ProjectRecord with 19 elements"),
              "invalid length 2, expected struct ProjectRecord with 19 elements");
    constexpr std::string_view modes[] = {"major", "minor"};
    EXPECT_EQ(unknown_variant_error("Major", modes), "unknown variant `Major`, expected `major` or `minor`");
}

}  // namespace
}  // namespace morvalet::versioning
