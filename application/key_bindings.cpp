/*
 * Turns physical keys into commands and keeps key-bindings.json. A KeyBindings record pairs the
 * defaults with the person's own entries, both maps from command id to shortcut texts, where an
 * empty user entry means "no shortcut". Reading checks the file's format header, removes its two
 * header members, parses each remaining member as null or a stored shortcut, and keeps only
 * commands of the command table. Writing stores only the user entries, each as an object with its
 * keys in fixed order. load_key_bindings falls back to the defaults with one notice and sets aside
 * any failed file except a newer one.
 */
#include "application/key_bindings.hpp"

#include <array>
#include <utility>

#include "application/command_table.hpp"
#include "document/errors.hpp"
#include "document/project/file_format.hpp"
#include "document/json_object.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::application {

namespace key_binding_parts {

namespace json = platform::json;

// False whenever there is no shortcut, so an unbound command never matches; otherwise all four
// parts must be equal.
bool same_keys(const std::optional<Shortcut>& shortcut, std::string_view code, bool shift, bool alt, bool primary) {
    return shortcut && shortcut->code == code && shortcut->shift == shift && shortcut->alt == alt &&
           shortcut->primary == primary;
}

// A physical key's name: never empty and without "+", which the text form
// puts between the modifiers and the key.
json::Result<std::string> read_key_code(json::Reader& reader) {
    // Errors from the string read pass through unchanged.
    auto code = reader.read_string();
    if (!code) return code;
    // An empty code or one containing "+" would not survive the text form, which splits on "+".
    if (code->empty() || code->find('+') != std::string::npos)
        return reader.fail("a key code that is empty or holds \"+\"");
    return code;
}

// A shortcut as key-bindings.json keeps it: an object with "code" and the
// three flags, or an array of them in that order, the code first; flags
// left out are false.
json::Result<Shortcut> read_stored_shortcut(json::Reader& reader) {
    // Built once, on the first call. "code" is required and the flags default to false. The tests
    // show that an extra member in the object form is accepted and that a five-element array is
    // refused.
    static const json::RecordFields<Shortcut> fields{"struct Shortcut", {
        json::required("code", &Shortcut::code, read_key_code),
        json::with_default("primary", &Shortcut::primary, [](json::Reader& r) { return r.read_bool(); }, false),
        json::with_default("shift", &Shortcut::shift, [](json::Reader& r) { return r.read_bool(); }, false),
        json::with_default("alt", &Shortcut::alt, [](json::Reader& r) { return r.read_bool(); }, false),
    }};
    return fields.read(reader);
}

json::Result<std::optional<Shortcut>> read_member(std::string_view text) {
    // Each member's raw JSON text is parsed as its own document. A JSON null yields an empty
    // optional, meaning the command has no shortcut; any other value must be a stored shortcut,
    // and its error is forwarded.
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
    // Always writes all four members, in the order alt, code, primary, shift, so the same shortcut
    // always gives the same bytes.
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

// Two passes: first the commands that have a default, then every command of the table. A default
// id with no table entry is skipped. The answer is the table's id rather than a view of the map
// key, so it does not point into bindings. Example: if the file gives track.group "Space",
// transport.toggle, which has Space by default, still answers Space.
std::optional<std::string_view> command_for_key(const studio::KeyBindings& bindings, std::string_view code,
                                                bool shift, bool alt, bool primary) {
    using key_binding_parts::same_keys;
    // A command with a default wins over one given the same keys in the file.
    for (const auto& [id, unused] : bindings.defaults)
        if (same_keys(shortcut_for(bindings, id), code, shift, alt, primary)) {
            if (const CommandSpec* spec = find_spec(id)) return spec->id;
        }
    // Reaches commands without a default that the person bound in the file.
    for (const CommandSpec& spec : command_table())
        if (same_keys(shortcut_for(bindings, spec.id), code, shift, alt, primary)) return spec.id;
    // Ctrl+Y redoes too, besides whatever redo is bound to.
    if (code == "KeyY" && primary && !shift && !alt) return std::string_view("history.redo");
    return std::nullopt;
}

void bind_shortcut(studio::KeyBindings& bindings, std::string_view command_id, const std::optional<Shortcut>& shortcut) {
    const std::string id(command_id);
    const bool has_default = bindings.defaults.contains(id);
    // A command with a default needs an empty user entry to hide that default; a command without
    // one only has to drop its entry.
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
    // A shortcut equal to the command's own default is no change, so its entry is removed and the
    // file keeps only real changes.
    if (has_default && studio::first_shortcut(bindings.defaults.at(id)) == shortcut)
        bindings.user.erase(id);
    else
        bindings.user[id] = {shortcut_text(*shortcut)};
}

// A null text clears the shortcut. Any other text goes through parse_shortcut first.
void bind_key(studio::KeyBindings& bindings, std::string_view command_id, const std::optional<std::string>& text) {
    if (!text) {
        bind_shortcut(bindings, command_id, std::nullopt);
        return;
    }
    // Text that parse_shortcut rejects leaves the bindings untouched.
    if (auto shortcut = parse_shortcut(*text)) bind_shortcut(bindings, command_id, shortcut);
}

// With the user entry gone, shortcut_for falls back to the default, or to none when there is none.
void reset_key(studio::KeyBindings& bindings, std::string_view command_id) {
    bindings.user.erase(std::string(command_id));
}

void clear_custom_keys(studio::KeyBindings& bindings) { bindings.user.clear(); }

// One start-up notice per failure kind; the last return covers Newer.
std::string describe(const KeyBindingsError& error) {
    if (const auto* unreadable = std::get_if<KeyBindingsError::Unreadable>(&error.value))
        return "the key bindings could not be read: " + unreadable->error;
    if (const auto* damaged = std::get_if<KeyBindingsError::Damaged>(&error.value))
        return "the key bindings are damaged: " + damaged->text;
    return "the key bindings were made with a newer Morvalet; this one leaves them as they are and starts with the "
           "default keys";
}

// Only a missing file means the defaults. Any other read failure, a folder in the file's place for
// example, becomes Unreadable with the system's text.
std::expected<studio::KeyBindings, KeyBindingsError> read_key_bindings(const std::filesystem::path& file) {
    auto bytes = document::read_whole_file(file);
    if (!bytes) {
        if (bytes.error().kind == document::IoKind::NotFound) return default_key_bindings();
        return std::unexpected(KeyBindingsError{KeyBindingsError::Unreadable{bytes.error().text}});
    }
    return parse_key_bindings(*bytes);
}

// Any failure refuses the whole file; there are no partial bindings.
std::expected<studio::KeyBindings, KeyBindingsError> parse_key_bindings(std::string_view bytes) {
    using Error = KeyBindingsError;
    // Starts from the defaults so that the user map read below sits over them.
    studio::KeyBindings bindings = default_key_bindings();
    // A newer format maps to Newer, a damaged header keeps its reason, and any other header
    // failure is described as damage.
    auto object = document::check_file_format(bytes, document::known_file_format);
    if (!object) {
        if (std::holds_alternative<document::FileFormatError::Newer>(object.error().value))
            return std::unexpected(Error{Error::Newer{}});
        if (const auto* damaged = std::get_if<document::FileFormatError::Damaged>(&object.error().value))
            return std::unexpected(Error{Error::Damaged{damaged->reason}});
        return std::unexpected(Error{Error::Damaged{document::describe(object.error())}});
    }
    // The header members are removed so they are not taken for command ids.
    object->erase("format");
    object->erase("oldest_reader_format");
    for (const auto& [id, text] : object->members()) {
        // A command id given twice at the top level makes the file damaged.
        if (object->count(id) > 1) return std::unexpected(Error{Error::Damaged{"duplicate field `" + id + "`"}});
        auto shortcut = key_binding_parts::read_member(text);
        // The member is parsed before the command is looked up, so a malformed value damages the
        // file even for an unknown command.
        if (!shortcut) return std::unexpected(Error{Error::Damaged{platform::json::describe(shortcut.error())}});
        // Commands this program does not have are dropped, and so vanish
        // from the file at the next write.
        if (!find_spec(id)) continue;
        // A null member gives an empty list (no shortcut); otherwise the single shortcut is stored
        // in its text form.
        bindings.user[id] = *shortcut ? std::vector<std::string>{shortcut_text(**shortcut)} : std::vector<std::string>{};
    }
    return bindings;
}

std::expected<void, std::string> write_key_bindings(const studio::KeyBindings& bindings,
                                                    const std::filesystem::path& file) {
    document::JsonObject fields;
    for (const auto& [id, texts] : bindings.user) {
        // An entry with no shortcut is written as null.
        const auto shortcut = studio::first_shortcut(texts);
        fields.insert_json(id, shortcut ? key_binding_parts::stored_shortcut_text(*shortcut) : std::string("null"));
    }
    // The tests show that this refuses a member named "format" and a file made by a newer program,
    // with the failure's text returned.
    auto written = document::write_own_json_file(file, fields);
    if (!written) return std::unexpected(written.error().text);
    return {};
}

StartKeyBindings load_key_bindings(const std::filesystem::path& file) {
    auto read = read_key_bindings(file);
    if (read) return {std::move(*read), std::nullopt};
    // The notice starts with the description; set_aside_file returns it extended, as the tests
    // show, with "; the old file is kept as …" after moving the file to its ".damaged" name.
    std::string notice = describe(read.error());
    // A newer program's file stays as it is; the others make way for the
    // next write, kept beside it for the person.
    if (!std::holds_alternative<KeyBindingsError::Newer>(read.error().value))
        notice = document::set_aside_file(notice, file);
    return {default_key_bindings(), std::move(notice)};
}

// A command without a shortcut shows no key caps.
std::vector<std::string> BindingLabels::keys_for(std::string_view command_id) const {
    const auto shortcut = shortcut_for(*bindings_, command_id);
    if (!shortcut) return {};
    return key_name(*shortcut, symbols_);
}

// Reads the bindings at the time of the call, so later changes to the studio's record show up.
std::optional<std::string_view> BindingLabels::command_for_key(std::string_view code, bool shift, bool alt,
                                                               bool primary) const {
    return application::command_for_key(*bindings_, code, shift, alt, primary);
}

}  // namespace morvalet::application
