/*
 * Turns a press on a settings-dialog button into the actions the studio carries out. Most buttons
 * become a "settings.change" command whose SettingsChange holds the kind as a byte, a one-byte
 * value and a float scale, while others push a named command, an overlay request or a path to
 * open. press_button reads the current values so a toggle asks for the opposite, and for the
 * account buttons it reads the dialog's email and code fields or changes them.
 */
#include "views/dialogs/settings_actions.hpp"

#include <string>

#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::dialogs {

namespace settings_actions {

void push_argument(views::Actions& actions, std::string_view id, studio::CommandArgument argument) {
    actions.push_back(studio::Action{studio::Action::CommandWithArgument{std::string(id), std::move(argument)}});
}

void push_toggle(views::Actions& actions, SettingChangeKind kind, bool now) {
    // Asks for the opposite of the current state: 0 when it is on, 1 when it is off.
    push_change(actions, kind, now ? 0 : 1);
}

}  // namespace settings_actions


void push_change(views::Actions& actions, SettingChangeKind kind, std::uint8_t value) {
    // The scale slot is 0 for every change except push_scale's.
    settings_actions::push_argument(actions, "settings.change",
                                    studio::CommandArgument{studio::SettingsChange{static_cast<std::uint8_t>(kind), value, 0}});
}

void push_step(views::Actions& actions, SettingChangeKind kind, int step) {
    // Only the sign of the step counts, as −1, 0 or 1; −1 passes through int8 to a uint8 of 255,
    // so a step of −3 is sent as 255.
    push_change(actions, kind, static_cast<std::uint8_t>(static_cast<std::int8_t>(step > 0 ? 1 : step < 0 ? -1 : 0)));
}

void push_scale(views::Actions& actions, float scale) {
    // The scale travels in the float slot, with the byte value 0.
    settings_actions::push_argument(
        actions, "settings.change",
        studio::CommandArgument{
            studio::SettingsChange{static_cast<std::uint8_t>(SettingChangeKind::interface_scale), 0, scale}});
}

void push_command(views::Actions& actions, std::string_view id) {
    actions.push_back(studio::Action{studio::Action::Command{std::string(id)}});
}

void press_button(SettingsDialog& dialog, SettingsButton which, const SettingsValues& values, views::Actions& actions) {
    using Kind = SettingChangeKind;
    using settings_actions::push_toggle;
    const studio::AccountViewData& account = values.account;
    switch (which) {
        case SettingsButton::language_previous: push_step(actions, Kind::language_step, -1); break;
        case SettingsButton::language_next: push_step(actions, Kind::language_step, 1); break;
        case SettingsButton::theme_previous: push_step(actions, Kind::theme_step, -1); break;
        case SettingsButton::theme_next: push_step(actions, Kind::theme_step, 1); break;
        case SettingsButton::open_themes_folder: push_change(actions, Kind::open_themes_folder, 0); break;
        // At the limits the step still goes; the studio leaves the scale alone.
        case SettingsButton::size_minus: push_step(actions, Kind::interface_scale_step, -1); break;
        case SettingsButton::size_plus: push_step(actions, Kind::interface_scale_step, 1); break;
        case SettingsButton::technical_details:
            push_toggle(actions, Kind::technical_details, values.technical_details);
            break;
        case SettingsButton::input_previous: push_step(actions, Kind::input_device_step, -1); break;
        case SettingsButton::input_next: push_step(actions, Kind::input_device_step, 1); break;
        case SettingsButton::input_monitoring: push_toggle(actions, Kind::input_monitoring, values.input_monitoring); break;
        case SettingsButton::devices:
            // Devices opens an overlay instead of changing a setting.
            actions.push_back(studio::Action{studio::Action::Overlay{studio::OverlayRequest{studio::OverlayKind::Devices, {}}}});
            break;
        case SettingsButton::check_for_updates:
            push_toggle(actions, Kind::check_for_updates, values.check_for_updates);
            break;
        case SettingsButton::show_notices: push_toggle(actions, Kind::show_notices, values.show_notices); break;
        case SettingsButton::show_activity:
            push_toggle(actions, Kind::show_activity_in_discord, values.show_activity_in_discord);
            break;
        case SettingsButton::show_project:
            push_toggle(actions, Kind::show_project_in_discord, values.show_project_in_discord);
            break;
        case SettingsButton::account_main:
            // The main account button follows the sign-in step: it sends the typed email, then the
            // typed code, cancels while either is in progress, and disconnects once connected.
            switch (account.step) {
                case SignInStep::not_connected:
                    settings_actions::push_argument(actions, "account.send-code",
                                                    studio::CommandArgument{studio::CommandArgument::Email{dialog.email_field.text}});
                    break;
                case SignInStep::code_sent:
                    settings_actions::push_argument(actions, "account.enter-code",
                                                    studio::CommandArgument{studio::CommandArgument::Code{dialog.code_field.text}});
                    break;
                case SignInStep::sending_code:
                case SignInStep::checking_code: push_command(actions, "account.stop-signing-in"); break;
                case SignInStep::connected: push_command(actions, "account.disconnect"); break;
            }
            break;
        case SettingsButton::account_new_code:
            settings_actions::push_argument(actions, "account.send-code",
                                            studio::CommandArgument{studio::CommandArgument::Email{account.email.value_or("")}});
            break;
        case SettingsButton::account_change_address:
            // The email field is filled with the stored address, with the caret and anchor at its
            // end so nothing is selected, and any unfinished composition is dropped; focus moves
            // from the code field to the email field before the command goes out.
            dialog.email_field.text = account.email.value_or("");
            dialog.email_field.caret = dialog.email_field.anchor = dialog.email_field.text.size();
            dialog.email_field.composition.clear();
            dialog.email_field.focused = true;
            dialog.code_field.focused = false;
            push_command(actions, "account.change-address");
            break;
        case SettingsButton::account_page:
            // A build without the address has nothing to open.
            if (!values.account_page.empty())
                actions.push_back(studio::Action{studio::Action::OpenPath{values.account_page}});
            break;
        case SettingsButton::keep_in_sync: push_command(actions, "project.keep-in-sync"); break;
        case SettingsButton::storage_show: push_command(actions, "project.show-projects"); break;
        case SettingsButton::storage_export_all:
            // The dialog goes first, so the folder chooser is not hidden behind it.
            close_dialog(actions);
            push_command(actions, "project.export-all");
            break;
    }
}

}  // namespace morvalet::dialogs
