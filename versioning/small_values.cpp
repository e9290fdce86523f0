/*
 * Reads and writes the small values that records are built from: rationals, object ids, content
 * hashes, order keys, enumerations stored by name, loop ranges, time signatures, keys, tempos,
 * transpositions and parameter values. An enumeration maps to its position in a table of names in
 * both directions, so each table must list its names in the enumeration's order. Readers of object
 * shapes use a static RecordFields table built on first use, then apply the value rule and fail
 * with its text through the reader. Null-or-value forms go through read_or_none, and the writers
 * put members in the same order as the readers' tables.
 */
#include "versioning/small_values.hpp"

#include <cmath>
#include <type_traits>

#include "base/panic.hpp"
#include "model/names.hpp"
#include "model/song_rules.hpp"
#include "model/rule_error.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/rule_texts.hpp"
#include "versioning/shared_readers.hpp"

namespace morvalet::versioning {

namespace {

template <class E>
json::Result<E> read_named(json::Reader& reader, std::span<const std::string_view> names) {
    // read_named_value gives the position of the matched name in `names`; the cast relies on
    // enumerators counting 0, 1, 2… in table order.
    auto index = json::read_named_value(reader, names);
    if (!index) return std::unexpected(std::move(index).error());
    return static_cast<E>(*index);
}

// Matches a name already in hand instead of reading one. The search is linear, so with the table
// {"a","b"} the name "b" gives the value at index 1.
template <class E>
json::Result<E> from_name(std::string_view name, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    // No reader is involved here, so the failure is built directly and its optional second member
    // stays empty.
    return std::unexpected(json::ReadError{json::unknown_variant_text(name, names), std::nullopt});
}

template <class E>
void write_named(E value, std::span<const std::string_view> names, std::string& out) {
    // The enumerator's value is the table index; in a four-name table, index 3 writes names[3].
    const auto index = static_cast<std::size_t>(value);
    // The readers give only named values; anything else is a broken record.
    if (index >= names.size()) base::panic("an enumeration value has no stored name");
    json::append_string(out, names[index]);
}

// The order must follow ParameterValueKind. The tag index read against this table is cast straight
// to that kind in the switch below, and the writer's member keys use the same words.
constexpr std::string_view parameter_value_names[] = {"number", "choice", "toggle", "track"};

// Null gives none; any other value is read with `read`.
template <class F>
auto read_or_none(json::Reader& reader, F read)
    -> json::Result<std::optional<typename std::invoke_result_t<F&, json::Reader&>::value_type>> {
    // skip_null tells whether a null was there; `read` runs only when it was not.
    auto null = reader.skip_null();
    if (!null) return std::unexpected(std::move(null).error());
    if (*null) return std::nullopt;
    auto value = read(reader);
    if (!value) return std::unexpected(std::move(value).error());
    return std::optional(std::move(*value));
}

}  // namespace

template <>
json::Result<units::Rational> read_json<units::Rational>(json::Reader& reader) {
    // Built once on the first call and shared by every later call.
    static const json::RecordFields<units::RationalParts> fields{
        "struct RationalParts",
        {
            json::required("numerator", &units::RationalParts::numerator, &json::Reader::read_i64),
            json::required("denominator", &units::RationalParts::denominator, &json::Reader::read_u64),
        }};
    auto parts = fields.read(reader);
    if (!parts) return std::unexpected(std::move(parts).error());
    // Parts that from_parts rejects, such as a zero denominator, fail with the rational rule at
    // the reader's position.
    auto value = rational::from_parts(*parts);
    if (!value) return reader.fail(rule_text::rational);
    return *value;
}

void write_json(units::Rational value, std::string& out) {
    MemberWriter members(out);
    // The numerator is written signed and the denominator unsigned, matching the reader's i64 and
    // u64 fields.
    json::append_signed(members.key("numerator"), value.numerator());
    json::append_unsigned(members.key("denominator"), value.denominator());
    members.finish();
}

template <>
json::Result<model::ObjectId> read_json<model::ObjectId>(json::Reader& reader) {
    static const json::RecordFields<model::ObjectId> fields{
        "struct ObjectId",
        {
            json::required("replica", &model::ObjectId::replica, &json::Reader::read_u64),
            json::required("sequence", &model::ObjectId::sequence, &json::Reader::read_u64),
        }};
    // No rule applies past the shape: any two unsigned 64-bit numbers make an id.
    return fields.read(reader);
}

void write_json(model::ObjectId id, std::string& out) {
    MemberWriter members(out);
    json::append_unsigned(members.key("replica"), id.replica);
    json::append_unsigned(members.key("sequence"), id.sequence);
    members.finish();
}

json::Result<std::optional<model::ObjectId>> read_optional_object_id(json::Reader& reader) {
    return read_or_none(reader, read_json<model::ObjectId>);
}

template <>
json::Result<model::ContentHash> read_json<model::ContentHash>(json::Reader& reader) {
    // The hash is stored as a string; read_content_hash decides its form, and its error text is
    // placed through the reader.
    auto text = reader.read_string_view();
    if (!text) return std::unexpected(std::move(text).error());
    auto hash = model::read_content_hash(*text);
    if (!hash) return reader.fail(hash.error().text);
    return *hash;
}

void write_json(const model::ContentHash& hash, std::string& out) {
    // The hex text written here is what the reader hands to read_content_hash.
    json::append_string(out, model::content_hash_to_hex(hash));
}

json::Result<std::optional<model::ContentHash>> read_content_hash(json::Reader& reader) {
    return read_or_none(reader, read_json<model::ContentHash>);
}

json::Result<std::vector<model::ContentHash>> read_content_hashes(json::Reader& reader) {
    return json::read_list(reader, read_json<model::ContentHash>);
}

// Elements are separated by commas with none before the first, so an empty span writes "[]".
void write_content_hashes(std::span<const model::ContentHash> hashes, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i > 0) out.push_back(',');
        write_json(hashes[i], out);
    }
    out.push_back(']');
}

