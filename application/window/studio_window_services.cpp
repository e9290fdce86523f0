/*
 * Implements the window services the studio calls for anything tied to the window, the command
 * table, dialogs, the clipboard and presence. Most methods forward straight to application-level
 * functions. Those that touch layout first look up the ViewsHost and, when there is none, fall
 * back to plain fields of StudioUi (menu, hover, pointer drag) or do nothing. find_command claims
 * settings.change itself so it runs with the interface state and the services' system language;
 * every other command goes to the command table with a panel toggle hook. Key and pointer events
 * are stamped with seconds_since_start before they reach the window routing.
 */
#include "application/window/studio_window_services.hpp"

#include <algorithm>
#include <chrono>

#include "application/clipboard/copy_and_paste.hpp"
#include "application/command_table.hpp"
#include "application/dialogs/file_dialogs.hpp"
#include "application/instance/places.hpp"
#include "application/key_bindings.hpp"
#include "application/palette.hpp"
#include "application/shell/studio_views.hpp"
#include "application/shell/views_host.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/window/input_rules.hpp"
#include "application/window/routing.hpp"
#include "application/window/settings_change.hpp"
#include "views/helpers.hpp"

namespace morvalet::window {

namespace studio_window_services {

shell::ViewsHost* views_host(const studio::StudioUi& ui) {
    // Finding the host changes nothing of the interface.
    return shell::views_host(const_cast<studio::StudioUi&>(ui));
}

// Maps what the pointer rests on to the host's content kinds; text fields count as the top bar,
// and Other, like no target, gives nothing.
std::optional<shell::Content> content_of(const std::optional<studio::HoverTarget>& target) {
    if (!target) return std::nullopt;
    switch (target->kind) {
        case studio::HoverTarget::Kind::View: return shell::Content{shell::Content::Kind::View, target->view};
        case studio::HoverTarget::Kind::Offer: return shell::Content{shell::Content::Kind::Offer, {}};
        case studio::HoverTarget::Kind::TextFields: return shell::Content{shell::Content::Kind::TopBar, {}};
        case studio::HoverTarget::Kind::Other: break;
    }
    return std::nullopt;
}

// Shows the panel when no pane of its name is laid out, hides it otherwise.
void toggle_panel(studio::StudioUi& ui, std::string_view panel) {
    // With no views host there is no layout to check, so nothing toggles.
    shell::ViewsHost* host = views_host(ui);
    if (!host) return;
    // The panel counts as shown only if the current arrangement lays out a pane with exactly its
    // name.
    const auto arranged = shell::arrange(ui);
    const bool shown = std::ranges::any_of(arranged.panes, [&](const auto& pane) { return pane.view == panel; });
    shell::set_panel_open(ui, *host, panel, !shown);
}

// Splits the time since the epoch into whole seconds and the leftover nanoseconds; 12.25 s gives
// {12, 250000000}.
WallInstant wall_clock_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return {seconds.count(), static_cast<std::uint32_t>(nanoseconds.count())};
}

}  // namespace studio_window_services

std::optional<std::string> StudioWindowServices::command_message_id(std::string_view command_id) const {
    return application::command_message_id(command_id);
}

bool StudioWindowServices::runs_on_start_screen(std::string_view command_id) const {
    return application::runs_on_start_screen(command_id);
}

std::optional<StudioWindowServices::CommandFound> StudioWindowServices::find_command(
    studio::Studio& studio, std::string_view command_id, const studio::InterfacePlace& place,
    const std::optional<studio::CommandArgument>& argument) {
    if (command_id == settings_change_command) {
        // Without a registered spec for the command, it is not found at all.
        if (!application::find_spec(command_id)) return std::nullopt;
        // Settings changes bring the interface in step (theme, language,
        // scale), so they run with the interface state.
        return CommandFound{InterfaceHandler{
            [language = system_language](studio::StudioUi& ui, const std::optional<studio::CommandArgument>& given) {
                run_settings_change(ui, given, language);
            }}};
    }
    // Other commands get the panel toggle as a hook, letting the command table show or hide panels
    // through the views host.
    application::PanelCommands panels;
    panels.toggle_panel = studio_window_services::toggle_panel;
    return application::find_command(studio, command_id, place, argument, panels);
}

void StudioWindowServices::open_menu(studio::StudioUi& ui, const studio::PopupMenu& menu) {
    // Without a host, the menu is stored on the interface instead.
    if (shell::ViewsHost* host = studio_window_services::views_host(ui))
        shell::open_menu(ui, *host, menu, seconds_since_start());
    else
        ui.menu = menu;
}

std::optional<std::string> StudioWindowServices::show_in_file_manager(const std::string& path) {
    // Success gives no message; a failure gives its description, which open_themes_folder turns
    // into a status message.
    if (auto shown = places::show_in_file_manager(path); !shown) return instance::describe(shown.error());
    return std::nullopt;
}

