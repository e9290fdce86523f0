/*
 * Turns one SettingsChange (a kind number, a one-byte value and a float for the direct scale) into
 * edits of the studio's settings. apply_change switches on the kind. Simple flags and fields are
 * set inline and fall through to one shared save and input re-arm. Theme, appearance, language,
 * input devices, the themes folder, crash reports and kept data go to helpers or studio calls and
 * return early, skipping that shared tail. The value byte is read both as a bit flag (its lowest
 * bit) and as a signed step direction, and run_settings_change unpacks the command argument before
 * handing it on.
 */
#include "application/window/settings_change.hpp"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "application/graphics/graphics_state.hpp"
#include "application/home/themes.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"

namespace morvalet::settings {

namespace settings_change {

// Reads the byte as a signed step, so 1 means forward, 255 (−1) back and 0 the reset; any other
// value counts only by its sign, e.g. 3 gives 1 and 200 (−56) gives −1.
int direction_of(std::uint8_t value) {
    const auto step = static_cast<std::int8_t>(value);
    return step > 0 ? 1 : step < 0 ? -1 : 0;
}

// Index modulo length that stays non-negative: with 17 entries, −1 gives 16 and 17 gives 0. A
// length of zero or less is taken as 1, so the result is then 0 and no division by zero happens.
int wrapped(int index, int length) {
    if (length <= 0) length = 1;
    return ((index % length) + length) % length;
}

// A zoom step from the scale that counts now; a result outside 0.9 to 1.5
// or off the 0.05 steps leaves the setting as it is.
void step_interface_scale(studio::Settings& settings, int direction) {
    // Direction 0 resets to 1.0 without looking at the current scale.
    if (direction == 0) {
        settings.interface_scale = 1.0f;
        return;
    }
    const double now = graphics::effective_interface_scale(settings.interface_scale);
    // Rounds to hundredths so float drift does not pile up: 1.0 forward gives round(105.0)/100 =
    // 1.05.
    const auto stepped = static_cast<float>(std::round((now + direction * 0.05) * 100.0) / 100.0);
    if (graphics::effective_interface_scale(stepped) == stepped) settings.interface_scale = stepped;
}

void step_theme(studio::Studio& studio, int direction) {
    // Refreshes the theme list before searching it, so the step sees the themes found now.
    application::list_themes(studio.theme);
    const auto& themes = studio.theme.themes;
    // A theme id not in the list leaves index 0, so stepping forward lands on the second theme;
    // with duplicate ids the last match wins.
    int index = 0;
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i].id == studio.settings.theme) index = static_cast<int>(i);
    const int next = wrapped(index + direction, static_cast<int>(themes.size()));
    // With no themes, wrapped treats the length as 1 and returns 0, which fails this bound, so the
    // setting is kept; it is still saved and reapplied.
    if (next < static_cast<int>(themes.size())) studio.settings.theme = themes[static_cast<std::size_t>(next)].id;
    studio.save_settings();
    application::apply_theme(studio, true);
}

void set_appearance(studio::Studio& studio, std::uint8_t value) {
    // The change names system, light and dark; the setting keeps the desktop
    // as 0, dark as 1 and light as 2.
    switch (value) {
        case 0: studio.settings.appearance = 0; break;
        case 1: studio.settings.appearance = 2; break;
        case 2: studio.settings.appearance = 1; break;
        // Values above 2 return before saving, leaving both the setting and the palette untouched.
        default: return;
    }
    studio.save_settings();
    application::apply_theme(studio, false);
}

void step_language(studio::Studio& studio, int direction, std::string_view system_language) {
    constexpr int count = static_cast<int>(std::size(language_steps));
    // An unset or unoffered language starts from the system's.
    int index = 0;
    // Index 0 is the system entry, so the search starts at 1; a code the localization finds but
    // this list lacks also stays at 0. For example, "xx" stepped forward goes to index 1, "en".
    if (const auto offered = studio.settings.language ? localization::find_language(*studio.settings.language)
                                                      : std::nullopt)
        for (int i = 1; i < count; ++i)
            if (language_steps[i] == offered->code) index = i;
    const int next = wrapped(index + direction, count);
    // Step 0 stores no language, so the setting follows the system again.
    if (next == 0)
        studio.settings.language.reset();
    else
        studio.settings.language = std::string(language_steps[next]);
    studio.save_settings();
    // The localizer is rebuilt from the stored language, or from system_language when the setting
    // is unset.
    studio.localizer = localization::bundles_for_language(studio.settings.language.value_or(std::string(system_language)));
    // The names of the edits made so far were told in the old language.
    studio::tell_last_changes(studio);
}

