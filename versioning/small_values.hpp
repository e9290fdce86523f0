#pragma once
// The small values inside the song's records: exact times, identities,
// content hashes, names, order keys, parameter names, the named values
// (colours, beat units, key modes, device kinds, plug-in formats, following),
// the loop range, the time signature, the key, tempos, transpositions and
// parameter values.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/content_hash.hpp"
#include "model/object_id.hpp"
#include "model/order_key.hpp"
#include "model/parameter_name.hpp"
#include "model/parameter_value.hpp"
#include "model/records.hpp"
#include "units/key.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// {"numerator":N,"denominator":D}, read reduced; a zero denominator fails.
template <> json::Result<units::Rational> read_json<units::Rational>(json::Reader& reader);
void write_json(units::Rational value, std::string& out);

// {"replica":R,"sequence":S}.
template <> json::Result<model::ObjectId> read_json<model::ObjectId>(json::Reader& reader);
void write_json(model::ObjectId id, std::string& out);
// Null for none.
json::Result<std::optional<model::ObjectId>> read_optional_object_id(json::Reader& reader);

// 64 lowercase hexadecimal digits.
template <> json::Result<model::ContentHash> read_json<model::ContentHash>(json::Reader& reader);
void write_json(const model::ContentHash& hash, std::string& out);
// Null for none.
json::Result<std::optional<model::ContentHash>> read_content_hash(json::Reader& reader);
// An array of hashes, in order.
json::Result<std::vector<model::ContentHash>> read_content_hashes(json::Reader& reader);
void write_content_hashes(std::span<const model::ContentHash> hashes, std::string& out);

// A name, trimmed; nothing left fails. Null gives none.
json::Result<std::optional<std::string>> read_name(json::Reader& reader);

// An array of bytes: not empty, not ending in 0.
template <> json::Result<model::OrderKey> read_json<model::OrderKey>(json::Reader& reader);
void write_json(const model::OrderKey& key, std::string& out);
void write_byte_list(std::span<const std::uint8_t> bytes, std::string& out);
void write_u32_list(std::span<const std::uint32_t> values, std::string& out);

template <> json::Result<model::ParameterName> read_json<model::ParameterName>(json::Reader& reader);

// Named values: a bare name, or {"name":null} when read.
template <> json::Result<model::TrackColor> read_json<model::TrackColor>(json::Reader& reader);
template <> json::Result<units::NoteValue> read_json<units::NoteValue>(json::Reader& reader);
template <> json::Result<units::KeyMode> read_json<units::KeyMode>(json::Reader& reader);
template <> json::Result<model::DeviceKind> read_json<model::DeviceKind>(json::Reader& reader);
template <> json::Result<model::PluginFormat> read_json<model::PluginFormat>(json::Reader& reader);
template <> json::Result<model::AudioFollowing> read_json<model::AudioFollowing>(json::Reader& reader);
void write_json(model::TrackColor color, std::string& out);
void write_json(units::NoteValue value, std::string& out);
void write_json(units::KeyMode mode, std::string& out);
void write_json(model::DeviceKind kind, std::string& out);
void write_json(model::PluginFormat format, std::string& out);
void write_json(model::AudioFollowing following, std::string& out);

// The name matchers: the number of `name` in its table, compared byte for
// byte, or the unknown-variant failure listing the table.
json::Result<model::TrackColor> track_color_from_name(std::string_view name);
json::Result<units::NoteValue> note_value_from_name(std::string_view name);
json::Result<model::DeviceKind> device_kind_from_name(std::string_view name);
json::Result<model::ParameterValueKind> parameter_value_kind_from_name(std::string_view name);

template <> json::Result<model::LoopRangeRecord> read_json<model::LoopRangeRecord>(json::Reader& reader);
void write_json(const model::LoopRangeRecord& range, std::string& out);

template <> json::Result<model::TimeSignatureRecord> read_json<model::TimeSignatureRecord>(json::Reader& reader);
void write_json(const model::TimeSignatureRecord& signature, std::string& out);

// {"tonic":T,"mode":M}; the optional key reads and writes none as null.
template <> json::Result<units::KeyRecord> read_json<units::KeyRecord>(json::Reader& reader);
json::Result<std::optional<units::KeyRecord>> read_optional_key(json::Reader& reader);
void write_json(const std::optional<units::KeyRecord>& key, std::string& out);

// Beats per minute, finite and from 20 to 400.
json::Result<double> read_tempo(json::Reader& reader);
// The same, null giving none.
json::Result<std::optional<double>> read_optional_tempo(json::Reader& reader);

// Semitones, -24 to 24.
json::Result<std::int8_t> read_transposition(json::Reader& reader);

// {"number":x}, {"choice":name}, {"toggle":b} or {"track":id or null}.
template <> json::Result<model::ParameterValue> read_json<model::ParameterValue>(json::Reader& reader);
void write_json(const model::ParameterValue& value, std::string& out);
void write_toggle_variant(bool on, std::string& out);

// `text` with every hyphen replaced by a blank: the choice "low-pass" shown
// as the words low pass.
std::string hyphens_to_blanks(std::string_view text);

}  // namespace morvalet::versioning