json::Result<std::optional<std::string>> read_name(json::Reader& reader) {
    return read_or_none(reader, read_name_field);
}

template <>
json::Result<model::OrderKey> read_json<model::OrderKey>(json::Reader& reader) {
    // Each element must fit in a byte or read_u8 fails. from_bytes then applies the order key
    // rule, so a list such as [3,0] fails with that text.
    auto bytes = json::read_list(reader, &json::Reader::read_u8);
    if (!bytes) return std::unexpected(std::move(bytes).error());
    auto key = model::OrderKey::from_bytes(std::move(*bytes));
    if (!key) return reader.fail(rule_text::order_key);
    return std::move(*key);
}

// Written as the same list of byte numbers that the reader reads.
void write_json(const model::OrderKey& key, std::string& out) { write_byte_list(key.bytes(), out); }

void write_byte_list(std::span<const std::uint8_t> bytes, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out.push_back(',');
        json::append_unsigned(out, bytes[i]);
    }
    out.push_back(']');
}

void write_u32_list(std::span<const std::uint32_t> values, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out.push_back(',');
        json::append_unsigned(out, values[i]);
    }
    out.push_back(']');
}

template <>
json::Result<model::ParameterName> read_json<model::ParameterName>(json::Reader& reader) {
    auto text = reader.read_string_view();
    if (!text) return std::unexpected(std::move(text).error());
    auto name = model::ParameterName::from_text(*text);
    // Any rejection by from_text is reported with the model's parameter name text.
    if (!name) return reader.fail(model::rule_text::parameter_name);
    return *name;
}

template <>
json::Result<model::TrackColor> read_json<model::TrackColor>(json::Reader& reader) {
    // Each enumeration reader here and below pairs a type with its names table; the writers
    // further down use the same tables.
    return read_named<model::TrackColor>(reader, model::track_color_names);
}
template <>
json::Result<units::NoteValue> read_json<units::NoteValue>(json::Reader& reader) {
    return read_named<units::NoteValue>(reader, units::note_value_names);
}
template <>
json::Result<units::KeyMode> read_json<units::KeyMode>(json::Reader& reader) {
    return read_named<units::KeyMode>(reader, units::key_mode_names);
}
template <>
json::Result<model::DeviceKind> read_json<model::DeviceKind>(json::Reader& reader) {
    return read_named<model::DeviceKind>(reader, model::device_kind_names);
}
template <>
json::Result<model::PluginFormat> read_json<model::PluginFormat>(json::Reader& reader) {
    return read_named<model::PluginFormat>(reader, model::plugin_format_names);
}
template <>
json::Result<model::AudioFollowing> read_json<model::AudioFollowing>(json::Reader& reader) {
    return read_named<model::AudioFollowing>(reader, model::audio_following_names);
}

