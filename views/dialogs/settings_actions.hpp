#pragma once
// The actions the settings pages push: "settings.change" with its kind and
// value, the account and project commands, and closing the dialog.
#include <cstdint>

#include "views/dialogs/settings_dialog.hpp"

namespace morvalet::dialogs {

// The kinds of "settings.change", numbered as the command reads them.
enum class SettingChangeKind : std::uint8_t {
    interface_scale_step = 0,
    interface_scale = 1,
    animations = 2,
    technical_details = 3,
    input_device_step = 4,
    input_monitoring = 5,
    check_for_updates = 6,
    show_notices = 7,
    show_activity_in_discord = 8,
    show_project_in_discord = 9,
    theme_step = 10,
    appearance = 11,
    language_step = 12,
    open_themes_folder = 13,
    crash_reports = 14,
    answer_crash_report = 15,
    clear_kept_data = 16,
};

// Defined beside the dialog frame, which every dialog shares.
void close_dialog(views::Actions& actions);
void push_change(views::Actions& actions, SettingChangeKind kind, std::uint8_t value);
// A step travels as a signed byte: +1, −1, or 0 for back to the start.
void push_step(views::Actions& actions, SettingChangeKind kind, int step);
void push_scale(views::Actions& actions, float scale);
void push_command(views::Actions& actions, std::string_view id);

// What a click on one of the dialog's buttons or toggle rows does.
void press_button(SettingsDialog& dialog, SettingsButton which, const SettingsValues& values, views::Actions& actions);

}  // namespace morvalet::dialogs
