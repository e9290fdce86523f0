/*
 * Checks the key helpers and content hashes against hand-written tables. It covers scale
 * membership over one octave and at the extremes, pitch names from cents including negatives, the
 * spelling each of the 24 keys picks, and the hex form of a content hash along with what its
 * parser refuses.
 */
#include "units/key.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "units/content_hash.hpp"

namespace morvalet {
namespace {

using units::KeyMode;
using units::KeyRecord;

TEST(Key, ScalesOfMajorAndMinorKeys) {
    const KeyRecord c_major{0, KeyMode::major};
    const KeyRecord c_minor{0, KeyMode::minor};
    const KeyRecord a_minor{9, KeyMode::minor};
    // One octave up from middle C at pitch 60, so the interval from C is pitch - 60.
    for (int pitch = 60; pitch < 72; ++pitch) {
        const int interval = pitch - 60;
        const bool major = interval == 0 || interval == 2 || interval == 4 || interval == 5 || interval == 7 ||
                           interval == 9 || interval == 11;
        const bool minor = interval == 0 || interval == 2 || interval == 3 || interval == 5 || interval == 7 ||
                           interval == 8 || interval == 10;
        EXPECT_EQ(key::contains_pitch(c_major, pitch), major) << pitch;
        EXPECT_EQ(key::contains_pitch(c_minor, pitch), minor) << pitch;
        // A minor holds exactly the pitches of C major.
        EXPECT_EQ(key::contains_pitch(a_minor, pitch), major) << pitch;
    }
    EXPECT_TRUE(key::contains_pitch(c_minor, 63));
    EXPECT_FALSE(key::contains_pitch(c_minor, 64));
    // Below the tonic: -1 is interval 11.
    EXPECT_TRUE(key::contains_pitch(c_major, -1));
    EXPECT_FALSE(key::contains_pitch(c_minor, -1));
    // B major is checked at the lowest 32-bit pitch, where subtracting the tonic needs the 64-bit
    // arithmetic.
    EXPECT_TRUE(key::contains_pitch({11, KeyMode::major}, std::numeric_limits<std::int32_t>::min() + 0));
}

TEST(Key, PitchNames) {
    const struct {
        std::int32_t cents;
        const char* name;
    } cases[] = {
        {6000, "C4"}, {6150, "C#4+50c"}, {5999, "B3+99c"}, {0, "C-1"}, {-50, "B-2+50c"},
        {-1, "B-2+99c"}, {12700, "G9"}, {6900, "A4"},
        {std::numeric_limits<std::int32_t>::min(), "D#-1789571+52c"},
    };
    for (const auto& c : cases) EXPECT_EQ(key::pitch_name(c.cents), c.name) << c.cents;
    // The sink's existing text is kept and the name is appended after it.
    std::string sink = "pitch ";
    key::write_pitch_name(6100, sink);
    EXPECT_EQ(sink, "pitch C#4");
}

TEST(Key, NoteNamesSpellEachKey) {
    // The tonic's own name in each of the 24 keys, and whether the key
    // spells its black keys with flats ('b') or sharps ('#').
    struct Case {
        KeyMode mode;
        std::string_view tonics[12];
        std::string_view spelling;
    };
    // Each spelling string has one mark per tonic from C; in major, position 1 (D♭) is 'b'.
    const Case cases[] = {
        {KeyMode::major, {"C", "D♭", "D", "E♭", "E", "F", "F♯", "G", "A♭", "A", "B♭", "B"}, "#b#b#b##b#b#"},
        {KeyMode::minor, {"C", "C♯", "D", "E♭", "E", "F", "F♯", "G", "G♯", "A", "B♭", "B"}, "b#bb#b#b##b#"},
    };
    for (const Case& c : cases) {
        for (std::uint8_t tonic = 0; tonic < 12; ++tonic) {
            const key::NoteNames& names = key::note_names(KeyRecord{tonic, c.mode});
            EXPECT_EQ(names[tonic], c.tonics[tonic]);
            const bool flats = c.spelling[tonic] == 'b';
            // Pitch classes 1 and 10 are black keys whose names show the spelling the key chose;
            // class 4 (E) is the same in both.
            EXPECT_EQ(names[1], flats ? "D♭" : "C♯") << c.tonics[tonic];
            EXPECT_EQ(names[10], flats ? "B♭" : "A♯") << c.tonics[tonic];
            EXPECT_EQ(names[4], "E");
        }
    }
    // Without a key, every black key is spelled with a sharp.
    const key::NoteNames& none = key::note_names(std::nullopt);
    EXPECT_EQ(none[3], "D♯");
    EXPECT_EQ(none[8], "G♯");
}

TEST(ContentHash, HexFormAndItsParsing) {
    units::ContentHash zero;
    EXPECT_EQ(units::content_hash_to_hex(zero), std::string(64, '0'));
    units::ContentHash counting;
    // The bytes are 1, 9, 17 and so on, so the hex starts 01, 09, 11.
    for (int i = 0; i < 32; ++i) counting.bytes[i] = static_cast<std::uint8_t>(i * 8 + 1);
    const std::string hex = units::content_hash_to_hex(counting);
    EXPECT_EQ(hex.substr(0, 6), "010911");
    EXPECT_EQ(units::content_hash_from_hex(hex), counting);

    std::string upper = hex;
    // Uppercase digits are refused even though they are hexadecimal.
    upper[10] = 'A';
    EXPECT_EQ(units::content_hash_from_hex(upper), std::nullopt);
    // One character too few and one too many both fail the length check.
    EXPECT_EQ(units::content_hash_from_hex(hex.substr(1)), std::nullopt);
    EXPECT_EQ(units::content_hash_from_hex(hex + "0"), std::nullopt);
    std::string other = hex;
    // A non-hex letter in the last position is refused.
    other[63] = 'g';
    EXPECT_EQ(units::content_hash_from_hex(other), std::nullopt);
}

}  // namespace
}  // namespace morvalet
