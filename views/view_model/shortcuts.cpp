/*
 * Holds the built-in key bindings and the text form of a shortcut: defaults are written with
 * shortcut_text and read back with parse_shortcut, so both keep the "Ctrl+Shift+Alt+code" form.
 * shortcut_for prefers the person's bindings over the defaults, and key_name splits a shortcut
 * into display labels, as symbols or as words.
 */
#include "views/view_model/shortcuts.hpp"

#include <array>
#include <utility>

namespace morvalet::studio {

namespace shortcut_parts {

// A default binding: the command's id and its key combination.
struct DefaultShortcut {
    std::string_view command;
    Shortcut shortcut;
};

// The flags follow the Shortcut field order primary, shift, alt, so keys("KeyT", false, shift,
// alt) means Shift+Alt+T.
Shortcut keys(std::string_view code, bool primary = false, bool shift = false, bool alt = false) {
    return {std::string(code), primary, shift, alt};
}

// Named true values so each table row reads as its modifiers; a false in a slot leaves that
// modifier out.
constexpr bool ctrl = true;
constexpr bool shift = true;
constexpr bool alt = true;

// No two of them share a combination.
const std::array<DefaultShortcut, 34>& defaults() {
    // Built once on the first call and shared afterwards as a function-local static.
    static const std::array<DefaultShortcut, 34> table{{
        {"transport.toggle", keys("Space")},
        {"transport.home", keys("Home")},
        {"transport.loop", keys("KeyL")},
        {"transport.loop-selection", keys("KeyL", false, shift)},
        {"marker.add", keys("KeyM", false, shift)},
        {"transport.next-marker", keys("Period")},
        {"transport.previous-marker", keys("Comma")},
        {"transport.metronome", keys("KeyM")},
        {"transport.tap-tempo", keys("KeyT")},
        {"history.undo", keys("KeyZ", ctrl)},
        {"history.redo", keys("KeyZ", ctrl, shift)},
        {"track.add.synth", keys("KeyT", false, shift)},
        {"track.add.audio", keys("KeyT", false, shift, alt)},
        {"clip.duplicate", keys("KeyD", ctrl)},
        {"track.duplicate", keys("KeyD", ctrl, shift)},
        {"clip.split", keys("KeyE")},
        {"edit.delete", keys("Backspace")},
        {"edit.copy", keys("KeyC", ctrl)},
        {"edit.cut", keys("KeyX", ctrl)},
        {"edit.paste", keys("KeyV", ctrl)},
        {"edit.select-all", keys("KeyA", ctrl)},
        {"note.quantize", keys("KeyQ")},
        {"view.palette", keys("KeyK", ctrl)},
        {"view.browser", keys("KeyB", ctrl)},
        {"view.inspector", keys("KeyI", ctrl)},
        {"view.settings", keys("Comma", ctrl)},
        {"project.save", keys("KeyS", ctrl)},
        {"project.open", keys("KeyO", ctrl)},
        {"project.new", keys("KeyN", ctrl, false, alt)},
        {"project.close", keys("KeyW", ctrl)},
        {"note-input.toggle", keys("KeyK")},
        {"history.bookmark", keys("KeyB")},
        {"view.back", keys("ArrowLeft", false, false, alt)},
        {"view.forward", keys("ArrowRight", false, false, alt)},
    }};
    return table;
}

}  // namespace shortcut_parts

std::optional<Shortcut> first_shortcut(const std::vector<std::string>& texts) {
    // Only the first text counts; any further bindings of the command are ignored here.
    if (texts.empty()) return std::nullopt;
    return parse_shortcut(texts.front());
}

std::string shortcut_text(const Shortcut& shortcut) {
    std::string text;
    // The modifiers are always written in the order Ctrl, Shift, Alt, so redo becomes
    // "Ctrl+Shift+KeyZ".
    if (shortcut.primary) text += "Ctrl+";
    if (shortcut.shift) text += "Shift+";
    if (shortcut.alt) text += "Alt+";
    return text + shortcut.code;
}

std::optional<Shortcut> parse_shortcut(std::string_view text) {
    Shortcut shortcut;
    while (true) {
        // Each pass takes the text up to the next '+' as a modifier; "Shift+Ctrl+KeyZ" is accepted
        // too and gives the same shortcut as "Ctrl+Shift+KeyZ".
        const std::size_t plus = text.find('+');
        if (plus == std::string_view::npos) break;
        const std::string_view modifier = text.substr(0, plus);
        bool* flag = modifier == "Ctrl"    ? &shortcut.primary
                     : modifier == "Shift" ? &shortcut.shift
                     : modifier == "Alt"   ? &shortcut.alt
                                           : nullptr;
        // An unknown or repeated modifier fails the whole text: "Ctrl+Ctrl+KeyA" and "Cmd+KeyA"
        // give none, as does "Ctrl++", whose second part is an empty modifier.
        if (!flag || *flag) return std::nullopt;
        *flag = true;
        text.remove_prefix(plus + 1);
    }
    // A trailing '+' leaves no key code, so "Ctrl+" gives none.
    if (text.empty()) return std::nullopt;
    shortcut.code = std::string(text);
    return shortcut;
}

KeyBindings default_key_bindings() {
    KeyBindings bindings;
    for (const auto& entry : shortcut_parts::defaults())
        bindings.defaults[std::string(entry.command)] = {shortcut_text(entry.shortcut)};
    return bindings;
}

std::optional<Shortcut> shortcut_for(const KeyBindings& bindings, std::string_view command_id) {
    const std::string id(command_id);
    // A user entry wins even when it yields nothing: an empty list or unparsable text gives none
    // without falling back to the default.
    if (const auto own = bindings.user.find(id); own != bindings.user.end())
        return first_shortcut(own->second);
    if (const auto built_in = bindings.defaults.find(id); built_in != bindings.defaults.end())
        return first_shortcut(built_in->second);
    return std::nullopt;
}

std::vector<std::string> key_name(const Shortcut& shortcut, bool symbols) {
    std::vector<std::string> parts;
    if (symbols) {
        // As symbols the modifiers come Alt, Shift, primary; as words Ctrl, Alt, Shift, both
        // unlike the Ctrl, Shift, Alt order of shortcut_text.
        if (shortcut.alt) parts.emplace_back("⌥");
        if (shortcut.shift) parts.emplace_back("⇧");
        if (shortcut.primary) parts.emplace_back("⌘");
    } else {
        if (shortcut.primary) parts.emplace_back("Ctrl");
        if (shortcut.alt) parts.emplace_back("Alt");
        if (shortcut.shift) parts.emplace_back("Shift");
    }
    const std::string_view code = shortcut.code;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> fixed{{
        {"Escape", "Esc"},
        {"Delete", "Del"},
        {"Comma", ","},
        {"Period", "."},
        {"Slash", "/"},
        {"ArrowUp", "↑"},
        {"ArrowDown", "↓"},
        {"ArrowLeft", "←"},
        {"ArrowRight", "→"},
    }};
    // "KeyA" shows as "A" and "Digit7" as "7"; a bare "Key" or "Digit" is too short and reaches
    // the table branch, which shows it unchanged.
    if (code.starts_with("Key") && code.size() > 3) {
        parts.emplace_back(code.substr(3));
    } else if (code.starts_with("Digit") && code.size() > 5) {
        parts.emplace_back(code.substr(5));
    } else if (code == "Enter") {
        parts.emplace_back(symbols ? "↩" : "Enter");
    } else if (code == "Backspace") {
        parts.emplace_back(symbols ? "⌫" : "Backspace");
    } else {
        // Codes not in the table, such as "Space" or "Home", are shown as their own names.
        std::string shown(code);
        for (const auto& [name, text] : fixed)
            if (name == code) shown = text;
        parts.push_back(std::move(shown));
    }
    return parts;
}

}  // namespace morvalet::studio
