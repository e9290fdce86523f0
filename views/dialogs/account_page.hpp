#pragma once
// The settings' Account page: signing in with an e-mailed code, the plan
// and space once connected, and the open project's keep-in-sync switch.
#include <cstdint>
#include <string>

#include "views/dialogs/settings_dialog.hpp"

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::dialogs {

// Bytes in units of 2^30 with one truncated decimal ("1.5"); the tenfold
// value saturates instead of wrapping.
std::string account_space_text(std::uint64_t bytes);
// The message id of a sign-in trouble; a refusal by its service code.
std::string_view trouble_message_id(const studio::SignInTrouble& trouble);
// The paragraph under the status line: the trouble's text when there is
// one, else the step's description, connected the plan's sentences.
std::string account_paragraph(const localization::Localizer* localizer, const studio::AccountViewData& account);

float lay_out_account(const SettingsDialog& dialog, SettingsLayout& layout, SignInStep step, bool project_open);
void draw_account_page(SettingsDialog& dialog, const SettingsValues& values, const views::ViewModel& model,
                       render::Painter& painter, const SettingsLayout& layout);
void account_pointer(SettingsDialog& dialog, const SettingsValues& values, const views::PointerEvent& event,
                     const SettingsLayout& layout, views::Actions& actions);
// Keys for the focused sign-in field; false when no field of the current
// step has the focus.
bool account_key(SettingsDialog& dialog, const SettingsValues& values, const views::KeyEvent& event,
                 views::Actions& actions);
bool account_ime(SettingsDialog& dialog, const SettingsValues& values, const views::TextInput& input);
views::HoverHelp account_hover(const SettingsDialog& dialog, const SettingsValues& values,
                               const views::ViewModel& model, const SettingsLayout& layout, float x, float y);

}  // namespace morvalet::dialogs
