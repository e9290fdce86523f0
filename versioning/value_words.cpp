// The words of field values, numbers and positions.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include <fmt/core.h>

#include "model/content_hash.hpp"
#include "versioning/quoted_words.hpp"
#include "versioning/small_values.hpp"
#include "versioning/words.hpp"

namespace morvalet::versioning {
namespace {

namespace fv = command::field_value;

std::string on_off(bool on) { return on ? "on" : "off"; }

// The note value's divisor (2, 4, 8 or 16); none for a number outside the
// four note values, so that no shift ever runs past the type.
std::optional<std::uint64_t> divisor_of(units::NoteValue value) {
    if (static_cast<std::uint8_t>(value) > static_cast<std::uint8_t>(units::NoteValue::sixteenth))
        return std::nullopt;
    return units::note_value_divisor(value);
}

std::string time_signature_words(const model::TimeSignatureRecord& signature) {
    const auto divisor = divisor_of(signature.beat_unit);
    // 3 beats of an eighth note give "3/8". An unknown beat unit gives "3 beats to the bar" rather
    // than a made-up divisor.
    return divisor ? fmt::format("{}/{}", signature.beats_per_bar, *divisor)
                   : fmt::format("{} beats to the bar", signature.beats_per_bar);
}

std::string tonic_name(std::uint8_t tonic, units::KeyMode mode) {
    static constexpr std::string_view sharps[12] = {"C",  "C\u266F", "D",  "D\u266F", "E",  "F",
                                                    "F\u266F", "G",  "G\u266F", "A",  "A\u266F", "B"};
    static constexpr std::string_view flats[12] = {"C",  "D\u266D", "D",  "E\u266D", "E",  "F",
                                                   "G\u266D", "G",  "A\u266D", "A",  "B\u266D", "B"};
    // Keys are written the way their scales are usually spelt: D♭ major
    // but C♯ minor.
    static constexpr bool major_flat[12] = {false, true, false, true, false, true,
                                            false, false, true, false, true, false};
    static constexpr bool minor_flat[12] = {true,  false, true, true,  false, true,
                                            false, true,  false, false, true, false};
    // Taking the tonic mod 12 keeps the index inside the 12 entries. Tonic 13 gives pitch class 1:
    // that is "D♭" in major, since major_flat[1] is true, and "C♯" in minor.
    const std::size_t pitch_class = tonic % 12u;
    const bool flat = mode == units::KeyMode::minor ? minor_flat[pitch_class] : major_flat[pitch_class];
    return std::string(flat ? flats[pitch_class] : sharps[pitch_class]);
}

std::string key_words(const std::optional<units::KeyRecord>& key) {
    if (!key) return "no key";
    return tonic_name(key->tonic, key->mode) + (key->mode == units::KeyMode::minor ? " minor" : " major");
}

std::string color_words(model::TrackColor color) {
    const auto index = static_cast<std::size_t>(color);
    // A colour number outside the names table gets a generic word instead of a read past the
    // table.
    if (index >= std::size(model::track_color_names)) return "a colour";
    return std::string(model::track_color_names[index]);
}

std::string pan_words(float pan) {
    // 0.25 gives 25 and "25 R". -0.004 rounds to -0, which equals 0, so it reads "centre". NaN
    // goes to number_words, which gives "not a number".
    const double hundredths = std::round(static_cast<double>(pan) * 100.0);  // halves away from zero
    if (std::isnan(hundredths)) return number_words(hundredths);
    if (hundredths == 0) return "centre";
    if (hundredths < 0) return number_words(-hundredths) + " L";
    return number_words(hundredths) + " R";
}

std::string duration_words(units::Rational length) {
    // Whole lengths print the numerator as an integer, with no rounding. Others go through
    // number_words, so 3/2 gives "1.5 beats" and 1/3 gives "0.33 beats".
    if (length.denominator() == 1) {
        if (length.numerator() == 1) return "1 beat";
        return fmt::format("{} beats", length.numerator());
    }
    return number_words(static_cast<double>(length.numerator()) / static_cast<double>(length.denominator())) +
           " beats";
}

std::string parameter_words(const model::ProjectRecord& state, const model::ParameterValue& value) {
    // Each alternative is tried in turn. An empty track value gives "no track", and a value that
    // is none of the four gives "a setting".
    if (const double* number = value.as_number()) return number_words(*number);
    if (const std::string* choice = value.as_choice()) return hyphens_to_blanks(*choice);
    if (const bool* on = value.as_toggle()) return on_off(*on);
    if (const auto* track = value.as_track()) return *track ? track_words(state.tracks, **track) : "no track";
    return "a setting";
}

std::string knobs_words(std::size_t count) {
    if (count == 0) return "the plugin's own first knobs";
    if (count == 1) return "1 chosen knob";
    return fmt::format("{} chosen knobs", count);
}

std::string following_words(model::AudioFollowing following) {
    switch (following) {
        case model::AudioFollowing::as_recorded: return "as recorded";
        case model::AudioFollowing::keeping_pitch: return "following the tempo";
        case model::AudioFollowing::repitched: return "following the tempo, pitch moving with it";
    }
    // Reached only for a value outside the three named ones.
    return "as recorded";
}

// A note's pitch is held in hundredths of a semitone; the note number is
// the floor, so a pitch bent below a note names the note beneath.
std::int64_t note_number(std::int32_t cents) {
    // C++ division truncates toward zero, so -150 gives -1 with remainder -50 and is lowered to
    // -2. 150 gives 1.
    std::int64_t number = cents / 100;
    if (cents % 100 < 0) --number;
    return number;
}

// A visitor for std::visit with one call operator for each FieldValue alternative. The visit needs
// each alternative to match, so a new alternative needs an operator here. It holds a reference to
// the state and lives only for one value_words call.
struct ValueWords {
    const model::ProjectRecord& state;

