#pragma once
// The window services the studio calls back: the command table, menus, the
// desktop's hand-offs and file dialogs, key bindings, the clipboard, the
// presence activity and input handed to the window as if the person gave it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "application/studio/record/studio_services.hpp"
#include "application/window/presence_activity.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window {

class StudioWindowServices : public studio::WindowServices {
public:
    std::optional<std::string> command_message_id(std::string_view command_id) const override;
    bool runs_on_start_screen(std::string_view command_id) const override;
    std::optional<CommandFound> find_command(studio::Studio& studio, std::string_view command_id,
                                             const studio::InterfacePlace& place,
                                             const std::optional<studio::CommandArgument>& argument) override;
    void open_menu(studio::StudioUi& ui, const studio::PopupMenu& menu) override;
    std::optional<std::string> show_in_file_manager(const std::string& path) override;
    void end_pointer_drag(studio::StudioUi& ui, double frame_time, bool gesture_running) override;
    bool divider_drag_under_way(const studio::StudioUi& ui) const override;
    void build_views(studio::StudioUi& ui) override;
    std::optional<std::string> focused_pane(const studio::StudioUi& ui) const override;
    void change_hover_target(studio::StudioUi& ui, const std::optional<studio::HoverTarget>& target) override;
    studio::FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                            const studio::FileDialogRequest& request,
                                            const std::optional<std::filesystem::path>& start_folder) override;
    void bind_key(studio::KeyBindings& bindings, std::string_view command_id,
                  const std::optional<std::string>& shortcut) override;
    void clear_custom_keys(studio::KeyBindings& bindings) override;
    std::expected<void, std::string> write_key_bindings(const studio::KeyBindings& bindings,
                                                        const std::filesystem::path& file) override;
    void copy_to_clipboard(studio::ClipboardState& clipboard, studio::ClipboardPayload payload) override;
    std::optional<studio::ClipboardPayload> paste_from_clipboard(studio::ClipboardState& clipboard) override;
    std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue beat_unit,
                                             std::uint8_t beats_per_bar) const override;
    void update_presence(studio::PresenceClient* client, const studio::PresenceInputs& inputs) override;
    std::vector<studio::PaletteEntry> palette_entries(const localization::Localizer& localizer) const override;
    void key_event(studio::StudioUi& ui, const views::KeyEvent& key, std::string_view text) override;
    void pointer_event(studio::StudioUi& ui, const views::PointerEvent& event) override;

    // The interface time of input handed over (the window handler sets it).
    std::function<double()> seconds_since_start = [] { return 0.0; };
    // The language the interface speaks while the language setting is unset.
    std::string system_language = "en";
    // What was last handed to the chat client, and how a sending reaches
    // it; without a client nothing is worked out or sent.
    PresenceState presence;
    std::function<void(studio::PresenceClient&, const PresenceSending&)> send_presence;
    std::function<WallInstant()> wall_now;
};

}  // namespace morvalet::window
