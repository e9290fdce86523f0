#include "application/key_bindings.hpp"

#include <array>
#include <utility>

#include "application/command_table.hpp"
#include "document/errors.hpp"
#include "document/file_format.hpp"
#include "document/json_object.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::application {

namespace key_binding_parts {

namespace json = platform::json;

struct DefaultShortcut {
    std::string_view command;
    Shortcut shortcut;
};

Shortcut keys(std::string_view code, bool primary = false, bool shift = false, bool alt = false) {
    return {std::string(code), primary, shift, alt};
}

constexpr bool ctrl = true;
constexpr bool shift = true;
constexpr bool alt = true;

// No two of them share a combination.
const std::array<DefaultShortcut, 34>& defaults() {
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

std::optional<Shortcut> first_shortcut(const std::vector<std::string>& texts) {
    if (texts.empty()) return std::nullopt;
    return parse_shortcut(texts.front());
}

bool same_keys(const std::optional<Shortcut>& shortcut, std::string_view code, bool shift, bool alt, bool primary) {
    return shortcut && shortcut->code == code && shortcut->shift == shift && shortcut->alt == alt &&
           shortcut->primary == primary;
}

// A physical key's name: never empty and without "+", which the text form
// puts between the modifiers and the key.
json::Result<std::string> read_key_code(json::Reader& reader) {
    auto code = reader.read_string();
    if (!code) return code;
    if (code->empty() || code->find('+') != std::string::npos)
        return reader.fail("a key code that is empty or holds \"+\"");
    return code;
}

// A shortcut as key-bindings.json keeps it: an object with "code" and the
// three flags, or an array of them in that order, the code first; flags
// left out are false.
json::Result<Shortcut> read_stored_shortcut(json::Reader& reader) {
    static const json::RecordFields<Shortcut> fields{"struct Shortcut", {
        json::required("code", &Shortcut::code, read_key_code),
        json::with_default("primary", &Shortcut::primary, [](json::Reader& r) { return r.read_bool(); }, false),
        json::with_default("shift", &Shortcut::shift, [](json::Reader& r) { return r.read_bool(); }, false),
        json::with_default("alt", &Shortcut::alt, [](json::Reader& r) { return r.read_bool(); }, false),
    }};
    return fields.read(reader);
}

json::Result<std::optional<Shortcut>> read_member(std::string_view text) {
    return json::read_document(text, [](json::Reader& reader) -> json::Result<std::optional<Shortcut>> {
        auto null = reader.skip_null();
        if (!null) return std::unexpected(std::move(null).error());
        if (*null) return std::optional<Shortcut>{};
        auto shortcut = read_stored_shortcut(reader);
        if (!shortcut) return std::unexpected(std::move(shortcut).error());
        return std::optional<Shortcut>{std::move(*shortcut)};
    });
}

// The members of a shortcut in byte order of their names.
std::string stored_shortcut_text(const Shortcut& shortcut) {
    std::string out;
    json::Writer writer(out);
    writer.begin_object();
    writer.key("alt").write_bool(shortcut.alt);
    writer.key("code").write_string(shortcut.code);
    writer.key("primary").write_bool(shortcut.primary);
    writer.key("shift").write_bool(shortcut.shift);
    writer.end_object();
    return out;
}

}  // namespace key_binding_parts

std::string shortcut_text(const Shortcut& shortcut) {
    std::string text;
    if (shortcut.primary) text += "Ctrl+";
    if (shortcut.shift) text += "Shift+";
    if (shortcut.alt) text += "Alt+";
    return text + shortcut.code;
}

std::optional<Shortcut> parse_shortcut(std::string_view text) {
    Shortcut shortcut;
    while (true) {
        const std::size_t plus = text.find('+');
        if (plus == std::string_view::npos) break;
        const std::string_view modifier = text.substr(0, plus);
        bool* flag = modifier == "Ctrl"    ? &shortcut.primary
                     : modifier == "Shift" ? &shortcut.shift
                     : modifier == "Alt"   ? &shortcut.alt
                                           : nullptr;
        if (!flag || *flag) return std::nullopt;
        *flag = true;
        text.remove_prefix(plus + 1);
    }
    if (text.empty()) return std::nullopt;
    shortcut.code = std::string(text);
    return shortcut;
}

studio::KeyBindings default_key_bindings() {
    studio::KeyBindings bindings;
    for (const auto& entry : key_binding_parts::defaults())
        bindings.defaults[std::string(entry.command)] = {shortcut_text(entry.shortcut)};
    return bindings;
}

std::optional<Shortcut> shortcut_for(const studio::KeyBindings& bindings, std::string_view command_id) {
    const std::string id(command_id);
    if (const auto own = bindings.user.find(id); own != bindings.user.end())
        return key_binding_parts::first_shortcut(own->second);
    if (const auto built_in = bindings.defaults.find(id); built_in != bindings.defaults.end())
        return key_binding_parts::first_shortcut(built_in->second);
    return std::nullopt;
}

std::optional<std::string_view> command_for_key(const studio::KeyBindings& bindings, std::string_view code,
                                                bool shift, bool alt, bool primary) {
    using key_binding_parts::same_keys;
    // A command with a default wins over one given the same keys in the file.
    for (const auto& [id, unused] : bindings.defaults)
        if (same_keys(shortcut_for(bindings, id), code, shift, alt, primary)) {
            if (const CommandSpec* spec = find_spec(id)) return spec->id;
        }
    for (const CommandSpec& spec : command_table())
        if (same_keys(shortcut_for(bindings, spec.id), code, shift, alt, primary)) return spec.id;
    // Ctrl+Y redoes too, besides whatever redo is bound to.
    if (code == "KeyY" && primary && !shift && !alt) return std::string_view("history.redo");
    return std::nullopt;
}

void bind_shortcut(studio::KeyBindings& bindings, std::string_view command_id, const std::optional<Shortcut>& shortcut) {
    const std::string id(command_id);
    const bool has_default = bindings.defaults.contains(id);
    if (!shortcut) {
        if (has_default)
            bindings.user[id] = {};
        else
            bindings.user.erase(id);
        return;
    }
    // The keys run only this command afterwards.
    for (const CommandSpec& spec : command_table()) {
        if (spec.id == command_id) continue;
        if (shortcut_for(bindings, spec.id) == shortcut) bindings.user[std::string(spec.id)] = {};
    }
    if (has_default && key_binding_parts::first_shortcut(bindings.defaults.at(id)) == shortcut)
        bindings.user.erase(id);
    else
        bindings.user[id] = {shortcut_text(*shortcut)};
}

void bind_key(studio::KeyBindings& bindings, std::string_view command_id, const std::optional<std::string>& text) {
    if (!text) {
        bind_shortcut(bindings, command_id, std::nullopt);
        return;
    }
    if (auto shortcut = parse_shortcut(*text)) bind_shortcut(bindings, command_id, shortcut);
}

void reset_key(studio::KeyBindings& bindings, std::string_view command_id) {
    bindings.user.erase(std::string(command_id));
}

void clear_custom_keys(studio::KeyBindings& bindings) { bindings.user.clear(); }

std::string describe(const KeyBindingsError& error) {
    if (const auto* unreadable = std::get_if<KeyBindingsError::Unreadable>(&error.value))
        return "the key bindings could not be read: " + unreadable->error;
    if (const auto* damaged = std::get_if<KeyBindingsError::Damaged>(&error.value))
        return "the key bindings are damaged: " + damaged->text;
    return "the key bindings were made with a newer Morvalet; this one leaves them as they are and starts with the "
           "default keys";
}

std::expected<studio::KeyBindings, KeyBindingsError> read_key_bindings(const std::filesystem::path& file) {
    auto bytes = document::read_whole_file(file);
    if (!bytes) {
        if (bytes.error().kind == document::IoKind::NotFound) return default_key_bindings();
        return std::unexpected(KeyBindingsError{KeyBindingsError::Unreadable{bytes.error().text}});
    }
    return parse_key_bindings(*bytes);
}

std::expected<studio::KeyBindings, KeyBindingsError> parse_key_bindings(std::string_view bytes) {
    using Error = KeyBindingsError;
    studio::KeyBindings bindings = default_key_bindings();
    auto object = document::check_file_format(bytes, document::known_file_format);
    if (!object) {
        if (std::holds_alternative<document::FileFormatError::Newer>(object.error().value))
            return std::unexpected(Error{Error::Newer{}});
        if (const auto* damaged = std::get_if<document::FileFormatError::Damaged>(&object.error().value))
            return std::unexpected(Error{Error::Damaged{damaged->reason}});
        return std::unexpected(Error{Error::Damaged{document::describe(object.error())}});
    }
    object->erase("format");
    object->erase("oldest_reader_format");
    for (const auto& [id, text] : object->members()) {
        if (object->count(id) > 1) return std::unexpected(Error{Error::Damaged{"duplicate field `" + id + "`"}});
        auto shortcut = key_binding_parts::read_member(text);
        if (!shortcut) return std::unexpected(Error{Error::Damaged{platform::json::describe(shortcut.error())}});
        // Commands this program does not have are dropped, and so vanish
        // from the file at the next write.
        if (!find_spec(id)) continue;
        bindings.user[id] = *shortcut ? std::vector<std::string>{shortcut_text(**shortcut)} : std::vector<std::string>{};
    }
    return bindings;
}

std::expected<void, std::string> write_key_bindings(const studio::KeyBindings& bindings,
                                                    const std::filesystem::path& file) {
    document::JsonObject fields;
    for (const auto& [id, texts] : bindings.user) {
        const auto shortcut = key_binding_parts::first_shortcut(texts);
        fields.insert_json(id, shortcut ? key_binding_parts::stored_shortcut_text(*shortcut) : std::string("null"));
    }
    auto written = document::write_own_json_file(file, fields);
    if (!written) return std::unexpected(written.error().text);
    return {};
}

StartKeyBindings load_key_bindings(const std::filesystem::path& file) {
    auto read = read_key_bindings(file);
    if (read) return {std::move(*read), std::nullopt};
    std::string notice = describe(read.error());
    // A newer program's file stays as it is; the others make way for the
    // next write, kept beside it for the person.
    if (!std::holds_alternative<KeyBindingsError::Newer>(read.error().value))
        notice = document::set_aside_file(notice, file);
    return {default_key_bindings(), std::move(notice)};
}

std::vector<std::string> key_name(const Shortcut& shortcut, bool symbols) {
    std::vector<std::string> parts;
    if (symbols) {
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
    if (code.starts_with("Key") && code.size() > 3) {
        parts.emplace_back(code.substr(3));
    } else if (code.starts_with("Digit") && code.size() > 5) {
        parts.emplace_back(code.substr(5));
    } else if (code == "Enter") {
        parts.emplace_back(symbols ? "↩" : "Enter");
    } else if (code == "Backspace") {
        parts.emplace_back(symbols ? "⌫" : "Backspace");
    } else {
        std::string shown(code);
        for (const auto& [name, text] : fixed)
            if (name == code) shown = text;
        parts.push_back(std::move(shown));
    }
    return parts;
}

std::vector<std::string> BindingLabels::keys_for(std::string_view command_id) const {
    const auto shortcut = shortcut_for(*bindings_, command_id);
    if (!shortcut) return {};
    return key_name(*shortcut, symbols_);
}

}  // namespace morvalet::application
