/*
 * Tests pin the JSON forms of edit kinds, fields, field values and operations: the exact text each
 * writer produces, the other forms readers also take, and the message each refused input yields.
 * Most tests are tables in which each Case pairs a reader with an input text and the expected
 * outcome, "ok" on success or the error message. The messages are compared in full, so rewording a
 * reader's error breaks these tables. Readable forms are checked to write back as the single form
 * the writer produces.
 */
#include "versioning/field_json.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "commands/song_fixture.hpp"
#include "versioning/operation_json.hpp"
#include "versioning/read_outcome.hpp"
#include "versioning/track_json.hpp"

namespace morvalet::versioning {
namespace field_json_test {

using namespace testing;
using command::Field;
using command::FieldKind;
using command::FieldValue;
namespace fv = command::field_value;

// Object ids {1,2}, {1,4} and {1,9} as written, concatenated into inputs so read results can be
// compared with the ids built in the tests; {1,4} plays the content and {1,9} the note.
const std::string id_1_2 = R"({"replica":1,"sequence":2})";
const std::string id_1_4 = R"({"replica":1,"sequence":4})";
const std::string id_1_9 = R"({"replica":1,"sequence":9})";

// Floats always carry a decimal point (Tempo{128} gives 128.0, Volume{-6} gives -6.0), and an
// order key of one byte 128 gives [128]. An empty OwnTempo or Note is written as a member holding
// null, while the song field tempo and the edit kind are bare names.
TEST(FieldJson, WrittenFormsAreExact) {
    const model::ObjectId parent{1, 2}, content{1, 4}, note{1, 9};
    EXPECT_EQ(written(FieldValue(fv::Tempo{128})), R"({"tempo":128.0})");
    EXPECT_EQ(written(FieldValue(fv::OwnTempo{})), R"({"own-tempo":null})");
    EXPECT_EQ(written(FieldValue(fv::Place{parent, command::testing::key(128)})),
              R"({"place":{"parent":{"replica":1,"sequence":2},"order":[128]}})");
    EXPECT_EQ(written(FieldValue(fv::Volume{-6})), R"({"volume":-6.0})");
    EXPECT_EQ(written(FieldValue(fv::Note{})), R"({"note":null})");
    EXPECT_EQ(written(Field::of_note(FieldKind::note_pitch, content, note)),
              R"({"note-pitch":{"content":{"replica":1,"sequence":4},"note":{"replica":1,"sequence":9}}})");
    EXPECT_EQ(written(Field::song(FieldKind::tempo)), R"("tempo")");
    EXPECT_EQ(written(Field::of(FieldKind::track_name, {3, 41})), R"({"track-name":{"replica":3,"sequence":41}})");
    EXPECT_EQ(written(Field::device_parameter({3, 7}, command::testing::name("cutoff"))),
              R"({"device-parameter":[{"replica":3,"sequence":7},"cutoff"]})");
    EXPECT_EQ(written(command::EditKind::restore_earlier_value), R"("restore-earlier-value")");
}

// Song fields read bare, as a member holding null, or with whitespace around tokens; any other
// data is refused. A variant that needs data, given bare, is refused with the kind of data it
// expects: newtype, struct or tuple.
TEST(FieldJson, FieldsReadTheirFormsAndRefuseTheOthers) {
    // The expected text is built from the list of field kind names, so the table follows that list
    // when kinds are added.
    const std::string unknown_field = json::unknown_variant_text("Tempo", command::field_kind_names);
    // The start of a device-parameter tuple up to the comma after the device id; each case appends
    // the name and the closing brackets.
    const std::string parameter = "{\"device-parameter\":[" + id_1_2 + ",";
    // Parameter names must be lowercase words joined by single hyphens; a single word of 32
    // letters is also refused, so length is bounded too. A note field takes its two ids as an
    // object in any member order or as the array [content, note]. An object with two members, an
    // empty object or a bare number gives "expected value", and names are matched
    // case-sensitively, so "Tempo" is unknown.
    const Case cases[] = {
        {outcome<Field>, R"("tempo")", "ok"},
        {outcome<Field>, R"({"tempo":null})", "ok"},
        {outcome<Field>, R"( { "tempo" : null } )", "ok"},
        {outcome<Field>, R"({"tempo":1})", "invalid type: integer `1`, expected unit"},
        {outcome<Field>, R"("track-name")", "invalid type: unit variant, expected newtype variant"},
        {outcome<Field>, R"("note-pitch")", "invalid type: unit variant, expected struct variant"},
        {outcome<Field>, R"("device-parameter")", "invalid type: unit variant, expected tuple variant"},
        {outcome<Field>, parameter + "\"low-cut\"]}", "ok"},
        {outcome<Field>, parameter + "\"Low-cut\"]}", "a parameter name is lowercase words joined by hyphens"},
        {outcome<Field>, parameter + "\"low--cut\"]}", "a parameter name is lowercase words joined by hyphens"},
        {outcome<Field>, parameter + "\"-low\"]}", "a parameter name is lowercase words joined by hyphens"},
        {outcome<Field>, parameter + "\"low-\"]}", "a parameter name is lowercase words joined by hyphens"},
        {outcome<Field>, parameter + "\"" + std::string(32, 'a') + "\"]}",
         "a parameter name is lowercase words joined by hyphens"},
        {outcome<Field>, parameter + "\"a\",1]}", "trailing characters"},
        {outcome<Field>, "{\"device-parameter\":[" + id_1_2 + "]}",
         "invalid length 1, expected tuple variant Field::DeviceParameter with 2 elements"},
        {outcome<Field>, "{\"device-parameter\":{\"device\":" + id_1_2 + "}}",
         "invalid type: map, expected tuple variant"},
        {outcome<Field>, "{\"note-pitch\":{\"note\":" + id_1_9 + ",\"content\":" + id_1_4 + "}}", "ok"},
        {outcome<Field>, "{\"note-pitch\":[" + id_1_4 + "," + id_1_9 + "]}", "ok"},
        {outcome<Field>, R"({"note-velocity":{}})", "missing field `content`"},
        {outcome<Field>, "{\"note-start\":[" + id_1_4 + "]}",
         "invalid length 1, expected struct variant Field::NoteStart with 2 elements"},
        {outcome<Field>, "{\"track-name\":" + id_1_2 + ",\"tempo\":null}", "expected value"},
        {outcome<Field>, R"({})", "expected value"},
        {outcome<Field>, R"(7)", "expected value"},
        {outcome<Field>, R"({"Tempo":null})", unknown_field},
    };
    // Streaming the input text into the failure message names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;

    // Members given as note then content still land in their places: content {1,4}, note {1,9}.
    const auto note = read_ok<Field>("{\"note-pitch\":{\"note\":" + id_1_9 + ",\"content\":" + id_1_4 + "}}");
    EXPECT_EQ(note, Field::of_note(FieldKind::note_pitch, {1, 4}, {1, 9}));
    EXPECT_EQ(read_ok<Field>(R"({"metronome":null})"), Field::song(FieldKind::metronome));
}

// Each rule is checked at read time with inclusive bounds: velocity 1 to 127, swing 0 to 100,
// tempo 20 to 400, volume -60 to 12, pan -1 to 1, transposition -24 to 24, tonic 0 to 11. A number
// the integer type cannot hold fails on the type first: velocity 300 gives the u8 message, while
// 128 fits u8 and fails the velocity rule.
TEST(FieldJson, FieldValuesKeepTheirRules) {
    const std::string unknown_color = json::unknown_variant_text("Teal", model::track_color_names);
    const std::string velocity = "a velocity lies between 1 and 127";
    const std::string tempo = "a tempo lies between 20 and 400 beats per minute";
    const std::string volume = "a volume lies between silence and +12 dB";
    const std::string hash = "a content hash is 64 lowercase hexadecimal digits";
    // Swing takes only integers, so 50.0 is refused by type. Null is refused for tempo and volume
    // but allowed for own-tempo, key, note and state. A hash must be 64 lowercase hex digits; 63
    // letters plus a final uppercase B has the right length and still fails. An order key may
    // start with zero but not end with it. Place accepts unknown members and the array form.
    const Case cases[] = {
        {outcome<FieldValue>, R"({"velocity":1})", "ok"},
        {outcome<FieldValue>, R"({"velocity":127})", "ok"},
        {outcome<FieldValue>, R"({"velocity":0})", velocity},
        {outcome<FieldValue>, R"({"velocity":128})", velocity},
        {outcome<FieldValue>, R"({"velocity":300})", "invalid value: integer `300`, expected u8"},
        {outcome<FieldValue>, R"("velocity")", "invalid type: unit variant, expected newtype variant"},
        {outcome<FieldValue>, R"("place")", "invalid type: unit variant, expected struct variant"},
        {outcome<FieldValue>, R"({"swing":100})", "ok"},
        {outcome<FieldValue>, R"({"swing":101})", "swing is 0 to 100 percent"},
        {outcome<FieldValue>, R"({"swing":50.0})", "invalid type: floating point `50.0`, expected u8"},
        {outcome<FieldValue>, R"({"tempo":20})", "ok"},
        {outcome<FieldValue>, R"({"tempo":400})", "ok"},
        {outcome<FieldValue>, R"({"tempo":19.99})", tempo},
        {outcome<FieldValue>, R"({"tempo":400.01})", tempo},
        {outcome<FieldValue>, R"({"tempo":null})", "invalid type: null, expected f64"},
        {outcome<FieldValue>, R"({"own-tempo":null})", "ok"},
        {outcome<FieldValue>, R"({"own-tempo":10})", tempo},
        {outcome<FieldValue>, R"({"own-tempo":19.9})", tempo},
        {outcome<FieldValue>, R"({"volume":-60})", "ok"},
        {outcome<FieldValue>, R"({"volume":12.0})", "ok"},
        {outcome<FieldValue>, R"({"volume":-60.5})", volume},
        {outcome<FieldValue>, R"({"volume":12.01})", volume},
        {outcome<FieldValue>, R"({"volume":1e39})", volume},
        {outcome<FieldValue>, R"({"volume":null})", "invalid type: null, expected f32"},
        {outcome<FieldValue>, R"({"pan":-1})", "ok"},
        {outcome<FieldValue>, R"({"pan":1.01})", "a pan lies between -1 (left) and 1 (right)"},
        {outcome<FieldValue>, R"({"level":null})", "invalid type: null, expected f32"},
        {outcome<FieldValue>, R"({"level":1e39})", "ok"},
        {outcome<FieldValue>, R"({"transposition":-24})", "ok"},
        {outcome<FieldValue>, R"({"transposition":25})", "a recording is moved in pitch by at most two octaves"},
        {outcome<FieldValue>, R"({"key":null})", "ok"},
        {outcome<FieldValue>, R"({"key":{"tonic":12,"mode":"major"}})", "a tonic is a pitch class from C (0) to B (11)"},
        {outcome<FieldValue>, R"({"name":"   "})", "a name is not empty after trimming"},
        {outcome<FieldValue>, R"({"note":""})", "a name is not empty after trimming"},
        {outcome<FieldValue>, R"({"note":null})", "ok"},
        {outcome<FieldValue>, R"({"state":null})", "ok"},
        {outcome<FieldValue>, "{\"state\":\"" + std::string(63, 'a') + "\"}", hash},
        {outcome<FieldValue>, "{\"state\":\"" + std::string(63, 'a') + "B\"}", hash},
        {outcome<FieldValue>, R"({"order":[]})", "an order key is not empty and does not end in zero"},
        {outcome<FieldValue>, R"({"order":[0,5]})", "ok"},
        {outcome<FieldValue>, R"({"order":[5,0]})", "an order key is not empty and does not end in zero"},
        {outcome<FieldValue>, "{\"place\":{\"order\":[5],\"extra\":1,\"parent\":" + id_1_2 + "}}", "ok"},
        {outcome<FieldValue>, "{\"place\":[" + id_1_2 + ",[5]]}", "ok"},
        {outcome<FieldValue>, "{\"place\":[" + id_1_2 + "]}",
         "invalid length 1, expected struct variant FieldValue::Place with 2 elements"},
        {outcome<FieldValue>, R"({"place":{}})", "missing field `parent`"},
        {outcome<FieldValue>, R"({"color":"Teal"})",
         unknown_color},
        {outcome<FieldValue>, R"({"following":"repitched"})", "ok"},
        {outcome<FieldValue>, R"({"parameter":{"choice":"Low"}})",
         "a catalogue name is lowercase words joined by hyphens"},
        {outcome<FieldValue>, R"({"volume":1,"pan":0})", "expected value"},
        {outcome<FieldValue>, R"({})", "expected value"},
        {outcome<FieldValue>, R"([])", "expected value"},
        {outcome<FieldValue>, R"(-6)", "expected value"},
        {outcome<FieldValue>, R"({"position":{"numerator":1,"denominator":0}})",
         "a rational needs a non-zero denominator and a value that fits"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;

    // Names are trimmed on read: "  Bass \t" becomes "Bass", and a name that trims to nothing is
    // refused.
    const auto name = read_ok<FieldValue>(R"({"name":"  Bass \t"})");
    EXPECT_EQ(std::get<fv::Name>(name).text, "Bass");
    // {"own-tempo":null} reads as an OwnTempo whose bpm is empty, the value that writes back as
    // null.
    EXPECT_FALSE(std::get<fv::OwnTempo>(read_ok<FieldValue>(R"({"own-tempo":null})")).bpm.has_value());
}

// Edit kinds read by their hyphenated name, bare or as a member holding null, and only an exact
// name matches: "mut" and "mutes" are unknown.
TEST(FieldJson, EditKindsByName) {
    EXPECT_EQ(read_ok<command::EditKind>(R"("restore-earlier-value")"), command::EditKind::restore_earlier_value);
    // Pins mute to the value 16, so reordering the enumeration breaks this test.
    EXPECT_EQ(static_cast<int>(read_ok<command::EditKind>(R"({"mute":null})")), 16);
    EXPECT_EQ(read_ok<command::EditKind>(R"({"paste":null})"), command::EditKind::paste);
    const auto unknown = outcome<command::EditKind>(R"("mutes")");
    // The unknown-variant message lists every name in declaration order, from rename-project and
    // write-note to keep-as-is and restore-earlier-value.
    EXPECT_THAT(unknown, ::testing::StartsWith("unknown variant `mutes`, expected one of `rename-project`, `write-note`"));
    EXPECT_THAT(unknown, ::testing::EndsWith("`keep-as-is`, `restore-earlier-value`"));
    EXPECT_THAT(outcome<command::EditKind>(R"("mut")"), ::testing::StartsWith("unknown variant `mut`"));
    EXPECT_EQ(outcome<command::EditKind>(R"({"mute":0})"), "invalid type: integer `0`, expected unit");
}

// Outcome of reading a whole list of operations, used by the last table rows.
std::string operations(std::string_view text) { return outcome_of(text, read_operations); }

// The writer emits an assign as an object with field, from and to in that order. The reader also
// takes other member orders, the array [field, from, to], unknown extra members, the field as
// {"metronome":null} and whitespace between tokens, and each reads back to write the same text.
TEST(OperationJson, ReadsTheFormsTheWriterNeverMakes) {
    using command::Operation;
    const std::string in_order = R"({"assign":{"field":"metronome","from":{"flag":false},"to":{"flag":true}}})";
    const std::string written_form = written(Operation(command::operation::Assign{
        Field::song(FieldKind::metronome), fv::Flag{false}, fv::Flag{true}}));
    EXPECT_EQ(written_form, in_order);
    for (const std::string& text : {
             in_order,
             std::string(R"({"assign":{"to":{"flag":true},"from":{"flag":false},"field":"metronome"}})"),
             std::string(R"({"assign":["metronome",{"flag":false},{"flag":true}]})"),
             std::string(R"({"assign":{"extra":[1,{}],"field":{"metronome":null},"from":{"flag":false},"to":{"flag":true}}})"),
             std::string(" {\n \"assign\" : [ \"metronome\" , { \"flag\" : false } , { \"flag\" : true } ] } "),
         })
        EXPECT_EQ(written(read_ok<Operation>(text)), in_order) << text;

    const std::string unknown_operation = json::unknown_variant_text("rename", command::operation_names);
    // The track record is produced by its own writer so the create-track case embeds a form that
    // reader accepts.
    std::string track;
    write_json(command::testing::track({1, 2}, {1, 1}, 0x80, "A"), track);
    // An operation is an object of exactly one member; a list of operations must be a JSON array,
    // so an empty array reads and a bare object is refused.
    const Case cases[] = {
        {outcome<Operation>, R"("create-track")", "invalid type: unit variant, expected newtype variant"},
        {outcome<Operation>, R"("assign")", "invalid type: unit variant, expected struct variant"},
        {outcome<Operation>, R"("remove-point")", "invalid type: unit variant, expected struct variant"},
        {outcome<Operation>, "{\"create-track\":" + track + "}", "ok"},
        {outcome<Operation>, "{\"create-track\":" + track + ",\"delete-track\":" + track + "}", "expected value"},
        {outcome<Operation>, R"({})", "expected value"},
        {outcome<Operation>, R"({"assign":{"field":"tempo","from":{"tempo":120}}})", "missing field `to`"},
        {outcome<Operation>, R"({"assign":["tempo",{"tempo":120}]})",
         "invalid length 2, expected struct variant Operation::Assign with 3 elements"},
        {outcome<Operation>, R"({"insert-note":[{"replica":1,"sequence":5}]})",
         "invalid length 1, expected struct variant Operation::InsertNote with 2 elements"},
        {outcome<Operation>, R"({"rename":{}})", unknown_operation},
        {operations, "[]", "ok"},
        {operations, "[{}]", "expected value"},
        {operations, R"({"assign":{}})", "invalid type: map, expected a sequence"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

// The song field project-name writes as a bare name inside the assign, and both values are
// compared with field_values_equal after reading back.
TEST(OperationJson, AnAssignOfTheSongNameReadsBackEqual) {
    const command::operation::Assign assign{Field::song(FieldKind::project_name), fv::Name{"Old"}, fv::Name{"New"}};
    const std::string text = written(command::Operation(assign));
    EXPECT_EQ(text, R"({"assign":{"field":"project-name","from":{"name":"Old"},"to":{"name":"New"}}})");
    const auto read = std::get<command::operation::Assign>(read_ok<command::Operation>(text));
    EXPECT_EQ(read.field, assign.field);
    EXPECT_TRUE(command::field_values_equal(read.from, assign.from));
    EXPECT_TRUE(command::field_values_equal(read.to, assign.to));
}

}  // namespace
}  // namespace morvalet::versioning
