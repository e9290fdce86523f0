#pragma once
// One value of a field. Each variant wraps its value in a type of its own, so
// that a volume and a pan, or a position and a duration, never pass for each
// other; the variant's index is its stored number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/field.hpp"
#include "model/records.hpp"

namespace morvalet::command {

namespace field_value {

struct Name { std::string text; };
struct Note { std::optional<std::string> text; };
struct Tempo { double bpm = 120; };
struct TimeSignature { model::TimeSignatureRecord value; };
struct LoopRange { model::LoopRangeRecord value; };
struct Flag { bool on = false; };
struct Swing { std::uint8_t percent = 0; };
struct Key { std::optional<model::KeyRecord> value; };
struct Color { model::TrackColor value = model::TrackColor::slate; };
struct Volume { float db = 0; };
struct Pan { float value = 0; };
struct Place {
    model::ObjectId parent{};
    model::OrderKey order = model::OrderKey::middle();
};
struct Parameter { model::ParameterValue value = model::ParameterValue::number(0); };
struct State { std::optional<model::ContentHash> hash; };
struct Knobs { std::vector<std::uint32_t> ids; };
struct Order { model::OrderKey key = model::OrderKey::middle(); };
struct Position { units::Rational at; };
struct Duration { units::Rational length; };
struct Track { model::ObjectId id{}; };
struct Pitch { std::int32_t cents = 6000; };
struct Velocity { std::uint8_t value = 100; };
struct Level { float db = 0; };
struct Following { model::AudioFollowing value = model::AudioFollowing::as_recorded; };
struct OwnTempo { std::optional<double> bpm; };
struct Transposition { std::int8_t semitones = 0; };

}  // namespace field_value

using FieldValue = std::variant<field_value::Name, field_value::Note, field_value::Tempo, field_value::TimeSignature,
                                field_value::LoopRange, field_value::Flag, field_value::Swing, field_value::Key,
                                field_value::Color, field_value::Volume, field_value::Pan, field_value::Place,
                                field_value::Parameter, field_value::State, field_value::Knobs, field_value::Order,
                                field_value::Position, field_value::Duration, field_value::Track,
                                field_value::Pitch, field_value::Velocity, field_value::Level,
                                field_value::Following, field_value::OwnTempo, field_value::Transposition>;

// The variants by number, as FieldValue::index() gives them.
enum class FieldValueKind : std::uint8_t {
    name, note, tempo, time_signature, loop_range, flag, swing, key, color, volume, pan, place, parameter, state,
    knobs, order, position, duration, track, pitch, velocity, level, following, own_tempo, transposition,
};

inline constexpr std::size_t field_value_kind_count = 25;
static_assert(std::variant_size_v<FieldValue> == field_value_kind_count);

// The stored names, by variant number.
inline constexpr std::array<std::string_view, field_value_kind_count> field_value_names = {
    "name", "note", "tempo", "time-signature", "loop-range", "flag", "swing", "key", "color",
    "volume", "pan", "place", "parameter", "state", "knobs", "order", "position", "duration",
    "track", "pitch", "velocity", "level", "following", "own-tempo", "transposition",
};

inline FieldValueKind kind_of(const FieldValue& value) { return static_cast<FieldValueKind>(value.index()); }

// The variant that holds the values of a field of this kind; none for a
// number outside the 42 kinds.
std::optional<FieldValueKind> value_kind_of(FieldKind kind);

// Equal as field values: floats as numbers (0 equals -0, NaN equals
// nothing), texts and keys byte for byte; different variants are unequal.
bool field_values_equal(const FieldValue& a, const FieldValue& b);

}  // namespace morvalet::command
