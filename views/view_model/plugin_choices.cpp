/*
 * Builds the sorted list of plug-in choices from scanned catalogue entries. plugin_choices gathers
 * pointers to the descriptors of each entry whose scan found plug-ins and gives each one a
 * lower-case sort name from plugin_sort_name. It then sorts index positions by name and then id,
 * and copies the descriptors out in that order.
 */
#include "views/view_model/plugin_choices.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "plugins/catalogue.hpp"

namespace morvalet::studio {

// ICU lower-cases under the root locale, so the result is the same whatever language the person
// uses; the text goes in and comes out as UTF-8.
std::string plugin_sort_name(std::string_view name) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
    std::string lower;
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

std::vector<PluginChoice> plugin_choices(std::span<const catalogue::Entry> entries) {
    // Each plug-in with its sort name, made once; the positions are sorted
    // rather than the plug-ins, which this runs for every drawn frame.
    std::vector<const protocol::PluginDescriptor*> found;
    // sort_names[i] belongs to found[i]; both grow together so the sort's indices reach both.
    std::vector<std::string> sort_names;
    for (const catalogue::Entry& entry : entries) {
        const auto* scanned = std::get_if<protocol::ScanOutcome::Plugins>(&entry.found.value);
        if (!scanned) continue;
        for (const protocol::PluginDescriptor& plugin : scanned->plugins) {
            found.push_back(&plugin);
            sort_names.push_back(plugin_sort_name(plugin.name));
        }
    }
    std::vector<std::uint32_t> order(found.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int by_name = sort_names[a].compare(sort_names[b]); by_name != 0) return by_name < 0;
        return found[a]->id < found[b]->id;
    });
    std::vector<PluginChoice> choices;
    choices.reserve(order.size());
    for (const std::uint32_t i : order) {
        const protocol::PluginDescriptor& plugin = *found[i];
        // A descriptor with the same format and id as the row just added is dropped; the stable
        // sort puts the earlier entry's one first, so that one is kept.
        if (!choices.empty() && choices.back().format == plugin.format && choices.back().id == plugin.id) continue;
        choices.push_back(PluginChoice{plugin.id, plugin.name, plugin.vendor, plugin.format, plugin.instrument});
    }
    return choices;
}

}  // namespace morvalet::studio
