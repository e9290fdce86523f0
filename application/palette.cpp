/*
 * Builds the palette's rows by walking the command table in order. Commands that take an argument
 * or whose handler is NotBuilt are skipped. Each remaining command gets its name and its group's
 * name in the localizer's language.
 */
#include "application/palette.hpp"

#include <string>

#include "application/command_table.hpp"
#include "localization/localizer.hpp"

namespace morvalet::palette {

using application::CommandSpec;
using application::NotBuilt;

std::vector<studio::PaletteEntry> search(const localization::Localizer& localizer) {
    std::vector<studio::PaletteEntry> entries;
    for (const CommandSpec& spec : application::command_table()) {
        // Commands that need an argument make sense only from the view that
        // supplies it.
        if (spec.takes_argument || std::holds_alternative<NotBuilt>(spec.handler)) continue;
        // The group's message id is composed from the group name, so a group named clip would read
        // "command-group-clip". The message-id test composes the same ids to check the catalogue.
        const std::string group_id = "command-group-" + std::string(application::command_group(spec.id));
        entries.push_back({std::string(spec.id), localization::format_message(localizer, spec.message_id),
                           localization::format_message(localizer, group_id)});
    }
    return entries;
}

}  // namespace morvalet::palette
