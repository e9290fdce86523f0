#pragma once
// The value forms of the sync service's wire and of the cloud link file:
// content hashes as 64 lowercase hexadecimal digits, clock stamps and
// version vectors.
#include <string>
#include <string_view>
#include <vector>

#include "commands/covers.hpp"
#include "commands/timestamp.hpp"
#include "platform/json/error.hpp"
#include "units/content_hash.hpp"

namespace morvalet::platform::json {
class Reader;
}

namespace morvalet::cloud {

inline constexpr std::string_view content_hash_rule = "a content hash is 64 lowercase hexadecimal digits";

platform::json::Result<std::string> read_wire_text(platform::json::Reader& reader);
platform::json::Result<std::uint64_t> read_wire_count(platform::json::Reader& reader);  // unsigned 64-bit

platform::json::Result<units::ContentHash> read_content_hash(platform::json::Reader& reader);
platform::json::Result<std::vector<units::ContentHash>> read_content_hash_list(platform::json::Reader& reader);

// An object {"physical","logical","replica"} in any order, or an array of
// the three.
platform::json::Result<commands::Timestamp> read_timestamp(platform::json::Reader& reader);
// An array of stamps, given back in stamp order, each once.
platform::json::Result<std::vector<commands::Timestamp>> read_timestamp_set(platform::json::Reader& reader);
// An array of stamps in the array's order.
platform::json::Result<std::vector<commands::Timestamp>> read_timestamp_sequence(platform::json::Reader& reader);
// One member per replica, its name the replica in decimal as an integer
// writer makes it (no sign, no leading zeros); a replica given twice is
// refused.
platform::json::Result<commands::Covers> read_covers(platform::json::Reader& reader);

// Compact forms; a stamp's members in the order physical, logical, replica.
void append_timestamp(std::string& out, const commands::Timestamp& stamp);
void append_covers(std::string& out, const commands::Covers& covers);
void append_content_hash_list(std::string& out, const std::vector<units::ContentHash>& hashes);

// Inserts `version` into the ordered set `versions` unless it is there.
void add_version_stamp(std::vector<commands::Timestamp>& versions, const commands::Timestamp& version);

}  // namespace morvalet::cloud