void write_json(model::TrackColor color, std::string& out) { write_named(color, model::track_color_names, out); }
void write_json(units::NoteValue value, std::string& out) { write_named(value, units::note_value_names, out); }
void write_json(units::KeyMode mode, std::string& out) { write_named(mode, units::key_mode_names, out); }
void write_json(model::DeviceKind kind, std::string& out) { write_named(kind, model::device_kind_names, out); }
void write_json(model::PluginFormat format, std::string& out) {
    write_named(format, model::plugin_format_names, out);
}
void write_json(model::AudioFollowing following, std::string& out) {
    write_named(following, model::audio_following_names, out);
}

json::Result<model::TrackColor> track_color_from_name(std::string_view name) {
    // An unknown name gives the unknown-variant text that lists the table's names.
    return from_name<model::TrackColor>(name, model::track_color_names);
}
json::Result<units::NoteValue> note_value_from_name(std::string_view name) {
    return from_name<units::NoteValue>(name, units::note_value_names);
}
json::Result<model::DeviceKind> device_kind_from_name(std::string_view name) {
    return from_name<model::DeviceKind>(name, model::device_kind_names);
}
json::Result<model::ParameterValueKind> parameter_value_kind_from_name(std::string_view name) {
    return from_name<model::ParameterValueKind>(name, parameter_value_names);
}

template <>
json::Result<model::LoopRangeRecord> read_json<model::LoopRangeRecord>(json::Reader& reader) {
    static const json::RecordFields<model::LoopRangeRecord> fields{
        "struct LoopRangeRecord",
        {
            json::required("start", &model::LoopRangeRecord::start, read_json<units::Rational>),
            json::required("end", &model::LoopRangeRecord::end, read_json<units::Rational>),
        }};
    auto range = fields.read(reader);
    // A failure to read the shape passes through before any rule is tried.
    if (!range) return range;
    // The order is tested first: a range from -1 to -2 is written the wrong
    // way round before it starts before the project.
    if (range->end < range->start) return reader.fail(rule_text::loop_order);
    // A range from 0 to 0 is empty and one from -1 to 2 starts too early; both fail with the
    // extent rule.
    if (range->start < units::Rational() || range->start == range->end) return reader.fail(rule_text::loop_extent);
    return range;
}

void write_json(const model::LoopRangeRecord& range, std::string& out) {
    MemberWriter members(out);
    write_json(range.start, members.key("start"));
    write_json(range.end, members.key("end"));
    members.finish();
}

template <>
json::Result<model::TimeSignatureRecord> read_json<model::TimeSignatureRecord>(json::Reader& reader) {
    static const json::RecordFields<model::TimeSignatureRecord> fields{
        "struct TimeSignatureRecord",
        {
            json::required("beats_per_bar", &model::TimeSignatureRecord::beats_per_bar, &json::Reader::read_u8),
            json::required("beat_unit", &model::TimeSignatureRecord::beat_unit, read_json<units::NoteValue>),
        }};
    auto signature = fields.read(reader);
    if (!signature) return signature;
    // The count is read as a byte, so values up to 255 get through the read and 0 and 17 are
    // caught here.
    if (signature->beats_per_bar < 1 || signature->beats_per_bar > 16) return reader.fail(rule_text::beats_per_bar);
    return signature;
}

void write_json(const model::TimeSignatureRecord& signature, std::string& out) {
    MemberWriter members(out);
    json::append_unsigned(members.key("beats_per_bar"), signature.beats_per_bar);
    write_json(signature.beat_unit, members.key("beat_unit"));
    members.finish();
}

namespace {
json::Result<std::uint8_t> read_tonic(json::Reader& reader) {
    auto tonic = reader.read_u8();
    // A failed read passes through unchanged; a byte such as 12 fails with the tonic rule.
    if (tonic && *tonic > 11) return reader.fail(rule_text::tonic);
    return tonic;
}
}  // namespace

template <>
json::Result<units::KeyRecord> read_json<units::KeyRecord>(json::Reader& reader) {
    static const json::RecordFields<units::KeyRecord> fields{
        "struct KeyRecord",
        {
            json::required("tonic", &units::KeyRecord::tonic, read_tonic),
            json::required("mode", &units::KeyRecord::mode, read_json<units::KeyMode>),
        }};
    return fields.read(reader);
}

json::Result<std::optional<units::KeyRecord>> read_optional_key(json::Reader& reader) {
    return read_or_none(reader, read_json<units::KeyRecord>);
}

// An absent key is written as null, which read_optional_key reads back as none.
void write_json(const std::optional<units::KeyRecord>& key, std::string& out) {
    if (!key) {
        out += "null";
        return;
    }
    MemberWriter members(out);
    json::append_unsigned(members.key("tonic"), key->tonic);
    write_json(key->mode, members.key("mode"));
    members.finish();
}

