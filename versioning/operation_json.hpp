#pragma once
// The operations of a recorded edit: {"assign":{"field":…,"from":…,"to":…}},
// and the creating and deleting operations with the whole record of their
// object ({"delete-track":{…track…}}).
#include <string>
#include <vector>

#include "commands/operation.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

template <> json::Result<command::Operation> read_json<command::Operation>(json::Reader& reader);
void write_json(const command::Operation& operation, std::string& out);

// An array of operations in the order written; the first failure ends it.
json::Result<std::vector<command::Operation>> read_operations(json::Reader& reader);

}  // namespace morvalet::versioning
