/*
 * Gives tests a studio whose window services run this folder's own command lookup, key binding and
 * palette code, while every other window call goes to the fixture's fake window. CommandWindow
 * overrides each service. The command, key and palette methods call the application functions
 * directly, and the rest forward through its stored pointer to the fake. CommandsFixture builds
 * the studio fixture and opens a StudioUi on it. It then points the studio's window_services at
 * its own CommandWindow, so from that point the studio finds and runs its commands through
 * application::find_command.
 */
#pragma once
// For tests: the studio fixture's window services with the command table,
// the key bindings and the palette of this folder in place of its fakes;
// everything else goes to the fixture's fake window.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/command_table.hpp"
#include "application/key_bindings.hpp"
#include "application/palette.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::application::testing {

struct CommandWindow final : studio::WindowServices {
    explicit CommandWindow(studio::testing::FakeWindow& fake_window) : fake(&fake_window) {}
    // Held by pointer and not owned, so the fake window must outlive this object. CommandsFixture
    // arranges that by declaring its fixture before its window.
    studio::testing::FakeWindow* fake;
    // The panels toggled, by name.
    std::vector<std::string> toggled;

    std::optional<std::string> command_message_id(std::string_view id) const override {
        return application::command_message_id(id);
    }
    bool runs_on_start_screen(std::string_view id) const override { return application::runs_on_start_screen(id); }
    std::optional<CommandFound> find_command(studio::Studio& studio, std::string_view id,
                                             const studio::InterfacePlace& place,
                                             const std::optional<studio::CommandArgument>& argument) override {
        // Panel toggles are not carried out here. Each panel a command asks to toggle is appended
        // to toggled by name, so a test can check which panels were asked for and in what order.
        PanelCommands panels{[this](studio::StudioUi&, std::string_view panel) { toggled.emplace_back(panel); }};
        return application::find_command(studio, id, place, argument, panels);
    }
    void bind_key(studio::KeyBindings& bindings, std::string_view id, const std::optional<std::string>& text) override {
        application::bind_key(bindings, id, text);
    }
    void clear_custom_keys(studio::KeyBindings& bindings) override { application::clear_custom_keys(bindings); }
    std::expected<void, std::string> write_key_bindings(const studio::KeyBindings& bindings,
                                                        const std::filesystem::path& file) override {
        return application::write_key_bindings(bindings, file);
    }
    std::vector<studio::PaletteEntry> palette_entries(const localization::Localizer& localizer) const override {
        return palette::search(localizer);
    }

    void open_menu(studio::StudioUi& ui, const studio::PopupMenu& menu) override { fake->open_menu(ui, menu); }
    std::optional<std::string> show_in_file_manager(const std::string& path) override {
        return fake->show_in_file_manager(path);
    }
    void end_pointer_drag(studio::StudioUi& ui, double t, bool gesture) override { fake->end_pointer_drag(ui, t, gesture); }
    void build_views(studio::StudioUi& ui) override { fake->build_views(ui); }
    std::optional<std::string> focused_pane(const studio::StudioUi& ui) const override { return fake->focused_pane(ui); }
    void change_hover_target(studio::StudioUi& ui, const std::optional<studio::HoverTarget>& target) override {
        fake->change_hover_target(ui, target);
    }
    studio::FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                            const studio::FileDialogRequest& request,
                                            const std::optional<std::filesystem::path>& start) override {
        return fake->start_file_dialog(processes, request, start);
    }
    void copy_to_clipboard(studio::ClipboardState& clipboard, studio::ClipboardPayload payload) override {
        fake->copy_to_clipboard(clipboard, std::move(payload));
    }
    std::optional<studio::ClipboardPayload> paste_from_clipboard(studio::ClipboardState& clipboard) override {
        return fake->paste_from_clipboard(clipboard);
    }
    std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue unit,
                                             std::uint8_t beats_per_bar) const override {
        return fake->grid_step(grid, unit, beats_per_bar);
    }
    void update_presence(studio::PresenceClient* client, const studio::PresenceInputs& inputs) override {
        fake->update_presence(client, inputs);
    }
};

// The interface over the fixture's studio, its commands run by this folder.
struct CommandsFixture {
    studio::testing::StudioFixture fixture;
    // Declared after fixture on purpose: members are built in declaration order, so the fixture's
    // window services exist before they are bound here, and this window is destroyed before the
    // fixture it points into.
    CommandWindow window{fixture.window_services};
    std::unique_ptr<studio::StudioUi> ui;

    // Set with_project false to open a studio without a project. The flag is stored on the fixture
    // before fixture.open() is called.
    explicit CommandsFixture(bool with_project = true) {
        fixture.with_project = with_project;
        ui = std::make_unique<studio::StudioUi>(fixture.open(), 1.0f, 1.0f);
        // Swapped in after opening, so from here on the studio's window calls reach this
        // CommandWindow. Anything the studio asked of its window services during open() went to
        // the fixture's own services.
        ui->studio->window_services = &window;
    }
    studio::Studio& studio() { return *ui->studio; }
    // Copies the studio's status messages into a plain vector, in their container's order, so a
    // test can compare them with a vector literal.
    std::vector<std::string> status() const { return {ui->studio->status.begin(), ui->studio->status.end()}; }
    // Counts the entries on the undo stack of the history's line in use. A test can read it before
    // and after running a command to see how many transactions the command recorded.
    std::size_t transactions() {
        return versioning::line_in_use(*ui->studio->history()).session.undo_stack.size();
    }
};

}  // namespace morvalet::application::testing