void StudioWindowServices::end_pointer_drag(studio::StudioUi& ui, double frame_time, bool gesture_running) {
    shell::ViewsHost* host = studio_window_services::views_host(ui);
    // With no host there is no drag to finish, so the drag and its sample preview are simply
    // cleared.
    if (!host) {
        ui.pointer_drag.reset();
        ui.sample_preview.reset();
        return;
    }
    // The host is given the view model at this frame's time to finish the drag.
    const studio::ViewModel model = ui.view_context(frame_time);
    window::end_pointer_drag(ui, *host, model, gesture_running);
}

bool StudioWindowServices::divider_drag_under_way(const studio::StudioUi& ui) const {
    const shell::ViewsHost* host = studio_window_services::views_host(ui);
    // False when there is no host.
    return host && host->divider_drag.has_value();
}

void StudioWindowServices::build_views(studio::StudioUi& ui) {
    if (shell::ViewsHost* host = studio_window_services::views_host(ui)) shell::build_views(ui, *host);
}

std::optional<std::string> StudioWindowServices::focused_pane(const studio::StudioUi& ui) const {
    const shell::ViewsHost* host = studio_window_services::views_host(ui);
    // Only view content names a pane; offers and the top bar give nothing.
    if (!host || !host->focus || host->focus->kind != shell::Content::Kind::View) return std::nullopt;
    return host->focus->view;
}

void StudioWindowServices::change_hover_target(studio::StudioUi& ui, const std::optional<studio::HoverTarget>& target) {
    // The host turns the target into content and moves focus; without a host, the target is kept
    // as the hover.
    if (shell::ViewsHost* host = studio_window_services::views_host(ui))
        shell::change_focus_target(ui, *host, studio_window_services::content_of(target));
    else
        ui.hover = target;
}

studio::FileDialogJob StudioWindowServices::start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                                              const studio::FileDialogRequest& request,
                                                              const std::optional<std::filesystem::path>& start_folder) {
    return dialogs::start_file_dialog(processes, request, start_folder);
}

void StudioWindowServices::bind_key(studio::KeyBindings& bindings, std::string_view command_id,
                                    const std::optional<std::string>& shortcut) {
    application::bind_key(bindings, command_id, shortcut);
}

void StudioWindowServices::clear_custom_keys(studio::KeyBindings& bindings) {
    application::clear_custom_keys(bindings);
}

std::expected<void, std::string> StudioWindowServices::write_key_bindings(const studio::KeyBindings& bindings,
                                                                          const std::filesystem::path& file) {
    return application::write_key_bindings(bindings, file);
}

void StudioWindowServices::copy_to_clipboard(studio::ClipboardState& clipboard, studio::ClipboardPayload payload) {
    application::copy_to_clipboard(clipboard, std::move(payload));
}

std::optional<studio::ClipboardPayload> StudioWindowServices::paste_from_clipboard(studio::ClipboardState& clipboard) {
    return application::paste_from_clipboard(clipboard);
}

std::optional<units::Rational> StudioWindowServices::grid_step(std::uint8_t grid, units::NoteValue beat_unit,
                                                               std::uint8_t beats_per_bar) const {
    return views::grid_step(grid, beat_unit, beats_per_bar);
}

void StudioWindowServices::update_presence(studio::PresenceClient* client, const studio::PresenceInputs& inputs) {
    if (!client) return;
    // wall_now, when set, takes the place of the system clock, so the time can be fixed.
    const WallInstant now = wall_now ? wall_now() : studio_window_services::wall_clock_now();
    // presence_step updates the kept presence state and returns what must be sent, if anything;
    // nothing is sent without a sender.
    if (auto sending = presence_step(presence, inputs, now); sending && send_presence) send_presence(*client, *sending);
}

std::vector<studio::PaletteEntry> StudioWindowServices::palette_entries(const localization::Localizer& localizer) const {
    return palette::search(localizer);
}

void StudioWindowServices::key_event(studio::StudioUi& ui, const views::KeyEvent& key, std::string_view text) {
    // The key and its typed text share this one timestamp, taken once.
    const double t = seconds_since_start();
    window::key_event(ui, KeyRecord{key, std::nullopt, false}, t);
    // Only text that printable_text accepts for this key is passed on as typing.
    if (auto typed = printable_text(text, key.primary))
        ui.handle_text_input(views::TextInput{views::TextInput::Kind::Typed, std::move(*typed)}, t);
}

void StudioWindowServices::pointer_event(studio::StudioUi& ui, const views::PointerEvent& event) {
    window::pointer_event(ui, event, seconds_since_start());
}

}  // namespace morvalet::window
