#pragma once
// Every change the settings dialog, the menus and the zoom keys make to the
// studio's settings: applied to the record, written at once, and the
// interface brought in step (theme, appearance, language, inputs).
#include <optional>
#include <string_view>

#include "views/view_model/command_argument.hpp"

namespace morvalet::studio {
class StudioUi;
}

namespace morvalet::settings {

using studio::SettingsChange;

// The seventeen languages the language step goes through: the system's
// (index 0, the setting unset), then the offered codes in their order.
inline constexpr std::string_view language_steps[] = {"", "en", "de", "es", "fr", "it", "nl", "pl", "pt-BR",
                                                      "ru", "uk", "tr", "ja", "ko", "zh-Hans", "id", "vi"};

// Applies one change; failures become status messages, never errors.
// `system_language` is the language the interface speaks while the setting
// is unset.
void apply_change(studio::StudioUi& ui, const SettingsChange& change, std::string_view system_language);

}  // namespace morvalet::settings

namespace morvalet::window {

inline constexpr std::string_view settings_change_command = "settings.change";

// The command "settings.change": its argument applied, or
// "status-needs-telling" without one.
void run_settings_change(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument,
                         std::string_view system_language);

}  // namespace morvalet::window
