#pragma once
// How long ago something happened, in a few words of the person's language.
#include <string>

#include "application/studio/wall_clock.hpp"
#include "localization/localizer.hpp"

namespace morvalet::application {

// "age-just-now" under a minute (and for a time after `now`), then whole
// minutes, hours and days.
std::string age_text(const localization::Localizer& localizer, studio::WallTime then, studio::WallTime now);

}  // namespace morvalet::application
