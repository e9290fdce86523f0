/*
 * Names pitches and spells keys: whether a MIDI pitch is in a major or natural minor scale, sharp
 * or flat note names for a key, and pitch names from cents as class, octave and leftover cents.
 * Floor division keeps negative cents rounding down to the semitone below.
 */
#include "units/key.hpp"

#include <fmt/format.h>

namespace morvalet::key {
namespace {

constexpr std::string_view pitch_class_names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

constexpr NoteNames sharp_names = {"C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "A♯", "B"};
constexpr NoteNames flat_names = {"C", "D♭", "D", "E♭", "E", "F", "G♭", "G", "A♭", "A", "B♭", "B"};

// Bit t set: the key with tonic t is spelled with flats.
constexpr unsigned flat_major_tonics = (1U << 1) | (1U << 3) | (1U << 5) | (1U << 8) | (1U << 10);
constexpr unsigned flat_minor_tonics = (1U << 0) | (1U << 2) | (1U << 3) | (1U << 5) | (1U << 7) | (1U << 10);

std::int64_t floor_divide(std::int64_t value, std::int64_t divisor) {
    std::int64_t q = value / divisor;
    // Division truncates toward zero, so an inexact negative quotient steps down: -50 / 100 gives
    // -1, not 0.
    if (value % divisor != 0 && value < 0) q -= 1;
    return q;
}

}  // namespace

bool contains_pitch(units::KeyRecord key, std::int32_t pitch) {
    // 64-bit so that no pitch near the 32-bit limits overflows.
    const std::int64_t difference = static_cast<std::int64_t>(pitch) - key.tonic;
    // Maps any difference into 0 to 11: -1 % 12 is -1, which then becomes 11.
    const std::int64_t interval = ((difference % 12) + 12) % 12;
    const std::int64_t minor = key.mode == units::KeyMode::minor ? 1 : 0;
    // Minor lowers the third, sixth and seventh: 4 - 1 = 3, 9 ^ 1 = 8, 11 ^ 1 = 10.
    return interval == 0 || interval == 2 || interval == 4 - minor || interval == 5 || interval == 7 ||
           interval == (9 ^ minor) || interval == (11 ^ minor);
}

const NoteNames& note_names(std::optional<units::KeyRecord> key) {
    if (!key || key->tonic > 11) return sharp_names;
    const unsigned flats = key->mode == units::KeyMode::minor ? flat_minor_tonics : flat_major_tonics;
    return (flats >> key->tonic) & 1U ? flat_names : sharp_names;
}

void write_pitch_name(std::int32_t cents, std::string& sink) {
    const std::int64_t semitone = floor_divide(cents, 100);
    // Example: -50 cents gives semitone -1, rest 50, class 11 (B) and octave -2, which reads
    // "B-2+50c".
    const std::int64_t rest = cents - 100 * semitone;
    const std::int64_t pitch_class = semitone - 12 * floor_divide(semitone, 12);
    const std::int64_t octave = floor_divide(semitone, 12) - 1;
    sink += pitch_class_names[pitch_class];
    if (rest == 0)
        fmt::format_to(std::back_inserter(sink), "{}", octave);
    else
        fmt::format_to(std::back_inserter(sink), "{}+{}c", octave, rest);
}

std::string pitch_name(std::int32_t cents) {
    std::string text;
    write_pitch_name(cents, text);
    return text;
}

}  // namespace morvalet::key
