/*
 * Tests read_file and read_text by building Standard MIDI Files byte by byte and checking the
 * notes, meta events, counts and errors that come back. The helpers header, track and file_of
 * assemble chunks with big-endian lengths, and read_ok unwraps a read expected to succeed. The
 * cases cover refused headers, note pairing, kept and counted events, damage that cuts a track
 * short, running status, format 2 and frame timing, the per-track note limit, text cleaning, and a
 * round trip through write_song. One test also runs a python3 reader through judge_notes and
 * compares its note lines with the ones read here.
 */
#include "formats/midi/read_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "formats/midi/smf_judge_for_tests.hpp"
#include "formats/midi/write_song.hpp"

namespace morvalet::midi_file {
namespace read_file_test {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// Takes the left side by value, so appending to that copy builds the result and leaves both
// arguments unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Most significant byte first, as chunk lengths are stored; for example, be32(6) gives 0, 0, 0, 6.
Bytes be32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// Builds a header chunk of declared length 6. The last two arguments are the division bytes as
// written: 0x01, 0xE0 means 480 ticks per quarter note, and a high byte with its top bit set means
// frame timing.
Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint8_t division_high, std::uint8_t division_low) {
    return text("MThd") + be32(6) +
           Bytes{static_cast<std::uint8_t>(format >> 8), static_cast<std::uint8_t>(format),
                 static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks), division_high, division_low};
}

// The length comes from the events, so a track built here always matches its declared size.
Bytes track(const Bytes& events) { return text("MTrk") + be32(static_cast<std::uint32_t>(events.size())) + events; }

// Declares one track for each events list, so a file announcing more tracks than it has must be
// built by hand.
Bytes file_of(const std::vector<Bytes>& events, std::uint16_t format = 1) {
    Bytes out = header(format, static_cast<std::uint16_t>(events.size()), 0x01, 0xE0);  // 480 per quarter
    for (const Bytes& e : events) out = out + track(e);
    return out;
}

// Uses EXPECT rather than ASSERT, so a failed read is reported and the test goes on with a default
// MidiFile.
MidiFile read_ok(const Bytes& bytes) {
    auto read = read_file(bytes);
    EXPECT_TRUE(read.has_value());
    return read.value_or(MidiFile{});
}

struct HeaderCase {
    const char* what;
    Bytes bytes;
    MidiReadError error;
};

TEST(ReadMidiFile, RefusesWhatIsNoUsableHeader) {
    // Only the first four bytes decide NotMidi. Anything that begins with "MThd" and then fails is
    // Unreadable: too short, a header length below 6 or past the end, no track chunk, a division
    // of 0, or frames with 0 ticks.
    const std::vector<HeaderCase> cases{
        {"empty", {}, MidiReadError::NotMidi},
        {"other signature", text("RIFF") + be32(6), MidiReadError::NotMidi},
        {"only the mark", text("MThd"), MidiReadError::Unreadable},
        {"seven bytes", text("MThd") + Bytes{0, 0, 0}, MidiReadError::Unreadable},
        {"header length 5", text("MThd") + be32(5) + Bytes{0, 1, 0, 1, 1}, MidiReadError::Unreadable},
        {"header past the end", text("MThd") + be32(60) + Bytes{0, 1, 0, 1, 1, 0xE0}, MidiReadError::Unreadable},
        {"header and no track", header(1, 1, 1, 0xE0), MidiReadError::Unreadable},
        {"division 0", header(1, 1, 0, 0) + track({}), MidiReadError::Unreadable},
        {"no ticks per frame", header(1, 1, 0xE7, 0) + track({}), MidiReadError::Unreadable},
    };
    for (const HeaderCase& c : cases) {
        const auto read = read_file(c.bytes);
        ASSERT_FALSE(read.has_value()) << c.what;
        EXPECT_EQ(read.error(), c.error) << c.what;
    }
}