void open_themes_folder(studio::Studio& studio) {
    // Collects why the folder could not be shown; staying empty means success, or that there were
    // no window services to ask.
    std::optional<std::string> reason;
    if (!studio.theme.folder) {
        reason = "this studio keeps no themes folder";
    } else {
        std::error_code error;
        // Makes the folder and any missing parents; a folder that already exists is not an error.
        std::filesystem::create_directories(*studio.theme.folder, error);
        if (error)
            reason = error.message();
        else if (studio.window_services)
            reason = studio.window_services->show_in_file_manager(studio.theme.folder->string());
    }
    if (reason) studio.push_problem(studio.format("status-themes-folder-not-opened", {{"reason", *reason}}));
}

}  // namespace settings_change

// Cases that break share the save and input re-arm at the end; cases that return either save for
// themselves or save nothing.
void apply_change(studio::StudioUi& ui, const SettingsChange& change, std::string_view system_language) {
    studio::Studio& s = *ui.studio;
    studio::Settings& settings = s.settings;
    // Flag kinds read only the lowest bit, so 2 is off and 3 is on.
    const bool flag = (change.value & 1) != 0;
    const int direction = settings_change::direction_of(change.value);
    switch (change.kind) {
        case 0: settings_change::step_interface_scale(settings, direction); break;
        // The float is stored as given, with none of the step checks.
        case 1: settings.interface_scale = change.scale; break;
        case 2:
            // Values above 2 leave animations unchanged, yet the settings are still saved.
            if (change.value <= 2) settings.animations = change.value;
            break;
        case 3: settings.technical_details = flag; break;
        case 4:
            // Refreshing the input devices returns before the shared save, so this kind writes no
            // settings here.
            s.refresh_input_devices(direction > 0   ? studio::InputStep::forward
                                    : direction < 0 ? studio::InputStep::back
                                                    : studio::InputStep::none);
            return;
        case 5: settings.input_monitoring = flag; break;
        case 6: settings.check_for_updates = flag; break;
        case 7: settings.show_notices = flag; break;
        case 8:
            settings.show_activity_in_discord = flag;
            // Any answer, on or off, marks the offer as answered.
            settings.discord_offer_answered = true;
            break;
        case 9: settings.show_project_in_discord = flag; break;
        case 10: settings_change::step_theme(s, direction); return;
        case 11: settings_change::set_appearance(s, change.value); return;
        case 12: settings_change::step_language(s, direction, system_language); return;
        case 13: settings_change::open_themes_folder(s); return;
        case 14:
            // A value other than 0, 1 or 2 keeps the current choice but still saves.
            if (change.value == 0) settings.crash_reports = "ask";
            else if (change.value == 1) settings.crash_reports = "always";
            else if (change.value == 2) settings.crash_reports = "never";
            s.save_settings();
            return;
        case 15:
            // Answers beyond the three named ones send the waiting reports once.
            s.answer_crash_reports(change.value <= 3 ? static_cast<studio::CrashReportAnswer>(change.value)
                                                     : studio::CrashReportAnswer::Send);
            return;
        case 16: s.clear_kept_data(static_cast<studio::KeptDataKind>(change.value)); return;
        default: return;
    }
    s.save_settings();
    s.refresh_armed_input();
}

}  // namespace morvalet::settings

namespace morvalet::window {

void run_settings_change(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument,
                         std::string_view system_language) {
    // A missing argument and one holding some other alternative are both reported as nothing
    // given, naming the command.
    const auto* change = argument ? std::get_if<studio::SettingsChange>(&argument->value) : nullptr;
    if (!change) {
        ui.studio->report_nothing_given(settings_change_command);
        return;
    }
    settings::apply_change(ui, *change, system_language);
}

}  // namespace morvalet::window
