/*
 * Tests the text form of clipboard payloads. It checks that writing then reading gives back every
 * kind of payload, that the keys are written in an exact order, and which texts read and which do
 * not, case by case. Helpers build notes and clips, and build texts that are valid except for one
 * field a case changes or removes, so each case isolates one rule. The cases cover the tag line,
 * the object's structure, and the value rules for notes, clips and their audio or note content.
 */
#include "application/clipboard/payload_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvalet::application {

namespace payload_text_test {

using command::CopiedClip;
using command::CopiedNote;
using units::Rational;

// Shorthand for a rational built with from_reduced; every call here passes a fraction already in
// lowest terms.
Rational ratio(std::int64_t numerator, std::uint64_t denominator) {
    return Rational::from_reduced(numerator, denominator);
}

CopiedNote note(std::int32_t pitch, Rational offset) {
    // The aggregate follows the struct's member order: offset, then length 1/2, original_start
    // 7/4, the pitch and velocity 90. The expected text in WritesTheKeysInTheirOrder shows these
    // values.
    return CopiedNote{offset, ratio(1, 2), ratio(7, 4), pitch, 90};
}

CopiedClip notes_clip() {
    model::NoteMap notes;
    // Keyed by note id. Pitch 12700 and velocity 127 are the largest values the reading cases
    // below accept.
    notes[{2, 1}] = model::NoteRecord{{2, 1}, 6400, ratio(1, 3), ratio(1, 1), 1};
    notes[{1, 9}] = model::NoteRecord{{1, 9}, 12700, ratio(0, 1), ratio(5, 2), 127};
    CopiedClip clip;
    // Quotes in the name check that the writer escapes them and the reader undoes it.
    clip.name = "Verse \"A\"";
    clip.offset = ratio(3, 1);
    clip.row = 2;
    clip.length = ratio(8, 1);
    clip.content_offset = ratio(1, 4);
    clip.fade_in = ratio(1, 8);
    clip.source_track = {4, 17};
    clip.content.value = std::move(notes);
    return clip;
}

// Sets a recording hash with only its first and last bytes non-zero, plus the optional audio
// settings that the reader otherwise defaults.
CopiedClip audio_clip(model::AudioFollowing following, std::optional<double> tempo, std::int8_t transposition,
                      bool reversed) {
    model::AudioReferenceRecord audio;
    audio.recording.bytes[0] = 0xab;
    audio.recording.bytes[31] = 0x01;
    audio.offset = 44100;
    audio.gain = -3.5f;
    audio.following = following;
    audio.tempo = tempo;
    audio.transposition = transposition;
    audio.reversed = reversed;
    CopiedClip clip;
    clip.name = "take";
    clip.length = ratio(2, 1);
    clip.fade_out = ratio(1, 2);
    clip.source_track = {1, 1};
    clip.content.value = audio;
    return clip;
}

// A valid notes payload whose one note can be varied field by field.
std::string notes_text(const std::string& note_fields) {
    // Wraps one note's members in a complete notes payload, so a case can change or remove a
    // single field.
    return std::string(clipboard_tag) + "\n{\"kind\":\"notes\",\"items\":[{" + note_fields + "}]}";
}

// Note members in the written order. The original_start of 6/4 is not reduced in the text and
// reads back equal to ratio(3, 2).
const std::string good_note =
    R"("pitch":6000,"offset":{"numerator":0,"denominator":1},"length":{"numerator":1,"denominator":2},)"
    R"("velocity":100,"original_start":{"numerator":6,"denominator":4})";

// A valid clips payload whose one clip has the given audio reference.
std::string audio_text(const std::string& audio_fields, const std::string& more_clip_fields = {}) {
    // Builds a clips payload with one clip whose content is an Audio record. more_clip_fields goes
    // after offset inside the clip, e.g. a fade.
    return std::string(clipboard_tag) +
           "\n{\"kind\":\"clips\",\"items\":[{\"name\":\"a\",\"length\":{\"numerator\":1,\"denominator\":1},"
           "\"content_offset\":{\"numerator\":0,\"denominator\":1},\"content\":{\"Audio\":{" +
           audio_fields +
           "}},\"source_track\":{\"replica\":1,\"sequence\":2},\"row\":0,"
           "\"offset\":{\"numerator\":0,\"denominator\":1}" +
           more_clip_fields + "}]}";
}

// Sixty-four lowercase hex digits, the form the recording field accepts; the cases below shorten,
// lengthen or capitalize it to check that rule.
const std::string hash_hex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// The audio members every audio case starts from. Tempo, transposition, reversed and following are
// left out, so they take their defaults.
const std::string good_audio = "\"recording\":\"" + hash_hex + "\",\"offset\":0,\"gain\":0.0";

}  // namespace payload_text_test

