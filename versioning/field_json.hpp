#pragma once
// The vocabulary of a recorded edit: its kind, the field an assign changes
// and the field's values.
//
// A variant without data is written as its bare name ("tempo"), one with
// data as an object of one member keyed by the name ({"volume":-6.0}).
// Readers also take {"tempo":null} for a variant without data.
#include <string>
#include <string_view>

#include "commands/edit_kind.hpp"
#include "commands/field.hpp"
#include "commands/field_value.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

template <> json::Result<command::EditKind> read_json<command::EditKind>(json::Reader& reader);
void write_json(command::EditKind kind, std::string& out);

// Song fields bare; {"device-parameter":[device, name]}; the note fields
// {"note-pitch":{"content":…,"note":…}}; the others {"name":object id}.
template <> json::Result<command::Field> read_json<command::Field>(json::Reader& reader);
void write_json(const command::Field& field, std::string& out);

// Each value is checked against its rule as soon as it is read. A float that
// is not finite is written as null, which the readers of tempo, volume, pan
// and level refuse.
template <> json::Result<command::FieldValue> read_json<command::FieldValue>(json::Reader& reader);
void write_json(const command::FieldValue& value, std::string& out);
// One member `key` holding the value, after a comma unless it is the first.
void write_field_value_member(MemberWriter& members, std::string_view key, const command::FieldValue& value);

}  // namespace morvalet::versioning
