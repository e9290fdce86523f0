#pragma once
// Member writers that several record writers share. Each starts its member
// through the object's MemberWriter, so the separating comma comes first
// when the object already has a member.
#include <string>
#include <string_view>

#include "commands/covers.hpp"
#include "commands/timestamp.hpp"
#include "model/object_id.hpp"
#include "model/order_key.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// A boolean as JSON writes it.
inline const char* boolean_text(bool value) { return value ? "true" : "false"; }

// {"physical":P,"logical":L,"replica":R}.
void write_json(const commands::Timestamp& stamp, std::string& out);

// `key`: the version vector as an object keyed by the replica in decimal, in
// ascending numeric order ("9" before "10"); {} when empty.
void write_covers_field(MemberWriter& members, std::string_view key, const commands::Covers& covers);
// "order": the key's bytes as an array of numbers.
void write_order_field(MemberWriter& members, const model::OrderKey& order);
// "name": the text as held.
void write_name_field(MemberWriter& members, std::string_view name);
// `key`: {"replica":R,"sequence":S}.
void write_object_id_field(MemberWriter& members, std::string_view key, model::ObjectId id);

}  // namespace morvalet::versioning