TEST(ReadMidiFile, ReadsAnEmptyTrackAndSkipsExtraHeaderBytesAndOtherChunks) {
    const MidiFile plain = read_ok(header(0, 1, 1, 0xE0) + track({}));
    ASSERT_EQ(plain.tracks.size(), 1u);
    EXPECT_TRUE(plain.tracks[0].notes.empty());
    EXPECT_FALSE(plain.cut_short);

    // Header length 10: its first six bytes give division 0x03C0 = 960 and the other four are
    // skipped. The XFIH chunk is passed over by its length, and the note lasts delta 0x10 = 16.
    const Bytes longer = text("MThd") + be32(10) + Bytes{0, 1, 0, 1, 0x03, 0xC0, 0xAA, 0xBB, 0xCC, 0xDD} +
                         text("XFIH") + be32(2) + Bytes{1, 2} + track({0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0});
    const MidiFile read = read_ok(longer);
    EXPECT_EQ(read.division, 960u);
    ASSERT_EQ(read.tracks.size(), 1u);
    EXPECT_THAT(read.tracks[0].notes, ElementsAre(MidiFileNote{0, 16, 0, 60, 100}));
}

TEST(ReadMidiFile, PairsNotesFirstInFirstOutAndClosesThoseLeftSounding) {
    // Two ons of key 60 stack up and the ends close them oldest first, giving 0 to 20 and 10 to
    // 30. Delta 0x81 0x48 = 128 + 72 = 200 puts the last events at tick 230.
    const MidiFile read = read_ok(file_of({{
        0x00, 0x90, 60, 90,         // tick 0: on (velocity 90)
        0x0A, 0x90, 60, 80,         // tick 10: on again
        0x0A, 0x80, 60, 0,          // tick 20: the first one ends
        0x0A, 0x90, 60, 0,          // tick 30: note-on of velocity 0 ends the second
        0x00, 0x80, 61, 0,          // an off without an on is ignored
        0x00, 0x91, 64, 70, 0x00, 0x81, 64, 0,  // zero length becomes 1
        0x00, 0x92, 67, 50,         // never ends
        0x81, 0x48, 0x92, 70, 1,    // tick 230: one more on that never ends
        0x00, 0x3C, 40,             // running status, a second data pair: key 60
    }}));
    const auto& notes = read.tracks[0].notes;
    // The three closed at the end follow the ended ones, here by key (60, 67, 70) rather than by
    // start. Key 67 gets 230 − 30 = 200, and those starting at 230 get the minimum length of 1.
    EXPECT_THAT(notes, ElementsAre(MidiFileNote{0, 20, 0, 60, 90}, MidiFileNote{10, 20, 0, 60, 80},
                                   MidiFileNote{30, 1, 1, 64, 70}, MidiFileNote{230, 1, 2, 60, 40},
                                   MidiFileNote{30, 200, 2, 67, 50}, MidiFileNote{230, 1, 2, 70, 1}));
    EXPECT_EQ(read.notes_without_end, 3u);
    EXPECT_FALSE(read.cut_short);
}

