#pragma once
// What the settings dialog shows of the studio for one event or frame: the
// settings' current values, the themes, the recording input and the
// account. A copy, so the dialog never holds on to studio state.
#include <cstdint>
#include <string>
#include <vector>

#include "views/view_model/account_view_data.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::dialogs {

struct SettingsValues {
    bool language_chosen = false;  // false: the system's language
    float interface_scale = 1.0f;
    std::uint8_t animations = 0;     // 0 on, 1 reduced, 2 off
    std::uint8_t appearance = 0;     // 0 system, 1 light, 2 dark (the segments' order)
    std::uint8_t crash_reports = 0;  // 0 ask, 1 always, 2 never
    bool technical_details = false;
    bool input_monitoring = false;
    bool check_for_updates = true;
    bool show_notices = true;
    bool show_activity_in_discord = false;
    bool show_project_in_discord = false;
    std::string version_line;  // "Morvalet 0.5.1 · 0123456789ab"
    std::string input_name;    // empty: the system default
    std::vector<studio::ThemeEntry> themes;
    std::string theme;  // the chosen theme's id
    studio::ThemeOutcome theme_outcome;
    studio::AccountViewData account;
    std::string account_page;  // the account web page's address; empty when the build has none
};

// The values of the studio the model lends; the defaults when it lends none.
SettingsValues settings_values_of(const studio::ViewModel& model);

// The account web page this build opens; empty when it has none.
std::string account_page_address();

// Whether the last theme load has something to tell.
bool has_theme_problem(const studio::ThemeOutcome& outcome);

}  // namespace morvalet::dialogs
