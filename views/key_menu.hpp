#pragma once
// The entries of the song's key menu.
#include <vector>

#include "views/view_model/action.hpp"

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::views {

// `no_key` first (its label and action are the caller's; it is checked when
// the song has no key), then the twelve major keys from C upward and the
// twelve minor keys, each named by its tonic as the key spells it and
// "major" or "minor", checked when it is the song's key, and choosing it
// sets the song's key.
std::vector<studio::MenuEntry> key_menu_items(const model::ProjectRecord& song, studio::MenuEntry no_key);

}  // namespace morvalet::views
