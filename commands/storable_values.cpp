/*
 * Implements the value checks declared alongside. storable_value works on its own copy of the
 * FieldValue. A generic lambda picks a check per alternative with if constexpr, trims name and
 * note text in place, and yields the possibly changed copy or none. Alternatives not listed pass
 * unchecked here.
 */
#include "commands/storable_values.hpp"

#include <cmath>

#include "model/names.hpp"

namespace morvalet::command {

namespace fv = field_value;

// Trimming, and refusing text that trims to nothing, are left to model::trim_name.
std::optional<std::string> storable_name(std::string_view text) { return model::trim_name(text); }

// Both ends are inclusive: 20 and 400 pass, 19.999 and 400.001 fail, and NaN and infinities fail.
bool storable_tempo(double bpm) { return std::isfinite(bpm) && bpm >= 20 && bpm <= 400; }
bool storable_volume(float db) { return std::isfinite(db) && db >= -60 && db <= 12; }
bool storable_pan(float pan) { return std::isfinite(pan) && pan >= -1 && pan <= 1; }

bool storable_time_signature(const model::TimeSignatureRecord& signature) {
    // beat_unit is compared in enum order, so any value past sixteenth fails, such as a NoteValue
    // cast from 4.
    return signature.beats_per_bar >= 1 && signature.beats_per_bar <= 16 &&
           signature.beat_unit <= units::NoteValue::sixteenth;
}

// The readers test "start first" before "not empty and not before the song";
// both refuse, so the order does not matter here.
bool storable_loop_range(const model::LoopRangeRecord& range) {
    // The start may be 0 but not negative, and the end must lie strictly after the start. So 4 to
    // 4 fails and 0 to 1/4 passes.
    return range.start.numerator() >= 0 && range.end > range.start;
}

// A tonic of 0 to 11 passes; 12 fails.
bool storable_key(const model::KeyRecord& key) { return key.tonic <= 11 && key.mode <= units::KeyMode::minor; }

std::optional<FieldValue> storable_value(FieldValue value) {
    bool const storable = std::visit(
        []<class T>(T& v) -> bool {
            if constexpr (std::is_same_v<T, fv::Name>) {
                auto trimmed = storable_name(v.text);
                if (!trimmed) return false;
                v.text = std::move(*trimmed);
                return true;
            } else if constexpr (std::is_same_v<T, fv::Note>) {
                if (!v.text) return true;  // no note to self
                auto trimmed = storable_name(*v.text);
                if (!trimmed) return false;
                v.text = std::move(*trimmed);
                return true;
            } else if constexpr (std::is_same_v<T, fv::Tempo>) {
                return storable_tempo(v.bpm);
            } else if constexpr (std::is_same_v<T, fv::TimeSignature>) {
                return storable_time_signature(v.value);
            } else if constexpr (std::is_same_v<T, fv::LoopRange>) {
                return storable_loop_range(v.value);
            } else if constexpr (std::is_same_v<T, fv::Swing>) {
                // Only the upper bound of 100 is tested here.
                return v.percent <= 100;
            } else if constexpr (std::is_same_v<T, fv::Key>) {
                return !v.value || storable_key(*v.value);
            } else if constexpr (std::is_same_v<T, fv::Color>) {
                return v.value <= model::TrackColor::graphite;
            } else if constexpr (std::is_same_v<T, fv::Volume>) {
                return storable_volume(v.db);  // track volumes and send levels alike
            } else if constexpr (std::is_same_v<T, fv::Pan>) {
                return storable_pan(v.value);
            } else if constexpr (std::is_same_v<T, fv::Pitch>) {
                // 0 to 12700 inclusive.
                return v.cents >= 0 && v.cents <= 12700;
            } else if constexpr (std::is_same_v<T, fv::Velocity>) {
                return v.value >= 1 && v.value <= 127;
            } else if constexpr (std::is_same_v<T, fv::Level>) {
                // Unlike Volume, a Level is bounded only by being finite.
                return std::isfinite(v.db);
            } else if constexpr (std::is_same_v<T, fv::Following>) {
                return v.value <= model::AudioFollowing::repitched;
            } else if constexpr (std::is_same_v<T, fv::OwnTempo>) {
                // An absent own tempo passes; a present one must meet the song tempo's 20-to-400
                // range.
                return !v.bpm || storable_tempo(*v.bpm);
            } else if constexpr (std::is_same_v<T, fv::Transposition>) {
                return v.semitones >= -24 && v.semitones <= 24;
            } else {
                return true;  // checked where the operation is applied, or always valid
            }
        },
        value);
    if (!storable) return std::nullopt;
    // Names and notes come back trimmed; every other alternative comes back as it came in.
    return value;
}

}  // namespace morvalet::command
