#pragma once
// Clock stamps and version vectors as the history's objects hold them.
#include <optional>
#include <string>

#include "commands/covers.hpp"
#include "commands/timestamp.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// {"physical":P,"logical":L,"replica":R} or [P,L,R].
template <> json::Result<commands::Timestamp> read_json<commands::Timestamp>(json::Reader& reader);
// Null for none.
json::Result<std::optional<commands::Timestamp>> read_optional_stamp(json::Reader& reader);

// An object keyed by the replica in decimal; keys in any order, a replica
// given twice keeps its later stamp.
template <> json::Result<commands::Covers> read_json<commands::Covers>(json::Reader& reader);
// Replicas in ascending numeric order; {} when empty.
void write_json(const commands::Covers& covers, std::string& out);

}  // namespace morvalet::versioning
