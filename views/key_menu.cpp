/*
 * Builds the song-key menu: the caller's no-key entry first, checked when the song has no key,
 * then one entry for each of the twelve tonics in major and then in minor. Each entry is checked
 * when it equals the song's key, and choosing it sends a SetKey edit.
 */
#include "views/key_menu.hpp"

#include <string>
#include <utility>

#include "model/records.hpp"
#include "units/key.hpp"

namespace morvalet::views {

std::vector<studio::MenuEntry> key_menu_items(const model::ProjectRecord& song, studio::MenuEntry no_key) {
    using studio::Action;
    std::vector<studio::MenuEntry> entries;
    // 25 entries: the no-key entry plus 12 tonics in each of the two modes.
    entries.reserve(25);
    no_key.checked = !song.key.has_value();
    entries.push_back(std::move(no_key));
    for (units::KeyMode mode : {units::KeyMode::major, units::KeyMode::minor}) {
        for (std::uint8_t tonic = 0; tonic < 12; ++tonic) {
            const units::KeyRecord key{tonic, mode};
            studio::MenuEntry entry;
            // The tonic's name comes from that key's own spelling table, so the same pitch may be
            // spelled differently in the major and minor lists.
            entry.label = std::string(key::note_names(key)[tonic]);
            entry.label += ' ';
            entry.label += units::key_mode_names[static_cast<std::size_t>(mode)];
            entry.checked = song.key == key;
            entry.action = Action{Action::Edit{command::edit::SetKey{key}}};
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

}  // namespace morvalet::views