TEST(ClipboardPayloadText, WritingThenReadingGivesThePayloadBack) {
    using namespace payload_text_test;
    // Covers both kinds, empty lists, no store, negative offsets and pitches, and a store with
    // non-ASCII letters and quotes, so escaping and UTF-8 both survive the round trip.
    const std::vector<studio::ClipboardPayload> payloads = {
        {std::vector<CopiedNote>{}, std::nullopt},
        {std::vector<CopiedNote>{note(6000, ratio(0, 1)), note(-200, ratio(-3, 2))}, "/home/a/Song/objects"},
        {std::vector<CopiedClip>{}, "/tmp/objects"},
        {std::vector<CopiedClip>{notes_clip(),
                                 audio_clip(model::AudioFollowing::as_recorded, std::nullopt, 0, false),
                                 audio_clip(model::AudioFollowing::repitched, 96.5, -24, true),
                                 audio_clip(model::AudioFollowing::keeping_pitch, 400.0, 24, false)},
         "/home/a/Ünïcode \"x\"/objects"},
    };
    for (const auto& payload : payloads) {
        const std::string text = write_clipboard_text(payload);
        SCOPED_TRACE(text);
        // Kind is written first, whichever variant the payload holds.
        EXPECT_TRUE(text.starts_with("morvalet-clipboard/1\n{\"kind\":"));
        EXPECT_EQ(read_clipboard_text(text), payload);
        // Every written text is also recognized as a payload, so text fields never receive it.
        EXPECT_TRUE(is_clipboard_payload(text));
    }
}

TEST(ClipboardPayloadText, WritesTheKeysInTheirOrder) {
    using namespace payload_text_test;
    const studio::ClipboardPayload payload{std::vector<CopiedNote>{note(6100, ratio(1, 4))}, "/p/objects"};
    // The exact text: compact JSON with no spaces, each record's keys in its writer's order, and
    // store last.
    EXPECT_EQ(write_clipboard_text(payload),
              "morvalet-clipboard/1\n{\"kind\":\"notes\",\"items\":[{\"pitch\":6100,"
              "\"offset\":{\"numerator\":1,\"denominator\":4},\"length\":{\"numerator\":1,\"denominator\":2},"
              "\"velocity\":90,\"original_start\":{\"numerator\":7,\"denominator\":4}}],\"store\":\"/p/objects\"}");
}

TEST(ClipboardPayloadText, AStoreThatIsNoUtf8LeavesOnlyTheTagLine) {
    using namespace payload_text_test;
    // A lone \xff byte is not valid UTF-8, so the writer stops after the tag line.
    const studio::ClipboardPayload payload{std::vector<CopiedNote>{}, std::filesystem::path("/p/\xff/objects")};
    const std::string text = write_clipboard_text(payload);
    EXPECT_EQ(text, "morvalet-clipboard/1\n");
    EXPECT_FALSE(read_clipboard_text(text));
}