TEST(ReadMidiFile, KeepsTheMetaEventsControllersAndCounts) {
    // Bytes 0x07A120 = 500,000. The signature 7, 3 means 7 over 2 to the 3rd = 8. Delta 0x83 0x60
    // = 3 × 128 + 96 = 480 places the marker. The system exclusive message starting 0x7E is not
    // counted, but the one starting 0x43 is.
    const MidiFile read = read_ok(file_of({
        {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tempo 500,000 at 0
         0x00, 0xFF, 0x58, 0x04, 0x07, 0x03, 0x18, 0x08,  // 7/8
         0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1,              // a tempo of the wrong length is skipped
         0x00, 0xFF, 0x58, 0x02, 0x03, 0x20,              // an exponent of 32 is skipped
         0x83, 0x60, 0xFF, 0x06, 0x05, 'V', 'e', 'r', 's', 'e', 0x00, 0xFF, 0x07, 0x01, ' ',  // blank cue
         0x00, 0xF0, 0x02, 0x43, 0xF7, 0x00, 0xF0, 0x02, 0x7E, 0xF7,  // one counted system message
         0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 60, 100}}));  // ignored after the end
    EXPECT_THAT(read.tempo_events, ElementsAre(MidiTempoEvent{0, 500000}));
    EXPECT_THAT(read.signature_events, ElementsAre(MidiSignatureEvent{0, 8, 7}));
    EXPECT_THAT(read.markers, ElementsAre(MidiMarker{"Verse", 480}));
    EXPECT_EQ(read.system_exclusive_messages, 1u);
    EXPECT_TRUE(read.tracks[0].notes.empty());

    // The first name that cleans to some text is kept, so the later X does not replace Bass.
    const MidiFile second = read_ok(file_of({{
        0x00, 0xFF, 0x03, 0x03, ' ', ' ', ' ',  // a blank name gives way to the next
        0x00, 0xFF, 0x03, 0x04, 'B', 'a', 's', 's', 0x00, 0xFF, 0x03, 0x01, 'X',
        0x00, 0xFF, 0x04, 0x03, 'S', 'a', 'w', 0x00, 0xFF, 0x05, 0x02, 'l', 'a',
        0x00, 0xB3, 7, 100, 0x00, 10, 0,  // volume, then pan by running status
        0x00, 0xB3, 64, 127, 0x00, 0xB3, 1, 5,  // pedal is kept; modulation marks channel 3
        0x00, 0xB4, 0, 0, 0x00, 0xB4, 121, 0, 0x00, 0xB5, 32, 2,  // bank 0 and channel mode leave 4 alone
        0x00, 0xC3, 33, 0x00, 0xE3, 0, 64, 0x00, 0xD3, 9, 0x00, 0xA3, 60, 9,
    }}));
    const MidiTrack& t = second.tracks[0];
    EXPECT_EQ(t.name, "Bass");
    EXPECT_EQ(t.instrument, "Saw");
    EXPECT_EQ(t.lyrics, 1u);
    // Only controllers 7, 10 and 64 are kept. Modulation on channel 3 and controller 32 with value
    // 2 on channel 5 mark those channels, while controllers 0 (value 0) and 121 leave channel 4
    // unmarked. Pitch bend, channel pressure and key pressure make the three expression events.
    EXPECT_THAT(t.controls, ElementsAre(MidiControlEvent{0, 3, 7, 100}, MidiControlEvent{0, 3, 10, 0},
                                        MidiControlEvent{0, 3, 64, 127}));
    EXPECT_THAT(t.controller_channels, ElementsAre(3, 5));
    EXPECT_THAT(t.programs, ElementsAre(MidiProgramChange{0, 3, 33}));
    EXPECT_EQ(t.expression_events, 3u);
}

TEST(ReadMidiFile, ADamagedTrackKeepsWhatWasReadAndTheNextChunkIsStillRead) {
    // Track one hits 0xF4 after its first note, so key 61 is lost. Reading still goes on with
    // track two, whose delta 0x20 gives length 32.
    const MidiFile read = read_ok(file_of({
        {0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0, 0x00, 0xF4, 0x00, 0x90, 61, 100},
        {0x00, 0x90, 62, 100, 0x20, 0x80, 62, 0},
    }));
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_THAT(read.tracks[0].notes, ElementsAre(MidiFileNote{0, 16, 0, 60, 100}));
    EXPECT_THAT(read.tracks[1].notes, ElementsAre(MidiFileNote{0, 32, 0, 62, 100}));
    EXPECT_TRUE(read.cut_short);

    struct Damage {
        const char* what;
        Bytes bytes;
    };
    const Bytes good = file_of({{0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0}});
    // In each case one note is read before the fault, so one survives and the file is marked cut
    // short rather than refused. The "long delta" case has five delta bytes, and the last case a
    // velocity above 127.
    const std::vector<Damage> damages{
        {"chunk past the end", file_of({}) + text("MTrk") + be32(100) + Bytes{0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0}},
        {"stray bytes", good + Bytes{1, 2}},
        {"chunk header cut", good + text("MTrk") + Bytes{0}},
        {"fewer tracks than announced", header(1, 3, 1, 0xE0) + track({0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0})},
        {"long delta", file_of({{0x00, 0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01, 0x80, 60, 0}})},
        {"system common", file_of({{0x00, 0x90, 60, 100, 0x10, 0xF2, 0, 0}})},
        {"missing data byte", file_of({{0x00, 0x90, 60, 100, 0x10, 0x80, 60}})},
        {"velocity with its top bit set", file_of({{0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0, 0x00, 0x90, 62, 0xFF}})},
    };
    for (const Damage& d : damages) {
        const MidiFile damaged = read_ok(d.bytes);
        EXPECT_TRUE(damaged.cut_short) << d.what;
        ASSERT_FALSE(damaged.tracks.empty()) << d.what;
        EXPECT_EQ(damaged.tracks[0].notes.size(), 1u) << d.what;
    }
}

