/*
 * Checks the JSON readers and writers of clips, contents, notes and audio references. Most cases
 * build a text by hand, read it as one record type through `outcome`, and compare the result with
 * an expected message, where "ok" marks success. The other tests check the exact written form from
 * `written`, and check that `read_ok` on that text gives back an equal record, so writing and
 * reading must stay in step.
 */
#include "versioning/clip_json.hpp"

#include <gtest/gtest.h>

#include "versioning/read_outcome.hpp"

namespace morvalet::versioning {
namespace clip_json_test {

using namespace testing;
using rational::exact;

// Sixty-four lowercase hexadecimal digits, so this passes the content hash rule; the upper-case
// copy in the readers test fails it.
const std::string hash(64, 'e');

// Builds a note in its array form [id, pitch, start, length, velocity]. The parts are pasted in as
// raw JSON text, so callers pass ids and rationals already bracketed.
std::string note(std::string_view id, std::string_view pitch, std::string_view start, std::string_view length,
                 std::string_view velocity) {
    return std::string("[") + std::string(id) + "," + std::string(pitch) + "," + std::string(start) + "," +
           std::string(length) + "," + std::string(velocity) + "]";
}

// Builds an audio reference in array form with the shared hash first. For example audio("0,0.0")
// gives the hash, then offset 0, then gain 0.0.
std::string audio(std::string_view rest) { return "[\"" + hash + "\"," + std::string(rest) + "]"; }

TEST(ClipJson, RulesOfTheReaders) {
    // The fields every clip case shares; each case appends start, length, offset, fades and name
    // to it.
    const std::string clip_head = R"({"id":[1,9],"track":[1,1],"content":[1,8],)";
    // The largest 64-bit numerator, used for both start and length so that their sum, the clip's
    // end, cannot be held.
    const std::string near_max = "[9223372036854775807,1]";
    const std::string valid_note = note("[1,1]", "6000", "[0,1]", "[1,1]", "100");
    const std::string upper_hash = "[\"" + std::string(64, 'E') + "\",0,0.0]";
    // Index 1 is the clip's array form with eight elements where nine are expected. Indexes 2 to 4
    // break the start, length and end rule in turn. Indexes 11 to 13 give a bare variant name, an
    // array, and an object with two variants.
    const std::string cases_text[] = {
        clip_head + R"("start":[0,1],"length":[4,1],"content_offset":[0,1],"name":" Verse "})",
        R"([[1,9],[1,1],[1,8],[0,1],[4,1],[0,1],[0,1],[0,1]])",
        clip_head + R"("start":[-1,4],"length":[4,1],"content_offset":[0,1],"name":"a"})",
        clip_head + R"("start":[0,1],"length":[0,1],"content_offset":[0,1],"name":"a"})",
        clip_head + R"("start":)" + near_max + R"(,"length":)" + near_max + R"(,"content_offset":[0,1],"name":"a"})",
        clip_head + R"("start":[0,1],"length":[1,1],"content_offset":[-1,1],"name":"a"})",
        clip_head + R"("start":[0,1],"length":[1,1],"content_offset":[0,1],"fade_out":[-1,4],"name":"a"})",
        clip_head + R"("start":[0,1],"length":[1,1],"content_offset":[0,1],"name":"  "})",
        R"({"Notes":[]})",
        R"({"Notes":[)" + valid_note + "," + valid_note + "]}",
        R"({"notes":[]})",
        R"("Notes")",
        R"(["Notes"])",
        R"({"Notes":[],"Audio":[]})",
        R"({"Audio":)" + audio("0,0.0") + "}",
        R"({"Audio":)" + upper_hash + "}",
    };
    // Each case pairs a reader with a text and the message it must give. The rule messages come
    // from the model's checks, and the others from the JSON layer.
    const Case cases[] = {
        {outcome<model::ClipRecord>, cases_text[0], "ok"},
        {outcome<model::ClipRecord>, cases_text[1], "invalid length 8, expected struct ClipRecord with 9 elements"},
        {outcome<model::ClipRecord>, cases_text[2],
         "a clip starts at or after bar one, has a length, and ends where it can be told"},
        {outcome<model::ClipRecord>, cases_text[3],
         "a clip starts at or after bar one, has a length, and ends where it can be told"},
        {outcome<model::ClipRecord>, cases_text[4],
         "a clip starts at or after bar one, has a length, and ends where it can be told"},
        {outcome<model::ClipRecord>, cases_text[5], "a clip's content offset is not negative"},
        {outcome<model::ClipRecord>, cases_text[6], "a clip's fades are not negative"},
        {outcome<model::ClipRecord>, cases_text[7], "a name is not empty after trimming"},
        {outcome<model::ContentRecord>, cases_text[8], "ok"},
        {outcome<model::ContentRecord>, cases_text[9], "each note of a content appears once"},
        {outcome<model::ContentRecord>, cases_text[10], "unknown variant `notes`, expected `Notes` or `Audio`"},
        {outcome<model::ContentRecord>, cases_text[11], "invalid type: unit variant, expected newtype variant"},
        {outcome<model::ContentRecord>, cases_text[12], "expected value"},
        {outcome<model::ContentRecord>, cases_text[13], "expected value"},
        {outcome<model::ContentRecord>, cases_text[14], "ok"},
        {outcome<model::ContentRecord>, cases_text[15], "a content hash is 64 lowercase hexadecimal digits"},
    };
    // The text is streamed into a failure report so the failing case can be found.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;

    // Positional audio fields, in written order: recording, offset, gain, following, tempo,
    // transposition, reversed. 1e40 is beyond the float range, so the gain is not finite. 20 and
    // 400 are the accepted edges of the tempo range. The last text has eight elements.
    const std::string audio_texts[] = {
        audio("-1,0.0"),  audio("0,1e40"),          audio("0,0.0,\"repitched\",19.9"),
        audio("0,0.0,\"repitched\",400.1"), audio("0,0.0,\"repitched\",20"), audio("0,0.0,\"repitched\",400,-24,true"),
        audio("0,0.0,\"as-recorded\",null,25"),   audio("0,0.0,\"as-recorded\",null,200"),
        audio("-1,0.0,\"as-recorded\",null,0,false,1"),
    };
    const std::string_view audio_expected[] = {
        "a recording is used from its first frame or later, at a finite gain",
        "a recording is used from its first frame or later, at a finite gain",
        "a tempo lies between 20 and 400 beats per minute",
        "a tempo lies between 20 and 400 beats per minute",
        "ok",
        "ok",
        "a recording is moved in pitch by at most two octaves",
        "invalid value: integer `200`, expected i8",
        // The malformed end is found before the whole-record rule.
        "trailing characters",
    };
    // The two arrays are paired by index, so they must stay the same length and order.
    for (std::size_t i = 0; i < std::size(audio_texts); ++i)
        EXPECT_EQ(outcome<model::AudioReferenceRecord>(audio_texts[i]), audio_expected[i]) << audio_texts[i];

    // Velocities 0 and 128 fail the model rule, while 256 does not fit an 8-bit unsigned value and
    // fails in parsing. For pitch, 12700 is accepted and both 12701 and -1 are rejected.
    const std::string note_cases[][2] = {
        {note("[1,1]", "6000", "[0,1]", "[1,1]", "0"), "a velocity lies between 1 and 127"},
        {note("[1,1]", "6000", "[0,1]", "[1,1]", "128"), "a velocity lies between 1 and 127"},
        {note("[1,1]", "6000", "[0,1]", "[1,1]", "256"), "invalid value: integer `256`, expected u8"},
        {note("[1,1]", "12700", "[0,1]", "[1,1]", "1"), "ok"},
        {note("[1,1]", "12701", "[0,1]", "[1,1]", "127"),
         "a note is within the MIDI range, starts within its content and has a length"},
        {note("[1,1]", "-1", "[0,1]", "[1,1]", "127"),
         "a note is within the MIDI range, starts within its content and has a length"},
        {note("[1,1]", "6000", "[0,1]", "[0,1]", "127"),
         "a note is within the MIDI range, starts within its content and has a length"},
        {note("[1,1]", "6000", "[-1,2]", "[1,1]", "127"),
         "a note is within the MIDI range, starts within its content and has a length"},
        // A velocity rule fires while reading, before the whole-note rule.
        {note("[1,1]", "-1", "[0,1]", "[0,1]", "0"), "a velocity lies between 1 and 127"},
    };
    for (const auto& [text, expected] : note_cases) EXPECT_EQ(outcome<model::NoteRecord>(text), expected) << text;
}

// Reads the object form with keys out of order and the fades left out.
TEST(ClipJson, ClipDefaultsAndWrittenForm) {
    const auto clip = read_ok<model::ClipRecord>(
        R"({"name":" Verse ","id":[1,9],"track":[1,1],"content":[1,8],"start":[8,1],"length":[4,1],)"
        R"("content_offset":[1,2]})");
    // Missing fades default to a zero rational.
    EXPECT_EQ(clip.fade_in, units::Rational());
    EXPECT_EQ(clip.fade_out, units::Rational());
    // The name is trimmed: " Verse " becomes "Verse".
    EXPECT_EQ(clip.name, "Verse");
    // The end is start plus length: 8 + 4 = 12.
    EXPECT_EQ(clip.end, exact(12, 1)) << "the check fills in the end";

    // Only the fade that differs from zero is written: fade_in stays zero and is left out, while
    // fade_out is set to 1/2 and appears. Ids are written as replica and sequence objects, and
    // rationals as numerator and denominator objects.
    model::ClipRecord faded = clip;
    faded.fade_out = exact(1, 2);
    const std::string text = written(faded);
    EXPECT_EQ(text,
              R"({"id":{"replica":1,"sequence":9},"track":{"replica":1,"sequence":1},)"
              R"("content":{"replica":1,"sequence":8},"start":{"numerator":8,"denominator":1},)"
              R"("length":{"numerator":4,"denominator":1},"content_offset":{"numerator":1,"denominator":2},)"
              R"("fade_out":{"numerator":1,"denominator":2},"name":"Verse"})");
    // Reading the written object form back gives the same record, including the end the check
    // fills in.
    EXPECT_EQ(read_ok<model::ClipRecord>(text), faded);
}

TEST(ClipJson, ContentsWrittenAndReadBack) {
    // A default reference writes only recording, offset and gain; following, tempo, transposition
    // and reversed are left out.
    model::AudioReferenceRecord plain;
    plain.recording = *model::content_hash_from_hex(hash);
    model::ContentRecord recording{plain};
    EXPECT_EQ(written(recording), R"({"Audio":{"recording":")" + hash + R"(","offset":0,"gain":0.0}})");
    // An array of three elements reads back equal to the default record.
    EXPECT_EQ(read_ok<model::ContentRecord>(R"({"Audio":)" + audio("0,0.0") + "}"), recording) << "three elements take the defaults";

    // Every optional field is set, so each one is written, and following uses its hyphenated name.
    model::AudioReferenceRecord full = plain;
    full.offset = 44100;
    full.gain = -3.5f;
    full.following = model::AudioFollowing::keeping_pitch;
    full.tempo = 96.5;
    full.transposition = -7;
    full.reversed = true;
    EXPECT_EQ(written(full), R"({"recording":")" + hash +
                                 R"(","offset":44100,"gain":-3.5,"following":"keeping-pitch","tempo":96.5,)"
                                 R"("transposition":-7,"reversed":true})");
    EXPECT_EQ(read_ok<model::AudioReferenceRecord>(written(full)), full);

    // Keyed by note id. {1,7} sorts before {2,1} because the replica is compared first.
    model::NoteMap notes;
    // Inserted out of id order; written in it.
    notes[{2, 1}] = {{2, 1}, 6900, exact(1, 2), exact(1, 4), 90};
    notes[{1, 7}] = {{1, 7}, 6000, units::Rational(), exact(1, 1), 100};
    const model::ContentRecord phrase{notes};
    const std::string text = written(phrase);
    EXPECT_EQ(text,
              R"({"Notes":[{"id":{"replica":1,"sequence":7},"pitch":6000,"start":{"numerator":0,"denominator":1},)"
              R"("length":{"numerator":1,"denominator":1},"velocity":100},{"id":{"replica":2,"sequence":1},)"
              R"("pitch":6900,"start":{"numerator":1,"denominator":2},"length":{"numerator":1,"denominator":4},)"
              R"("velocity":90}]})");
    // Reading the written list back gives the same map.
    EXPECT_EQ(read_ok<model::ContentRecord>(text), phrase);
}

}  // namespace
}  // namespace morvalet::versioning
