#pragma once
// Turns names into identifiers through a table keyed by name, as the file
// names of an instrument's pedal recordings become sample identifiers.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace morvalet::plan {

// The identifiers of the names the table holds, in the names' order; names
// it does not hold are skipped.
std::vector<std::uint64_t> ids_for_names(const std::vector<std::string>& names,
                                         const std::map<std::string, std::uint64_t>& table);

}  // namespace morvalet::plan
