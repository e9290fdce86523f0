/*
 * Turns the studio's settings in force into the copy that the settings dialog reads, recoding
 * stored forms into the segment indices the dialog uses. It also decides whether a theme load
 * outcome has something to report. Without a studio, only the version line and the account page
 * address are filled in.
 */
#include "views/dialogs/settings_values.hpp"

#include <fmt/format.h>

#include "versioning/written_by.hpp"
#include "views/view_model/studio_readings.hpp"
#include "views/view_model/view_model.hpp"

#ifndef MORVALET_ACCOUNT_PAGE_URL
// A build that defines no account page address gets an empty one.
#define MORVALET_ACCOUNT_PAGE_URL ""
#endif

namespace morvalet::dialogs {

bool has_theme_problem(const studio::ThemeOutcome& outcome) {
    using Kind = studio::ThemeOutcome::Kind;
    switch (outcome.kind) {
        case Kind::built_in: return false;
        // A loaded theme counts as a problem only when some of its entries were not applied.
        case Kind::loaded: return !outcome.not_applied.empty();
        case Kind::missing:
        case Kind::newer:
        case Kind::not_toml: return true;
    }
    // Reached only if kind holds a value outside the enumerators.
    return false;
}

std::string account_page_address() { return MORVALET_ACCOUNT_PAGE_URL; }

SettingsValues settings_values_of(const studio::ViewModel& model) {
    SettingsValues values;
    const auto build = versioning::WrittenBy::this_build();
    values.version_line = fmt::format("{} {} · {}", build.application, build.version, build.build);
    values.account_page = account_page_address();
    if (!model.studio) return values;
    const studio::StudioReadings& studio = *model.studio;
    const studio::Settings& s = studio.settings_in_force();
    values.language_chosen = s.language.has_value();
    values.interface_scale = s.interface_scale;
    // Values above 2 fall back to 0, the first segment.
    values.animations = s.animations <= 2 ? s.animations : 0;
    // The setting keeps the desktop as 0, dark as 1 and light as 2.
    values.appearance = s.appearance == 1 ? 2 : s.appearance == 2 ? 1 : 0;
    // Any text other than "always" or "never" reads as 0, ask.
    values.crash_reports = s.crash_reports == "always" ? 1 : s.crash_reports == "never" ? 2 : 0;
    values.technical_details = s.technical_details;
    values.input_monitoring = s.input_monitoring;
    values.check_for_updates = s.check_for_updates;
    values.show_notices = s.show_notices;
    values.show_activity_in_discord = s.show_activity_in_discord;
    values.show_project_in_discord = s.show_project_in_discord;
    // The input name stays empty when no input device is set.
    if (s.input_device) values.input_name = s.input_device->name;
    values.themes = studio.themes().themes;
    values.theme = s.theme;
    values.theme_outcome = studio.themes().outcome;
    values.account = studio.account_view_data();
    return values;
}

}  // namespace morvalet::dialogs
