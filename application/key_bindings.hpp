#pragma once
// Which key combination runs which command: the built-in shortcuts and the
// person's own changes, kept in key-bindings.json in the settings folder.
// The studio keeps them in its KeyBindings record as shortcut texts
// ("Ctrl+Shift+KeyZ"); a user entry without a text means the command has
// no shortcut even when it has a default.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "views/view_model/shortcuts.hpp"
#include "views/view_model/studio_fields.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::application {

using studio::default_key_bindings;
using studio::key_name;
using studio::parse_shortcut;
using studio::Shortcut;
using studio::shortcut_for;
using studio::shortcut_text;

// The command that the physical key with these modifiers runs: a command
// with a default shortcut first (in id order), then any command of the
// table in table order, then Ctrl+KeyY for redo; none otherwise.
std::optional<std::string_view> command_for_key(const studio::KeyBindings& bindings, std::string_view code,
                                                bool shift, bool alt, bool primary);

// Gives the command the shortcut, taking it away from every other command
// that has it now; without one the command has no shortcut.
void bind_shortcut(studio::KeyBindings& bindings, std::string_view command_id, const std::optional<Shortcut>& shortcut);
// The same with the shortcut in its text form, as the shortcuts dialog
// gives it; a text that names no shortcut changes nothing.
void bind_key(studio::KeyBindings& bindings, std::string_view command_id, const std::optional<std::string>& text);
// The command's default applies again.
void reset_key(studio::KeyBindings& bindings, std::string_view command_id);
// Every command has its default again.
void clear_custom_keys(studio::KeyBindings& bindings);

// Why key-bindings.json could not be taken.
struct KeyBindingsError {
    struct Unreadable {
        std::string error;  // the system's
    };
    struct Damaged {
        std::string text;
    };
    struct Newer {};
    std::variant<Unreadable, Damaged, Newer> value;
};
// The start-up notice for the failure.
std::string describe(const KeyBindingsError& error);

// The bindings the file keeps over the defaults; a missing file gives the
// defaults. Members that name no command of the table are dropped.
std::expected<studio::KeyBindings, KeyBindingsError> read_key_bindings(const std::filesystem::path& file);
// The same for the file's bytes.
std::expected<studio::KeyBindings, KeyBindingsError> parse_key_bindings(std::string_view bytes);
// Writes the person's own entries whole (defaults never); refused for a
// file made by a newer program. The failure's text.
std::expected<void, std::string> write_key_bindings(const studio::KeyBindings& bindings,
                                                    const std::filesystem::path& file);

// What the start takes: the file's bindings, or the defaults with one
// notice; a damaged or unreadable file is set aside as ".damaged", a newer
// one left as it is.
struct StartKeyBindings {
    studio::KeyBindings bindings;
    std::optional<std::string> notice;
};
StartKeyBindings load_key_bindings(const std::filesystem::path& file);

// The key caps the views show for a command's shortcut now, over the
// studio's bindings (which must outlive it).
class BindingLabels final : public studio::ShortcutLabels {
public:
    explicit BindingLabels(const studio::KeyBindings& bindings, bool symbols = false)
        : bindings_(&bindings), symbols_(symbols) {}
    std::vector<std::string> keys_for(std::string_view command_id) const override;
    std::optional<std::string_view> command_for_key(std::string_view code, bool shift, bool alt,
                                                    bool primary) const override;

private:
    const studio::KeyBindings* bindings_;
    bool symbols_;
};

}  // namespace morvalet::application