    // Positions are worded in the song's current time signature.
    std::string position(units::Rational at) const {
        return position_words(state.time_signature.beat_unit, state.time_signature.beats_per_bar, at);
    }

    std::string operator()(const fv::Name& v) const { return curly_quoted(v.text); }
    std::string operator()(const fv::Note& v) const { return v.text ? curly_quoted(*v.text) : "no note"; }
    std::string operator()(const fv::Tempo& v) const { return number_words(v.bpm) + " BPM"; }
    std::string operator()(const fv::TimeSignature& v) const { return time_signature_words(v.value); }
    std::string operator()(const fv::LoopRange& v) const {
        return position(v.value.start) + " to " + position(v.value.end);
    }
    std::string operator()(const fv::Flag& v) const { return on_off(v.on); }
    std::string operator()(const fv::Swing& v) const { return fmt::format("{} % swing", unsigned{v.percent}); }
    std::string operator()(const fv::Key& v) const { return key_words(v.value); }
    std::string operator()(const fv::Color& v) const { return color_words(v.value); }
    std::string operator()(const fv::Volume& v) const { return number_words(static_cast<double>(v.db)) + " dB"; }
    std::string operator()(const fv::Pan& v) const { return pan_words(v.value); }
    // The order key says where among its siblings; only the group is told.
    std::string operator()(const fv::Place& v) const { return "in " + track_words(state.tracks, v.parent); }
    std::string operator()(const fv::Parameter& v) const { return parameter_words(state, v.value); }
    std::string operator()(const fv::State& v) const {
        if (!v.hash) return "no saved settings";
        // Only the first six hex digits of the hash are shown.
        return "the settings saved as " + model::content_hash_to_hex(*v.hash).substr(0, 6);
    }
    std::string operator()(const fv::Knobs& v) const { return knobs_words(v.ids.size()); }
    std::string operator()(const fv::Order&) const { return "another place in the chain"; }
    std::string operator()(const fv::Position& v) const { return position(v.at); }
    std::string operator()(const fv::Duration& v) const { return duration_words(v.length); }
    std::string operator()(const fv::Track& v) const { return track_words(state.tracks, v.id); }
    std::string operator()(const fv::Pitch& v) const { return fmt::format("note {}", note_number(v.cents)); }
    std::string operator()(const fv::Velocity& v) const { return fmt::format("velocity {}", unsigned{v.value}); }
    std::string operator()(const fv::Level& v) const { return number_words(static_cast<double>(v.db)) + " dB"; }
    std::string operator()(const fv::Following& v) const { return following_words(v.value); }
    std::string operator()(const fv::OwnTempo& v) const { return v.bpm ? number_words(*v.bpm) + " BPM" : "no tempo"; }
    std::string operator()(const fv::Transposition& v) const {
        return fmt::format("{} semitones", int{v.semitones});
    }
};

}  // namespace

std::string value_words(const model::ProjectRecord& state, const command::FieldValue& value) {
    return std::visit(ValueWords{state}, value);
}

std::string number_words(double value) {
    if (std::isnan(value)) return "not a number";
    if (std::isinf(value)) return value > 0 ? "infinity" : "minus infinity";
    // printf rounds the exact binary value, an exact tie to the even digit.
    // The largest double takes 309 digits before the point.
    char buffer[400];
    // "%.2f" rounds to two places, then trailing zeros and a bare point are dropped: 2.50 gives
    // "2.5", 3.00 gives "3", and -0.001 becomes "-0.00" and then "-0", which is turned into "0". A
    // negative length from snprintf gives an empty string instead of a bad size.
    const int length = std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string words(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    while (!words.empty() && words.back() == '0') words.pop_back();
    if (!words.empty() && words.back() == '.') words.pop_back();
    if (words == "-0") words = "0";
    return words;
}

std::string position_words(units::NoteValue beat_unit, std::uint8_t beats_per_bar, units::Rational position) {
    constexpr std::string_view unreachable = "an unreachable position";
    const auto divisor = divisor_of(beat_unit);
    // An unknown beat unit or zero beats per bar would leave no divisor or divide by zero, so
    // fixed text is returned instead.
    if (!divisor || beats_per_bar == 0) return std::string(unreachable);

    // In beats (quarter notes) a bar lasts 4b/u and a beat 4/u. With the
    // position n/d, the bar index is floor(n·u / (d·4b)); the remainder r of
    // that division is the offset into the bar times d·u, so the beat index
    // is floor(r / 4d). Every product stays below 2^75, well inside 128 bits.
    const __int128 u = static_cast<__int128>(*divisor);
    const __int128 n = position.numerator();
    const __int128 d = position.denominator();
    // In 4/4 (u=4, b=4), position 5: top=20 and bottom=16, so the bar index is 1 with remainder 4,
    // and 4/(4·1) gives beat index 1, which reads "bar 2, beat 2". In 6/8, position 3: top=24 and
    // bottom=24, which reads "bar 2".
    const __int128 top = n * u;
    const __int128 bottom = d * 4 * beats_per_bar;
    __int128 bar_index = top / bottom;
    __int128 remainder = top % bottom;
    // C++ % keeps the sign of the dividend, so a negative remainder is moved down one bar and made
    // positive, which floors. In 4/4, position -1 gives top=-4, so index -1 with remainder 12
    // reads "bar 0, beat 4".
    if (remainder < 0) {
        --bar_index;
        remainder += bottom;
    }
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    if (bar_index > largest || bar_index < std::numeric_limits<std::int64_t>::min())
        return std::string(unreachable);
    const auto beat_index = static_cast<std::int64_t>(remainder / (4 * d));  // below beats_per_bar
    // Adding 1 to the largest index would overflow, so that bar keeps the largest number.
    const std::int64_t bar_number = bar_index == largest ? largest : static_cast<std::int64_t>(bar_index) + 1;
    if (beat_index == 0) return fmt::format("bar {}", bar_number);
    return fmt::format("bar {}, beat {}", bar_number, beat_index + 1);
}

}  // namespace morvalet::versioning