TEST(ClipboardPayloadText, ReadsOnlyValidVersionOnePayloads) {
    using namespace payload_text_test;
    const std::string tag(clipboard_tag);
    const std::string empty_notes = "{\"kind\":\"notes\",\"items\":[]}";
    struct Case {
        std::string text;
        bool read;
    };
    // The tag must stand first and exactly; trailing spaces, a carriage return and blank lines
    // before the object are forgiven. Versions 2 and 10 are refused. After the object only white
    // space may follow, and the body must be one object with a known kind and an items array. No
    // key may appear twice.
    const Case cases[] = {
        {tag + "\n" + empty_notes, true},
        {tag + "  \r\n" + empty_notes, true},
        {tag + "\n \n" + empty_notes + " \n", true},
        {tag, false},
        {"\n" + tag + "\n" + empty_notes, false},
        {" " + tag + "\n" + empty_notes, false},
        {"morvalet-clipboard/2\n" + empty_notes, false},
        {"morvalet-clipboard/10\n" + empty_notes, false},
        {tag + "\n", false},
        {tag + "\n   ", false},
        {tag + "\n" + empty_notes + "x", false},
        {tag + "\n" + empty_notes + empty_notes, false},
        {tag + "\n[]", false},
        {tag + "\n{\"kind\":\"notes\"", false},
        // Keys in any order; unknown ones ignored; a store of null is none.
        {tag + "\n{\"store\":null,\"items\":[],\"kind\":\"clips\",\"extra\":[1,{}]}", true},
        {tag + "\n{\"kind\":\"notes\",\"kind\":\"notes\",\"items\":[]}", false},
        {tag + "\n{\"kind\":\"notes\",\"items\":[],\"items\":[]}", false},
        {tag + "\n{\"kind\":\"notes\",\"items\":[],\"store\":\"a\",\"store\":\"a\"}", false},
        {tag + "\n{\"items\":[]}", false},
        {tag + "\n{\"kind\":\"notes\"}", false},
        {tag + "\n{\"kind\":\"tracks\",\"items\":[]}", false},
        {tag + "\n{\"kind\":1,\"items\":[]}", false},
        {tag + "\n{\"kind\":\"notes\",\"items\":{}}", false},
        {tag + "\n{\"kind\":\"notes\",\"items\":[],\"store\":3}", false},
        // Items read with the record of the kind given, wherever it stands.
        {tag + "\n{\"items\":[{" + good_note + "}],\"kind\":\"notes\"}", true},
        {tag + "\n{\"items\":[{" + good_note + "}],\"kind\":\"clips\"}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Only whether a payload reads is checked here; the values read are checked in other
        // tests.
        EXPECT_EQ(read_clipboard_text(c.text).has_value(), c.read);
    }
}

TEST(ClipboardPayloadText, ChecksEveryValueByTheSongsRules) {
    using namespace payload_text_test;
    // Builds the JSON form of a rational from strings, so malformed numbers can be written too.
    const auto rational = [](std::string n, std::string d) {
        return "{\"numerator\":" + n + ",\"denominator\":" + d + "}";
    };
    const auto replace = [](std::string text, const std::string& from, const std::string& to) {
        // A piece that is missing is named in the failure message.
        const std::size_t at = text.find(from);
        if (at == std::string::npos) ADD_FAILURE() << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        bool read;
    };
    // One note record as it appears inside a clip's Notes content, with its id, pitch, start,
    // length and velocity.
    const std::string note_record = R"({"id":{"replica":1,"sequence":1},"pitch":6000,)"
                                    R"("start":{"numerator":0,"denominator":1},)"
                                    R"("length":{"numerator":1,"denominator":1},"velocity":64})";
    // Swaps the audio content of a valid clip for a Notes list and keeps every other clip member.
    const auto notes_content = [&](const std::string& notes) {
        return replace(audio_text(good_audio), "{\"Audio\":{" + good_audio + "}}", "{\"Notes\":[" + notes + "]}");
    };
    // Velocity must lie in 1..127, and pitch must be a plain integer that fits in 32 bits, given
    // once. Denominators must be positive. A clip needs its row, a name that is not all blanks,
    // and exactly one content variant. Audio accepts tempo null or 20 to 400, and transposition
    // -24 to 24. Reversed must be a boolean, following a known word and offset non-negative. Note
    // records need pitch 0..12700, a positive length and a non-negative start, and the same record
    // twice fails.
    const Case cases[] = {
        {notes_text(good_note), true},
        {notes_text(replace(good_note, "\"velocity\":100", "\"velocity\":0")), false},
        {notes_text(replace(good_note, "\"velocity\":100", "\"velocity\":127")), true},
        {notes_text(replace(good_note, "\"velocity\":100", "\"velocity\":128")), false},
        {notes_text(replace(good_note, "\"velocity\":100", "\"velocity\":256")), false},
        {notes_text(replace(good_note, "\"pitch\":6000", "\"pitch\":6000.0")), false},
        {notes_text(replace(good_note, "\"pitch\":6000", "\"pitch\":6e3")), false},
        {notes_text(replace(good_note, "\"pitch\":6000", "\"pitch\":2147483648")), false},
        {notes_text(replace(good_note, "\"pitch\":6000,", "")), false},
        {notes_text(replace(good_note, "\"pitch\":6000", "\"pitch\":6000,\"pitch\":6000")), false},
        {notes_text(replace(good_note, "\"denominator\":4", "\"denominator\":0")), false},
        {notes_text(replace(good_note, "\"denominator\":4", "\"denominator\":-4")), false},
        {audio_text(good_audio), true},
        {audio_text(good_audio, ",\"fade_in\":" + rational("1", "2")), true},
        {replace(audio_text(good_audio), ",\"row\":0", ""), false},
        {replace(audio_text(good_audio), "\"name\":\"a\"", "\"name\":\"   \""), false},
        {replace(audio_text(good_audio), "\"content\":{\"Audio\":{" + good_audio + "}}",
                 "\"content\":{\"Audio\":{" + good_audio + "},\"Notes\":[]}"),
         false},
        {replace(audio_text(good_audio), hash_hex, "0" + hash_hex.substr(1, 62)), false},
        {replace(audio_text(good_audio), hash_hex, hash_hex + "0"), false},
        {replace(audio_text(good_audio), hash_hex, "A" + hash_hex.substr(1)), false},
        {audio_text(good_audio + ",\"tempo\":20"), true},
        {audio_text(good_audio + ",\"tempo\":null"), true},
        {audio_text(good_audio + ",\"tempo\":19.5"), false},
        {audio_text(good_audio + ",\"tempo\":400.5"), false},
        {audio_text(good_audio + ",\"transposition\":-24"), true},
        {audio_text(good_audio + ",\"transposition\":25"), false},
        {audio_text(good_audio + ",\"reversed\":1"), false},
        {audio_text(good_audio + ",\"following\":\"slow\""), false},
        {audio_text(replace(good_audio, "\"offset\":0", "\"offset\":-1")), false},
        {notes_content(note_record), true},
        {notes_content(replace(note_record, "\"pitch\":6000", "\"pitch\":12700")), true},
        {notes_content(replace(note_record, "\"pitch\":6000", "\"pitch\":12701")), false},
        {notes_content(replace(note_record, "\"pitch\":6000", "\"pitch\":-1")), false},
        {notes_content(replace(note_record, "\"length\":{\"numerator\":1", "\"length\":{\"numerator\":0")), false},
        {notes_content(replace(note_record, "\"start\":{\"numerator\":0", "\"start\":{\"numerator\":-1")), false},
        {notes_content(note_record + "," + note_record), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_clipboard_text(c.text).has_value(), c.read);
    }
}

TEST(ClipboardPayloadText, ReadsValuesInTheirKeptForm) {
    using namespace payload_text_test;
    const std::string text =
        audio_text(good_audio, ",\"fade_out\":{\"numerator\":0,\"denominator\":5}");
    std::string renamed = text;
    // Replaces the ten-character name member; the padded name reads back trimmed to "Intro".
    renamed.replace(renamed.find("\"name\":\"a\""), 10, "\"name\":\"  Intro \"");
    auto payload = read_clipboard_text(renamed);
    ASSERT_TRUE(payload);
    const auto& clips = std::get<std::vector<CopiedClip>>(payload->items);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "Intro");
    EXPECT_EQ(clips[0].fade_in, Rational());
    EXPECT_EQ(clips[0].fade_out, Rational());
    // The text has no store key, so the payload carries no objects path.
    EXPECT_FALSE(payload->objects);
    const model::AudioReferenceRecord* audio = clips[0].content.audio();
    ASSERT_NE(audio, nullptr);
    // Audio settings absent from the text take their defaults: as_recorded, no tempo, no
    // transposition, not reversed.
    EXPECT_EQ(audio->following, model::AudioFollowing::as_recorded);
    EXPECT_FALSE(audio->tempo);
    EXPECT_EQ(audio->transposition, 0);
    EXPECT_FALSE(audio->reversed);

    auto notes = read_clipboard_text(notes_text(good_note));
    ASSERT_TRUE(notes);
    const auto& copied = std::get<std::vector<CopiedNote>>(notes->items);
    ASSERT_EQ(copied.size(), 1u);
    // The 6/4 in good_note reads as 3/2.
    EXPECT_EQ(copied[0].original_start, ratio(3, 2));
    EXPECT_EQ(copied[0].offset, ratio(0, 1));
}

TEST(ClipboardPayloadText, TellsPayloadsOfAnyVersionFromText) {
    struct Case {
        std::string_view text;
        bool payload;
    };
    // Only the first line's prefix counts. Any version, or none, may follow the slash, with or
    // without a line feed or carriage return. A leading space or line feed, or a missing slash,
    // makes the text plain.
    const Case cases[] = {
        {"morvalet-clipboard/1\n{}", true},
        {"morvalet-clipboard/2\nwhatever", true},
        {"morvalet-clipboard/\r\n", true},
        {"morvalet-clipboard/1", true},
        {"morvalet-clipboard\n", false},
        {" morvalet-clipboard/1\n", false},
        {"\nmorvalet-clipboard/1", false},
        {"", false},
        {"plain text", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_clipboard_payload(c.text), c.payload) << c.text;
}

}  // namespace morvalet::application
