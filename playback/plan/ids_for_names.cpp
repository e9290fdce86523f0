/*
 * Maps names to identifiers through the table, keeping the names' order and dropping any name the
 * table lacks.
 */
#include "playback/plan/ids_for_names.hpp"

namespace morvalet::plan {

std::vector<std::uint64_t> ids_for_names(const std::vector<std::string>& names,
                                         const std::map<std::string, std::uint64_t>& table) {
    std::vector<std::uint64_t> ids;
    // Reserved for the case where every name is found; the result is shorter by one for each
    // missing name.
    ids.reserve(names.size());
    for (const auto& name : names)
        if (const auto found = table.find(name); found != table.end()) ids.push_back(found->second);
    return ids;
}

}  // namespace morvalet::plan
