#pragma once
// The studio's one table of commands: every operation a person can ask for
// by name, in the order the palette offers them. Keys, the palette and the
// views' menus and buttons all name commands by id; the table turns an id
// into one operation of the studio or of the interface state.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "application/studio/record/studio_services.hpp"
#include "views/view_model/command_argument.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::studio {
class Studio;
class StudioUi;
}  // namespace morvalet::studio

namespace morvalet::application {

// Called with the studio, a copy of the interface's selection and the
// argument the action carried.
using StudioHandler = void (*)(studio::Studio& studio, const studio::Selection& selection,
                               const std::optional<studio::CommandArgument>& argument);
// Called with the interface state, for commands that open dialogs, change
// panels, the selection or the places history.
using InterfaceHandler = void (*)(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
// Shows the side or bottom panel of this name when no pane of that name is
// open, hides it otherwise. The panels belong to the window's views host,
// which lends the toggling through `PanelCommands`.
struct PanelToggle {
    std::string_view panel;  // "browser", "inspector", "editor"
    friend bool operator==(const PanelToggle&, const PanelToggle&) = default;
};
// A command that exists but does nothing yet; running it says so.
struct NotBuilt {
    friend bool operator==(const NotBuilt&, const NotBuilt&) = default;
};
using CommandHandler = std::variant<StudioHandler, InterfaceHandler, PanelToggle, NotBuilt>;

// What the views host lends the panel commands; without it they are not
// built.
struct PanelCommands {
    std::function<void(studio::StudioUi& ui, std::string_view panel)> toggle_panel;
};

struct CommandSpec {
    CommandHandler handler;
    std::string_view id;          // dotted lower-case words: "transport.toggle"
    std::string_view message_id;  // of the command's shown name
    bool usable_without_project = false;  // may run on the start screen
    bool takes_argument = false;          // needs a CommandArgument; never in the palette
};

// The whole table, in its fixed order.
std::span<const CommandSpec> command_table();

// The first record with this id (byte-wise), or null.
const CommandSpec* find_spec(std::string_view command_id);

// The part of the id before its first "." (the whole id without one).
std::string_view command_group(std::string_view command_id);

// What the window services hand the studio: the message id of a command's
// shown name (none for an id the table does not hold), whether it runs on
// the start screen, and the command found and, for a studio handler, run.
std::optional<std::string> command_message_id(std::string_view command_id);
bool runs_on_start_screen(std::string_view command_id);
// None for an id the table does not hold. A studio handler has run when
// this returns (the result carries no handler); an interface handler comes
// back for the caller to run with the interface state. A command that is
// not built pushes "status-not-built" and comes back without a handler.
std::optional<studio::WindowServices::CommandFound> find_command(studio::Studio& studio,
                                                                 std::string_view command_id,
                                                                 const studio::Selection& selection,
                                                                 const std::optional<studio::CommandArgument>& argument,
                                                                 const PanelCommands& panels = {});

}  // namespace morvalet::application
