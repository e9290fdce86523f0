/*
 * Turns the time between two wall-clock instants into a localized phrase of whole minutes, hours
 * or days.
 */
#include "application/studio/record/age_text.hpp"

#include <chrono>
#include <cstdint>

namespace morvalet::application {

std::string age_text(const localization::Localizer& localizer, studio::WallTime then, studio::WallTime now) {
    // A `then` at or after `now` counts as zero seconds, so it reads "just now".
    const std::int64_t seconds = now > then ? std::chrono::duration_cast<std::chrono::seconds>(now - then).count() : 0;
    if (seconds < 60) return localization::format_message(localizer, "age-just-now");
    // Integer division truncates: 3599 s gives 59 minutes and 3600 s moves on to hours.
    if (seconds < 3600) return localization::format_message(localizer, "age-minutes", {{"count", seconds / 60}});
    if (seconds < 86400) return localization::format_message(localizer, "age-hours", {{"count", seconds / 3600}});
    return localization::format_message(localizer, "age-days", {{"count", seconds / 86400}});
}

}  // namespace morvalet::application
