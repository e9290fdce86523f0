/*
 * Gives each field kind the variant that carries its values, and decides when two field values
 * count as equal. value_kind_of reads a table indexed by the field kind's number.
 * field_values_equal first requires both values to hold the same variant, then compares that
 * variant's own members, passing nested parameter and optional members to the two helpers below.
 */
#include "commands/field_value.hpp"

#include <cmath>

namespace morvalet::command {

namespace {

using K = FieldValueKind;

// The table is indexed by the numeric value of FieldKind, so its entries must stay in that enum's
// order; the trailing comments mark which group of kinds each run belongs to. Several kinds share
// one variant, for instance both clip fades use duration.
constexpr std::array<FieldValueKind, field_kind_count> value_kinds = {
    K::name,     K::note,     K::tempo,     K::time_signature, K::loop_range, K::flag,     K::flag,
    K::swing,    K::key,                                                                     // song
    K::name,     K::color,    K::volume,    K::pan,            K::flag,       K::flag,     K::place,  // track
    K::parameter, K::flag,    K::state,     K::knobs,          K::order,                  // device
    K::position, K::duration, K::duration,  K::name,           K::track,                  // clip
    K::duration, K::pitch,    K::duration,  K::velocity,                                  // note
    K::volume,                                                                             // send
    K::name,     K::position,                                                              // marker
    K::position, K::tempo,                                                                 // tempo change
    K::duration, K::duration,                                                              // clip fades
    K::level,    K::following, K::own_tempo, K::transposition, K::flag,                    // audio
};

// Two parameters are equal only when they hold the same parameter kind. After that check, b is
// read through the same accessor that succeeded on a.
bool parameters_equal(const model::ParameterValue& a, const model::ParameterValue& b) {
    if (a.kind() != b.kind()) return false;
    if (auto const* x = a.as_number()) return *x == *b.as_number();  // as numbers: 0 equals -0
    if (auto const* x = a.as_choice()) return *x == *b.as_choice();
    if (auto const* x = a.as_toggle()) return *x == *b.as_toggle();
    // This line is reached when the value is none of number, choice or toggle, so both sides are
    // read as tracks.
    return *a.as_track() == *b.as_track();
}

template <class T>
bool optionals_equal(const std::optional<T>& a, const std::optional<T>& b) {
    // An empty and a filled optional differ. Two empty ones are equal without calling T's ==, as
    // with two notes that have no text.
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b;
}

}  // namespace

std::optional<FieldValueKind> value_kind_of(FieldKind kind) {
    auto const index = static_cast<std::size_t>(kind);
    // Any number at or past the table's size gives none instead of indexing past its end.
    if (index >= value_kinds.size()) return std::nullopt;
    return value_kinds[index];
}

bool field_values_equal(const FieldValue& a, const FieldValue& b) {
    // Different variants are unequal before any member is read. That lets the visitor take b's
    // alternative with std::get<T> without it throwing.
    if (a.index() != b.index()) return false;
    namespace fv = field_value;
    return std::visit(
        [&b]<class T>(const T& x) -> bool {
            auto const& y = std::get<T>(b);
            // Each branch compares the value's members with ==, so floating members follow IEEE
            // rules: NaN never equals itself and 0 equals -0. The final else covers only the
            // transposition variant.
            if constexpr (std::is_same_v<T, fv::Name>) return x.text == y.text;
            else if constexpr (std::is_same_v<T, fv::Note>) return optionals_equal(x.text, y.text);
            else if constexpr (std::is_same_v<T, fv::Tempo>) return x.bpm == y.bpm;
            else if constexpr (std::is_same_v<T, fv::TimeSignature>) return x.value == y.value;
            else if constexpr (std::is_same_v<T, fv::LoopRange>) return x.value == y.value;
            else if constexpr (std::is_same_v<T, fv::Flag>) return x.on == y.on;
            else if constexpr (std::is_same_v<T, fv::Swing>) return x.percent == y.percent;
            else if constexpr (std::is_same_v<T, fv::Key>) return optionals_equal(x.value, y.value);
            else if constexpr (std::is_same_v<T, fv::Color>) return x.value == y.value;
            else if constexpr (std::is_same_v<T, fv::Volume>) return x.db == y.db;
            else if constexpr (std::is_same_v<T, fv::Pan>) return x.value == y.value;
            else if constexpr (std::is_same_v<T, fv::Place>) return x.parent == y.parent && x.order == y.order;
            else if constexpr (std::is_same_v<T, fv::Parameter>) return parameters_equal(x.value, y.value);
            else if constexpr (std::is_same_v<T, fv::State>) return optionals_equal(x.hash, y.hash);
            else if constexpr (std::is_same_v<T, fv::Knobs>) return x.ids == y.ids;
            else if constexpr (std::is_same_v<T, fv::Order>) return x.key == y.key;
            else if constexpr (std::is_same_v<T, fv::Position>) return x.at == y.at;
            else if constexpr (std::is_same_v<T, fv::Duration>) return x.length == y.length;
            else if constexpr (std::is_same_v<T, fv::Track>) return x.id == y.id;
            else if constexpr (std::is_same_v<T, fv::Pitch>) return x.cents == y.cents;
            else if constexpr (std::is_same_v<T, fv::Velocity>) return x.value == y.value;
            else if constexpr (std::is_same_v<T, fv::Level>) return x.db == y.db;
            else if constexpr (std::is_same_v<T, fv::Following>) return x.value == y.value;
            else if constexpr (std::is_same_v<T, fv::OwnTempo>) return optionals_equal(x.bpm, y.bpm);
            else return x.semitones == y.semitones;
        },
        a);
}

}  // namespace morvalet::command
