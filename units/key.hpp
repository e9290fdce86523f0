#pragma once
// Musical keys and pitch names.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::units {

enum class KeyMode : std::uint8_t { major, minor };

inline constexpr std::string_view key_mode_names[] = {"major", "minor"};

struct KeyRecord {
    std::uint8_t tonic = 0;  // pitch class, 0 (C) to 11 (B)
    KeyMode mode = KeyMode::major;
    friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

}  // namespace morvalet::units

namespace morvalet::key {

// True when the class of the MIDI `pitch` lies in the key's scale (major, or
// natural minor).
bool contains_pitch(units::KeyRecord key, std::int32_t pitch);

using NoteNames = std::array<std::string_view, 12>;

// The names of the twelve pitch classes from C as the key spells them:
// with flats in the keys written with flats (F, B♭ … G♭ major; D, G … E♭
// minor), with sharps in every other key and without a key.
const NoteNames& note_names(std::optional<units::KeyRecord> key);

// Appends the name of a pitch in cents (6000 is middle C, "C4"), with the
// cents above the semitone when there are any ("C#4+50c").
void write_pitch_name(std::int32_t cents, std::string& sink);

std::string pitch_name(std::int32_t cents);

}  // namespace morvalet::key
