#pragma once
// Key combinations in the form the studio keeps them, the built-in shortcuts,
// and the key caps a combination shows as.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {

// One key combination: the physical key by its UI Events code ("KeyA",
// "Space", "Comma", "ArrowLeft") and the modifiers held. The logo key never
// takes part.
struct Shortcut {
    std::string code;
    bool primary = false;  // Control
    bool shift = false;
    bool alt = false;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The text form the studio's record keeps: "Ctrl+", "Shift+", "Alt+" for
// those held, in that order, then the code ("Ctrl+Shift+KeyZ").
std::string shortcut_text(const Shortcut& shortcut);
// The modifiers in any order, then a code; none for anything else.
std::optional<Shortcut> parse_shortcut(std::string_view text);
// The first of the texts as a shortcut; none when there is none or it names
// no shortcut.
std::optional<Shortcut> first_shortcut(const std::vector<std::string>& texts);

// The built-in shortcuts and no changes of the person's own.
KeyBindings default_key_bindings();

// The command's shortcut now: its own entry when it has one (none when that
// entry holds no shortcut), else its default, else none.
std::optional<Shortcut> shortcut_for(const KeyBindings& bindings, std::string_view command_id);

// The shown parts of a key combination, modifiers first: in words "Ctrl",
// "Alt", "Shift"; in symbols "⌥", "⇧", "⌘"; then the key ("Z", "1",
// "Space", "Esc", "←" …).
std::vector<std::string> key_name(const Shortcut& shortcut, bool symbols);

}  // namespace morvalet::studio