json::Result<double> read_tempo(json::Reader& reader) {
    auto tempo = reader.read_f64();
    if (!tempo) return tempo;
    // As with volumes, a NaN makes every comparison false and so fails with the rule.
    if (!(std::isfinite(*tempo) && *tempo >= 20.0 && *tempo <= 400.0)) return reader.fail(rule_text::tempo);
    return tempo;
}

json::Result<std::optional<double>> read_optional_tempo(json::Reader& reader) {
    return read_or_none(reader, read_tempo);
}

json::Result<std::int8_t> read_transposition(json::Reader& reader) {
    auto semitones = reader.read_i8();
    // The read itself limits the value to -128 through 127; this check narrows it to -24 through
    // 24, so 25 fails.
    if (semitones && (*semitones < -24 || *semitones > 24)) return reader.fail(rule_text::transposition);
    return semitones;
}

template <>
json::Result<model::ParameterValue> read_json<model::ParameterValue>(json::Reader& reader) {
    // The tag gives the index of the kind's name in parameter_value_names and whether a payload
    // follows it.
    auto tag = json::read_variant_tag(reader, parameter_value_names);
    if (!tag) return std::unexpected(std::move(tag).error());
    // Every kind carries its value, so a bare name is not a parameter value.
    if (!tag->payload) return reader.fail(json::invalid_type_text(json::found_unit_variant, "newtype variant"));
    // The lambda lets every kind share the single end_variant step that follows.
    auto value = [&]() -> json::Result<model::ParameterValue> {
        switch (static_cast<model::ParameterValueKind>(tag->index)) {
            case model::ParameterValueKind::number: {
                auto number = reader.read_f64();
                if (!number) return std::unexpected(std::move(number).error());
                return model::ParameterValue::number(*number);
            }
            case model::ParameterValueKind::choice: {
                auto text = reader.read_string();
                if (!text) return std::unexpected(std::move(text).error());
                // A choice must be lowercase words joined by hyphens, or it fails with the
                // catalogue name text.
                if (!model::is_kebab_name(*text)) return reader.fail(rule_text::catalogue_name);
                return model::ParameterValue::choice(std::move(*text));
            }
            case model::ParameterValueKind::toggle: {
                auto on = reader.read_bool();
                if (!on) return std::unexpected(std::move(on).error());
                return model::ParameterValue::toggle(*on);
            }
            case model::ParameterValueKind::track: {
                // A null payload gives a track parameter that points at no track.
                auto track = read_optional_object_id(reader);
                if (!track) return std::unexpected(std::move(track).error());
                return model::ParameterValue::track(*track);
            }
        }
        // Reached only when the tag index matches none of the four kinds.
        return reader.fail(json::text::expected_value);
    }();
    if (!value) return value;
    // Runs only after the payload has been read successfully, to close the variant object around
    // it.
    if (auto closed = json::end_variant(reader); !closed) return std::unexpected(std::move(closed).error());
    return value;
}

void write_toggle_variant(bool on, std::string& out) {
    MemberWriter members(out);
    // Writes a one-member object such as {"toggle":true}, in the same shape the reader's tag
    // expects.
    members.key("toggle") += on ? "true" : "false";
    members.finish();
}

void write_json(const model::ParameterValue& value, std::string& out) {
    // Each kind is written as a one-member object keyed by its name in parameter_value_names.
    if (const double* number = value.as_number()) {
        MemberWriter members(out);
        json::append_f64(members.key("number"), *number);
        members.finish();
    } else if (const std::string* choice = value.as_choice()) {
        MemberWriter members(out);
        json::append_string(members.key("choice"), *choice);
        members.finish();
    } else if (const bool* on = value.as_toggle()) {
        write_toggle_variant(*on, out);
    } else if (const auto* track = value.as_track()) {
        MemberWriter members(out);
        std::string& payload = members.key("track");
        // A track parameter with no track is written as null, which read_optional_object_id reads
        // back as none.
        if (*track)
            write_json(**track, payload);
        else
            payload += "null";
        members.finish();
    }
}

// Only hyphens change, so "low-pass" becomes "low pass" and every other character stays as it was.
std::string hyphens_to_blanks(std::string_view text) {
    std::string words(text);
    for (char& c : words)
        if (c == '-') c = ' ';
    return words;
}

}  // namespace morvalet::versioning
