/*
 * Builds the list of plug-ins a person can choose from, out of every catalogue entry whose scan
 * found plug-ins. Choices are ordered by a lower-cased sort name, then by id. A choice is dropped
 * when it matches the one just kept in both format and id.
 */
#include "application/studio/plugin_choices.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <variant>

#include "application/studio/studio.hpp"

namespace morvalet::studio {

std::string plugin_sort_name(std::string_view name) {
    // ICU takes the length as a 32-bit count, so the size is narrowed here.
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
    std::string lower;
    // The root locale keeps the order the same whatever the person's language, and "Reverb" and
    // "reverb" get the same key.
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

std::vector<PluginChoice> plugin_choices(std::span<const catalogue::Entry> entries) {
    // Each choice with its sort name, made once.
    std::vector<std::pair<std::string, PluginChoice>> keyed;
    for (const catalogue::Entry& entry : entries) {
        const auto* found = std::get_if<protocol::ScanOutcome::Plugins>(&entry.found.value);
        // Entries whose scan ended any other way add nothing.
        if (!found) continue;
        for (const protocol::PluginDescriptor& plugin : found->plugins)
            keyed.emplace_back(plugin_sort_name(plugin.name),
                               PluginChoice{plugin.id, plugin.name, plugin.vendor, plugin.format, plugin.instrument});
    }
    // A stable sort keeps catalogue order among equal keys, so of two identical choices, the one
    // kept is from the earlier entry.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.id < b.second.id;
    });
    std::vector<PluginChoice> choices;
    choices.reserve(keyed.size());
    for (auto& [name, choice] : keyed) {
        // Only the choice just kept is compared, so a duplicate is dropped when it sorts right
        // after its twin.
        if (!choices.empty() && choices.back().format == choice.format && choices.back().id == choice.id) continue;
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<PluginChoice> Studio::list_plugins() const { return plugin_choices(plugins); }

}  // namespace morvalet::studio
