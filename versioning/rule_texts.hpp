/*
 * Holds the failure texts that the versioning readers give to reader.fail when a value they read
 * breaks a rule. Each text is a constant view of a literal, so readers can pass it without
 * building a string.
 */
#pragma once
// The texts of the value rules that the record readers apply themselves. Each
// text states the rule; the rules that the song model checks keep their texts
// beside it (model/rule_error.hpp).
#include <string_view>

namespace morvalet::versioning::rule_text {

// The Rational reader uses this text when from_parts rejects the numerator and denominator it
// read.
inline constexpr std::string_view rational = "a rational needs a non-zero denominator and a value that fits";
inline constexpr std::string_view order_key = "an order key is not empty and does not end in zero";
inline constexpr std::string_view catalogue_name = "a catalogue name is lowercase words joined by hyphens";
// The loop range reader tests this order rule before the extent rule.
inline constexpr std::string_view loop_order = "a loop range is written start first";
inline constexpr std::string_view loop_extent = "a loop range is not empty and does not start before the project";
inline constexpr std::string_view beats_per_bar = "a time signature has 1 to 16 beats in a bar";
// read_tonic fails a byte above 11 with this text.
inline constexpr std::string_view tonic = "a tonic is a pitch class from C (0) to B (11)";
// read_tempo keeps both bounds inclusive, so 20 and 400 pass and 19.99 fails.
inline constexpr std::string_view tempo = "a tempo lies between 20 and 400 beats per minute";
// In read_volume_field, silence is -60, and both bounds are inclusive.
inline constexpr std::string_view volume = "a volume lies between silence and +12 dB";
inline constexpr std::string_view pan = "a pan lies between -1 (left) and 1 (right)";
inline constexpr std::string_view send = "a send leads to another track";
inline constexpr std::string_view velocity = "a velocity lies between 1 and 127";
inline constexpr std::string_view note = "a note is within the MIDI range, starts within its content and has a length";
// read_transposition takes two octaves as 24 semitones either way.
inline constexpr std::string_view transposition = "a recording is moved in pitch by at most two octaves";
inline constexpr std::string_view audio_reference =
    "a recording is used from its first frame or later, at a finite gain";
inline constexpr std::string_view point = "an automation point lies in the song and holds a number";
inline constexpr std::string_view swing = "swing is 0 to 100 percent";

}  // namespace morvalet::versioning::rule_text
