/*
 * Tests write_song in several ways: byte for byte on a one-note song, through the judge_smf
 * decoder (which yields a status and one line per event with its absolute tick), and on the bytes
 * of single deltas. Further tests cover channel assignment, every refused input and the part
 * limit. The hex helper turns the expected bytes into a vector for the byte-level checks.
 */
#include "formats/midi/write_song.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "formats/midi/smf_judge_for_tests.hpp"

namespace morvalet::midi_file {
namespace {

using ::testing::ElementsAre;
using testing::judge_smf;
using Bytes = std::vector<std::uint8_t>;

// Reads pairs of upper-case hex digits and ignores spaces, so "87 40" and "8740" both give 0x87,
// 0x40. Lower-case letters are not handled.
Bytes hex(std::string_view text) {
    Bytes out;
    unsigned value = 0;
    int digits = 0;
    for (char c : text) {
        if (c == ' ') continue;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
        if (++digits == 2) {
            out.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

TEST(WriteSong, WritesTheOneNoteBassLineByteForByte) {
    // 120 BPM gives 07A120 (500000 microseconds). The part track has a delta of 960 (87 40) before
    // its note-off 80 24 00.
    const auto file = write_song({{"Bass", {{0, 960, 36, 100}}}}, {}, 4, 120, 4);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, hex("4D546864 00000006 0001 0002 03C0"
                         "4D54726B 00000013 00FF5103 07A120 00FF5804 04021808 00FF2F00"
                         "4D54726B 00000015 00FF0304 42617373 00902464 8740802400 00FF2F00"));
    // 14 header bytes + (8 + 19) for the tempo track + (8 + 21) for the part track = 70.
    EXPECT_EQ(file->size(), 70u);
}

TEST(WriteSong, ASongWithoutPartsIsTheTempoTrackAlone) {
    // 90 BPM gives 666667 microseconds; denominator 8 is written as 3.
    const auto file = write_song({}, {}, 7, 90, 8);
    ASSERT_TRUE(file.has_value());
    const auto judged = judge_smf(*file);
    EXPECT_EQ(judged.status, 0);
    EXPECT_THAT(judged.lines, ElementsAre("format 1 division 960", "track", "0 tempo 666667",
                                          "0 signature 7 3 24 8", "0 end"));
}

// The zero-length note at tick 500 leaves no event. The saturated end of the last note gives its
// off at 4294967295. The gap from 1920 to 4294967290 is 4294965370 ticks: that is 15 bridges of
// 268435455 plus a final delta of 2433545.
TEST(WriteSong, OrdersEventsAndCountsDeltasFromThePreviousEvent) {
    // Out-of-order notes, two of one key at one tick, a note ending where the
    // next of its key starts, a zero-length note and a note-off held at the
    // largest tick.
    const std::vector<MidiTempoChange> changes{{960, 60}, {1088, 240}};
    // The name includes a non-ASCII character to check that its UTF-8 bytes are written and
    // counted as they are.
    const MidiPart part{"Lead é",
                        {{960, 960, 64, 90},
                         {0, 960, 64, 80},
                         {0, 127, 60, 70},
                         {0, 128, 60, 71},
                         {500, 0, 50, 1},
                         {std::numeric_limits<std::uint32_t>::max() - 5, 100, 72, 127}}};
    // Tempo 60 gives 1000000 and 240 gives 250000. Denominator 2 is written as 1, and the tempo
    // track ends at its last change, tick 1088.
    const auto file = write_song({part}, changes, 3, 120, 2);
    ASSERT_TRUE(file.has_value());
    const auto judged = judge_smf(*file);
    EXPECT_EQ(judged.status, 0);
    EXPECT_THAT(
        judged.lines,
        ElementsAre("format 1 division 960", "track", "0 tempo 500000", "0 signature 3 1 24 8",
                    "960 tempo 1000000", "1088 tempo 250000", "1088 end", "track", "0 name Lead é",
                    "0 on 0 60 70", "0 on 0 60 71", "0 on 0 64 80", "127 off 0 60 0",
                    "128 off 0 60 0", "960 off 0 64 0", "960 on 0 64 90", "1920 off 0 64 0",
                    // the large gap is bridged by empty text events of 2^28 - 1 ticks
                    "268437375 text ", "536872830 text ", "805308285 text ", "1073743740 text ",
                    "1342179195 text ", "1610614650 text ", "1879050105 text ", "2147485560 text ",
                    "2415921015 text ", "2684356470 text ", "2952791925 text ", "3221227380 text ",
                    "3489662835 text ", "3758098290 text ", "4026533745 text ",
                    "4294967290 on 0 72 127", "4294967295 off 0 72 0", "4294967295 end"));
}

TEST(WriteSong, WritesDeltasAsVariableLengthQuantities) {
    // A delta of 0 is the single byte 00 of every event at tick 0 above.
    struct Case {
        std::uint32_t delta;
        const char* bytes;
    };
    for (const Case c :
         {Case{1, "01"}, Case{127, "7F"}, Case{128, "8100"}, Case{960, "8740"}, Case{16383, "FF7F"},
          Case{16384, "818000"}, Case{0x0FFFFFFF, "FFFFFF7F"}}) {
        const auto file = write_song({}, {{c.delta, 120}}, 4, 120, 4);
        ASSERT_TRUE(file.has_value());
        const Bytes expected = hex(c.bytes);
        // The change follows the header, the track's chunk head, the starting
        // tempo and the signature; after its delta comes FF 51.
        constexpr std::size_t at = 14 + 8 + 7 + 8;
        ASSERT_GE(file->size(), at + expected.size() + 2);
        EXPECT_EQ(Bytes(file->begin() + at, file->begin() + at + expected.size()), expected)
            << c.delta;
        EXPECT_EQ((*file)[at + expected.size()], 0xFF) << c.delta;
    }
}

TEST(WriteSong, GivesPartsTheChannelsButTheTenth) {
    // 17 parts, so the channel numbering wraps: part 16 gets channel 0 and part 17 gets channel 1.
    std::vector<MidiPart> parts(17, MidiPart{"", {{0, 1, 60, 100}}});
    const auto file = write_song(parts, {}, 4, 120, 4);
    ASSERT_TRUE(file.has_value());
    const auto judged = judge_smf(*file);
    ASSERT_EQ(judged.status, 0);
    std::vector<std::string> channels;
    for (const auto& line : judged.lines)
        if (line.starts_with("0 on ")) channels.push_back(line.substr(5, line.find(' ', 5) - 5));
    EXPECT_THAT(channels, ElementsAre("0", "1", "2", "3", "4", "5", "6", "7", "8", "10", "11", "12",
                                      "13", "14", "15", "0", "1"));
}

TEST(WriteSong, RefusesWhatNoFileCanHold) {
    struct Case {
        const char* what;
        std::vector<MidiPart> parts;
        std::vector<MidiTempoChange> changes;
        double tempo;
        std::uint8_t denominator;
        MidiWriteError error;
    };
    // "tempo too slow" exceeds the 24-bit limit, while "tempo too fast" rounds below 1
    // microsecond. The last case has both a bad tempo and a bad denominator; it must report Tempo
    // because of the order of the checks.
    const std::vector<Case> cases{
        {"velocity 0 even at length 0",
         {{"a", {{0, 0, 60, 0}}}},
         {},
         120,
         4,
         MidiWriteError::OutOfRange},
        {"velocity 128", {{"a", {{0, 10, 60, 128}}}}, {}, 120, 4, MidiWriteError::OutOfRange},
        {"key 128", {{"a", {{0, 10, 128, 100}}}}, {}, 120, 4, MidiWriteError::OutOfRange},
        {"tempo 0", {}, {}, 0, 4, MidiWriteError::Tempo},
        {"tempo NaN", {}, {}, std::numeric_limits<double>::quiet_NaN(), 4, MidiWriteError::Tempo},
        {"tempo too slow", {}, {}, 3.5, 4, MidiWriteError::Tempo},
        {"tempo too fast", {}, {}, 1e9, 4, MidiWriteError::Tempo},
        {"change at tick 0", {}, {{0, 100}}, 120, 4, MidiWriteError::Tempo},
        {"two changes at one tick", {}, {{10, 100}, {10, 90}}, 120, 4, MidiWriteError::Tempo},
        {"change of tempo 0", {}, {{10, 0}}, 120, 4, MidiWriteError::Tempo},
        {"denominator 6", {}, {}, 120, 6, MidiWriteError::Signature},
        {"denominator 0", {}, {}, 120, 0, MidiWriteError::Signature},
        {"the starting tempo is checked before the signature", {}, {}, 0, 6, MidiWriteError::Tempo},
    };
    for (const auto& c : cases) {
        const auto file = write_song(c.parts, c.changes, 4, c.tempo, c.denominator);
        ASSERT_FALSE(file.has_value()) << c.what;
        EXPECT_EQ(file.error(), c.error) << c.what;
    }
    EXPECT_EQ(describe(MidiWriteError::TooManyParts), "TooManyParts");
    EXPECT_EQ(describe(MidiWriteError::Signature), "Signature");
}

TEST(WriteSong, CountsAtMost65534Parts) {
    // Default parts have empty names and no notes, which keeps the file small while the track
    // count reaches 65535.
    std::vector<MidiPart> parts(max_parts);
    auto file = write_song(parts, {}, 4, 120, 4);
    ASSERT_TRUE(file.has_value());
    // Bytes 10 and 11 of the header hold the track count, here FF FF for 65535.
    EXPECT_EQ((*file)[10], 0xFF);
    EXPECT_EQ((*file)[11], 0xFF);
    parts.emplace_back();
    file = write_song(parts, {}, 4, 120, 4);
    ASSERT_FALSE(file.has_value());
    EXPECT_EQ(file.error(), MidiWriteError::TooManyParts);
}

}  // namespace
}  // namespace morvalet::midi_file
