#pragma once
// The commands the palette and the shortcuts dialog list: every command of
// the table that is built and takes no argument, in table order, with its
// shown name and its group's name in the language in force.
#include <vector>

#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::application {

std::vector<studio::PaletteEntry> palette_entries(const localization::Localizer& localizer);

}  // namespace morvalet::application