// The notes as the tolerant outside reader prints them.
std::vector<std::string> note_lines(const MidiFile& file) {
    std::vector<std::string> lines;
    // The track index comes first, then the note fields separated by spaces, so the lines compare
    // one to one with the output of judge_notes.
    for (std::size_t t = 0; t < file.tracks.size(); ++t)
        for (const MidiFileNote& n : file.tracks[t].notes)
            lines.push_back(std::to_string(t) + " " + std::to_string(n.start) + " " + std::to_string(n.length) + " " +
                            std::to_string(n.channel) + " " + std::to_string(n.key) + " " +
                            std::to_string(n.velocity));
    return lines;
}

TEST(ReadMidiFile, RunningStatusCarriesOverMetaAndSystemExclusiveEvents) {
    // As a common sequencer writes them: running status straight after an
    // empty text event, a marker, a system-exclusive message and an escape.
    const Bytes file = file_of({
        {0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd',  // a name first: no status yet
         0x00, 0x90, 60, 100,                         // note-on with its status
         0x10, 0xFF, 0x01, 0x00,                      // an empty text event
         0x00, 62, 90,                                // note-on by running status
         0x10, 0xFF, 0x06, 0x01, 'A',                 // a marker
         0x00, 60, 0,                                 // note-off (velocity 0) by running status
         0x10, 0xF0, 0x03, 0x43, 0x10, 0xF7,          // system exclusive
         0x00, 62, 0,                                 // and again
         0x00, 0xF7, 0x01, 0xF8,                      // an escape
         0x10, 64, 80, 0x10, 64, 0},
        {0x00, 0xC0, 5, 0x00, 0xFF, 0x01, 0x00, 0x00, 7,  // a programme change carries over too
         0x00, 0x91, 48, 70, 0x60, 48, 0},
    });
    const MidiFile read = read_ok(file);
    EXPECT_FALSE(read.cut_short);
    ASSERT_EQ(read.tracks.size(), 2u);
    // Trace: 60 sounds from 0 to 32, 62 from 16 to 48, and 64 from 64 to 80. Each meta,
    // system-exclusive and escape event leaves status 0x90 in force.
    EXPECT_THAT(read.tracks[0].notes, ElementsAre(MidiFileNote{0, 32, 0, 60, 100}, MidiFileNote{16, 32, 0, 62, 90},
                                                  MidiFileNote{64, 16, 0, 64, 80}));
    ASSERT_EQ(read.tracks[1].programs.size(), 2u);
    EXPECT_EQ(read.tracks[1].programs[1].program, 7);
    EXPECT_EQ(read.system_exclusive_messages, 1u);
    EXPECT_EQ(read.markers.size(), 1u);

    const auto judged = testing::judge_notes(file);
    // A status of 0 is what pclose returns when the reader ran and exited normally.
    ASSERT_EQ(judged.status, 0);
    EXPECT_EQ(note_lines(read), judged.lines);

    // A track still may not begin with running status.
    const MidiFile first = read_ok(file_of({{0x00, 60, 100, 0x10, 0x90, 60, 100}}));
    // The data byte without a status stops the track, so even the properly marked note after it is
    // lost.
    EXPECT_TRUE(first.cut_short);
    EXPECT_TRUE(first.tracks[0].notes.empty());
}

TEST(ReadMidiFile, FollowsFormatTwoSequencesAndFramesTiming) {
    // The first sequence ends after delta 0x8F 0x00 = 15 × 128 = 1920, and the second begins where
    // it ended.
    const MidiFile two = read_ok(file_of({{0x8F, 0x00, 0xFF, 0x2F, 0x00}, {0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0}}, 2));
    EXPECT_THAT(two.tracks[1].notes, ElementsAre(MidiFileNote{1920, 16, 0, 60, 100}));

    // 25 frames per second of 40 ticks: a delta counts twice.
    const MidiFile frames = read_ok(header(0, 1, 0xE7, 40) + track({0x00, 0x90, 60, 100, 0x87, 0x68, 0x80, 60, 0}));
    EXPECT_EQ(frames.division, 1000u);
    EXPECT_THAT(frames.tracks[0].notes, ElementsAre(MidiFileNote{0, 2000, 0, 60, 100}));
}

