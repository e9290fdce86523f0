#pragma once
// How long ago something happened, in a few words of the person's language.
#include <string>

#include "localization/localizer.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::application {

// "age-just-now" under a minute (and for a time after `now`), then whole
// minutes, hours and days.
std::string age_text(const localization::Localizer& localizer, studio::WallTime then, studio::WallTime now);

}  // namespace morvalet::application
