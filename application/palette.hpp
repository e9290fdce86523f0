#pragma once
// The commands the palette and the shortcuts dialog list: every command of
// the table that is built and takes no argument, in table order, with its
// shown name and its group's name in the language in force.
#include <vector>

#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::palette {

// The whole list; the dialogs filter it by what is typed.
std::vector<studio::PaletteEntry> search(const localization::Localizer& localizer);

}  // namespace morvalet::palette