TEST(ReadMidiFile, TooManySoundingNotesInATrackIsTooLarge) {
    Bytes events;
    // Makes 65,537 note-ons with no offs. The channel-key pairs repeat after 2048, so notes stack
    // on the same key, and the read is refused rather than cut short.
    for (std::size_t i = 0; i <= most_sounding_notes; ++i) {
        events.insert(events.end(), {0x00, static_cast<std::uint8_t>(0x90 | (i % 16)),
                                     static_cast<std::uint8_t>((i / 16) % 128), 100});
    }
    const auto read = read_file(file_of({events}));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), MidiReadError::TooLarge);
}

TEST(ReadMidiText, CleansNamesAndFallsBackToLatin1) {
    struct Case {
        Bytes bytes;
        std::optional<std::string> text;
    };
    // Tab and 0x01 are removed, not turned into spaces. Each 0xE9 becomes é as 0xC3 0xA9, and 0x85
    // is a Latin-1 control character.
    const std::vector<Case> cases{
        {text("  Lead\tSynth \x01"), "LeadSynth"},
        {{0xE9, 0x74, 0xE9}, "\xC3\xA9t\xC3\xA9"},  // not UTF-8: Latin-1
        {text("Caf\xC3\xA9"), "Caf\xC3\xA9"},
        {text("Caf\xC3"), "Caf"},             // a character cut off at the end
        {text("\xE2\x82"), std::nullopt},     // only a cut-off character
        {text("   "), std::nullopt},
        {{0x41, 0x85, 0x42}, "AB"},           // Latin-1 control removed
    };
    for (const Case& c : cases) EXPECT_EQ(read_text(c.bytes), c.text);

    const Bytes long_name(300, 'a');
    EXPECT_EQ(read_text(long_name), std::string(256, 'a'));
    // A name cut at 256 bytes in the middle of a character loses that character only.
    Bytes accented(255, 'b');
    accented.insert(accented.end(), {0xC3, 0xA9, 'c'});
    // Byte 256 is 0xC3, and its 0xA9 falls past the cut, so the lone 0xC3 is dropped.
    EXPECT_EQ(read_text(accented), std::string(255, 'b'));
}

TEST(ReadMidiFile, ReadsBackWhatTheWriterWrote) {
    const std::vector<MidiPart> parts{
        {"Piano", {{0, 960, 60, 100}, {480, 240, 64, 90}, {960, 1920, 67, 1}}},
        {"Bass", {{3840, 480, 36, 127}}},
    };
    const auto written = write_song(parts, {{1920, 90}}, 3, 100, 8);
    ASSERT_TRUE(written.has_value());
    const MidiFile read = read_ok(*written);
    EXPECT_EQ(read.division, 960u);
    EXPECT_THAT(read.signature_events, ElementsAre(MidiSignatureEvent{0, 8, 3}));
    // 600,000 µs per quarter is 60,000,000 / 100, and 666,667 is 60,000,000 / 90 rounded.
    EXPECT_THAT(read.tempo_events, ElementsAre(MidiTempoEvent{0, 600000}, MidiTempoEvent{1920, 666667}));
    ASSERT_EQ(read.tracks.size(), 3u);
    EXPECT_EQ(read.tracks[1].name, "Piano");
    for (std::size_t p = 0; p < parts.size(); ++p) {
        std::vector<MidiFileNote> expected;
        for (const MidiNote& n : parts[p].notes)
            expected.push_back({n.start, n.length, static_cast<std::uint8_t>(p), n.key, n.velocity});
        // Unordered, because a track lists its notes in the order they ended.
        EXPECT_THAT(read.tracks[p + 1].notes, ::testing::UnorderedElementsAreArray(expected));
    }
    EXPECT_FALSE(read.cut_short);
}

}  // namespace read_file_test
}  // namespace morvalet::midi_file
