#pragma once
// The plug-ins found on this computer as the views and the import offer
// them, and how many knobs a device's face holds.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/catalogue.hpp"

namespace morvalet::studio {

struct PluginChoice {
    std::string id;  // within its format
    std::string name;
    std::string vendor;
    protocol::PluginFormat format = protocol::PluginFormat::clap;
    bool instrument = false;  // it plays notes rather than treating sound
    friend bool operator==(const PluginChoice&, const PluginChoice&) = default;
};

// Every plug-in of the entries whose scan found any, sorted stably by the
// Unicode lower case of the name and then by id, each format and id once
// (the earlier entry's).
std::vector<PluginChoice> plugin_choices(std::span<const catalogue::Entry> entries);

// The name in Unicode lower case, the same in every language.
std::string plugin_sort_name(std::string_view name);

// The most knobs a device's face holds.
inline constexpr std::size_t most_face_knobs = 24;

}  // namespace morvalet::studio
