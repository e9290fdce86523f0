/*
 * Reads the studio's settings from JSON text or a file and writes them back. Reading checks the
 * file's format numbers first, then fills a Settings from a field table built once in
 * read_settings, where the choices for animations, appearance and crash reports are read as names
 * and matched in fixed arrays. Writing goes through settings_members, shared by settings_text and
 * write_file, which turns each stored number or name back into its array's name and maps values
 * the file could not hold to a default. Failures come back as a ReadFailure that
 * describe_read_failure puts into a sentence.
 */
#include "application/home/settings_file.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/utf8.hpp"
#include "document/errors.hpp"
#include "document/project/file_format.hpp"
#include "document/home/home_list_text.hpp"
#include "document/json_object.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::settings {

namespace settings_file {

namespace json = platform::json;
using studio::Settings;

// In the order of the stored values' numbers.
constexpr std::array<std::string_view, 3> animation_names{"on", "reduced", "off"};
constexpr std::array<std::string_view, 3> appearance_names{"system", "dark", "light"};  // 0, 1, 2
constexpr std::array<std::string_view, 3> crash_report_names{"ask", "always", "never"};

json::Result<std::string> read_text(json::Reader& reader) { return reader.read_string(); }

// A path is stored as its text, read like any other string.
json::Result<std::filesystem::path> read_path(json::Reader& reader) {
    auto text = reader.read_string();
    if (!text) return std::unexpected(std::move(text).error());
    return std::filesystem::path(std::move(*text));
}

json::Result<studio::InputDevice> read_input_device(json::Reader& reader) {
    // Both members of an input device are required, so a device missing either fails to read.
    static const json::RecordFields<studio::InputDevice> fields{
        "struct InputDevice",
        {
            json::required("identifier", &studio::InputDevice::identifier, read_text),
            json::required("name", &studio::InputDevice::name, read_text),
        }};
    return fields.read(reader);
}

// Gives the position of the name read in names, which is the number a Settings keeps for it.
template <std::size_t N>
json::Result<std::size_t> read_name(json::Reader& reader, const std::array<std::string_view, N>& names) {
    return json::read_named_value(reader, names);
}

json::Result<Settings> read_settings(json::Reader& reader) {
    // Built once and shared by all reads. Members marked with_default or defaulted may be absent,
    // and the nullable ones take null for none.
    static const json::RecordFields<Settings> fields{
        "struct Settings",
        {
            json::with_default("interface_scale", &Settings::interface_scale,
                               [](json::Reader& r) { return r.read_f32(); }),
            json::custom<Settings>("animations", json::Presence::defaulted,
                         [](json::Reader& r, Settings& s) -> json::Status {
                             auto index = read_name(r, animation_names);
                             if (!index) return std::unexpected(std::move(index).error());
                             // The position is kept as a number: "reduced" reads as 1.
                             s.animations = static_cast<std::uint8_t>(*index);
                             return {};
                         }),
            json::with_default("technical_details", &Settings::technical_details,
                               [](json::Reader& r) { return r.read_bool(); }),
            json::with_default("theme", &Settings::theme, read_text),
            json::custom<Settings>("appearance", json::Presence::defaulted,
                         [](json::Reader& r, Settings& s) -> json::Status {
                             auto index = read_name(r, appearance_names);
                             if (!index) return std::unexpected(std::move(index).error());
                             s.appearance = static_cast<std::uint8_t>(*index);
                             return {};
                         }),
            json::nullable("language", &Settings::language, read_text),
            json::nullable("instruments_folder", &Settings::instruments_folder, read_path),
            json::nullable("instruments_source", &Settings::instruments_source, read_text),
            json::nullable("input_device", &Settings::input_device, read_input_device),
            json::with_default("input_monitoring", &Settings::input_monitoring,
                               [](json::Reader& r) { return r.read_bool(); }),
            json::with_default("count_in_bars", &Settings::count_in_bars, [](json::Reader& r) { return r.read_u8(); }),
            json::with_default("check_for_updates", &Settings::check_for_updates,
                               [](json::Reader& r) { return r.read_bool(); }),
            json::with_default("show_notices", &Settings::show_notices, [](json::Reader& r) { return r.read_bool(); }),
            json::with_default("show_activity_in_discord", &Settings::show_activity_in_discord,
                               [](json::Reader& r) { return r.read_bool(); }),
            json::with_default("show_project_in_discord", &Settings::show_project_in_discord,
                               [](json::Reader& r) { return r.read_bool(); }),
            json::with_default("discord_offer_answered", &Settings::discord_offer_answered,
                               [](json::Reader& r) { return r.read_bool(); }),
            json::custom<Settings>("crash_reports", json::Presence::defaulted,
                         [](json::Reader& r, Settings& s) -> json::Status {
                             auto index = read_name(r, crash_report_names);
                             if (!index) return std::unexpected(std::move(index).error());
                             // Unlike the other choices, crash reports keep the name itself, not
                             // its position.
                             s.crash_reports = std::string(crash_report_names[*index]);
                             return {};
                         }),
            json::with_default("account_connected", &Settings::account_connected,
                               [](json::Reader& r) { return r.read_bool(); }),
        }};
    return fields.read(reader);
}

std::string bool_json(bool value) { return value ? "true" : "false"; }

// Text that is not valid UTF-8 is written in its lossy form rather than failing.
std::string string_json(std::string_view text) {
    std::string out;
    json::append_string(out, base::lossy_utf8(text));
    return out;
}

// None is written as JSON null.
std::string optional_json(const std::optional<std::string>& text) { return text ? string_json(*text) : "null"; }

std::string name_json(std::string_view name) { return string_json(name); }

// The members of the file but its two format numbers.
std::expected<document::JsonObject, std::string> settings_members(const Settings& s) {
    document::JsonObject object;
    std::string scale;
    // Widened first, so 1.1 reads back as the 32-bit value it was.
    const float stored = std::isfinite(s.interface_scale) ? s.interface_scale : Settings{}.interface_scale;
    json::append_f64(scale, static_cast<double>(stored), json::FloatLayout::bare_exponent);
    object.insert_json("interface_scale", std::move(scale));
    // A number past the names, such as 7, is written as the first name; the others go back to
    // their own, so 1 writes "reduced".
    object.insert_json("animations", name_json(animation_names[s.animations < animation_names.size() ? s.animations : 0]));
    object.insert_json("technical_details", bool_json(s.technical_details));
    object.insert_json("theme", string_json(s.theme));
    object.insert_json("appearance", name_json(appearance_names[s.appearance < appearance_names.size() ? s.appearance : 0]));
    object.insert_json("language", optional_json(s.language));
    if (s.instruments_folder) {
        // Unlike the other texts, a folder that is not valid UTF-8 fails the whole write, since a
        // lossy path would name another folder.
        if (!base::is_valid_utf8(s.instruments_folder->native()))
            return std::unexpected(std::string(document::invalid_path_error));
        object.insert_json("instruments_folder", string_json(s.instruments_folder->native()));
    } else {
        object.insert_json("instruments_folder", "null");
    }
    object.insert_json("instruments_source", optional_json(s.instruments_source));
    if (s.input_device) {
        document::JsonObject device;
        std::string text;
        // The device is written as a nested object through a Writer, then inserted as ready JSON.
        json::Writer writer(text);
        writer.begin_object();
        writer.key("identifier").write_string(base::lossy_utf8(s.input_device->identifier));
        writer.key("name").write_string(base::lossy_utf8(s.input_device->name));
        writer.end_object();
        object.insert_json("input_device", std::move(text));
    } else {
        object.insert_json("input_device", "null");
    }
    object.insert_json("input_monitoring", bool_json(s.input_monitoring));
    // count_in_bars goes in as an unsigned number, not as JSON text.
    object.insert_unsigned("count_in_bars", s.count_in_bars);
    object.insert_json("check_for_updates", bool_json(s.check_for_updates));
    object.insert_json("show_notices", bool_json(s.show_notices));
    object.insert_json("show_activity_in_discord", bool_json(s.show_activity_in_discord));
    object.insert_json("show_project_in_discord", bool_json(s.show_project_in_discord));
    object.insert_json("discord_offer_answered", bool_json(s.discord_offer_answered));
    // A crash_reports text matching none of the names is written as the first.
    std::string_view crash = crash_report_names[0];
    for (std::string_view name : crash_report_names)
        if (name == s.crash_reports) crash = name;
    object.insert_json("crash_reports", name_json(crash));
    object.insert_json("account_connected", bool_json(s.account_connected));
    return object;
}

}  // namespace settings_file

// Reads settings from text already in memory; read_file uses it after loading the file.
std::expected<studio::Settings, ReadFailure> read_text(std::string_view text) {
    // The format numbers are checked before any member is read, so a newer file is told apart from
    // a damaged one.
    auto gate = document::check_file_format(text, document::known_file_format);
    if (!gate) {
        if (std::holds_alternative<document::FileFormatError::Newer>(gate.error().value))
            return std::unexpected(ReadFailure{ReadFailure::Newer{}});
        const auto* bad = std::get_if<document::FileFormatError::Damaged>(&gate.error().value);
        // A damaged file gives its reason; any other format error is described as a whole.
        return std::unexpected(ReadFailure{ReadFailure::Damaged{bad ? bad->reason : document::describe(gate.error())}});
    }
    auto read = platform::json::read_document(text, settings_file::read_settings);
    // A member that fails to read makes the whole file damaged, with the reader's description.
    if (!read) return std::unexpected(ReadFailure{ReadFailure::Damaged{platform::json::describe(read.error())}});
    return std::move(*read);
}

std::expected<std::optional<studio::Settings>, ReadFailure> read_file(const std::filesystem::path& path) {
    auto bytes = document::read_whole_file(path);
    if (!bytes) {
        // No file yet is not an error but an empty optional.
        if (bytes.error().kind == document::IoKind::NotFound) return std::optional<studio::Settings>{};
        return std::unexpected(ReadFailure{ReadFailure::Unreadable{document::describe_io_error(bytes.error())}});
    }
    auto read = read_text(*bytes);
    if (!read) return std::unexpected(std::move(read.error()));
    return std::optional<studio::Settings>{std::move(*read)};
}

std::string settings_text(const studio::Settings& settings) {
    auto members = settings_file::settings_members(settings);
    // When the members cannot be made, as for a folder path that is not UTF-8, the text holds only
    // the two format numbers.
    document::JsonObject object = members ? std::move(*members) : document::JsonObject{};
    // Both format numbers are this build's own.
    object.insert_unsigned("format", document::known_file_format);
    object.insert_unsigned("oldest_reader_format", document::known_file_format);
    return document::pretty_json_text(object);
}

std::expected<void, std::string> write_file(const studio::Settings& settings, const std::filesystem::path& path) {
    auto members = settings_file::settings_members(settings);
    // A folder path that is not UTF-8 fails here, before anything is written.
    if (!members) return std::unexpected(std::move(members.error()));
    if (auto written = document::write_own_json_file(path, *members); !written)
        return std::unexpected(document::describe_io_error(written.error()));
    return {};
}

std::string describe_read_failure(const ReadFailure& failure) {
    // Each of the three failure kinds gets its own sentence; the newer case carries no text of its
    // own.
    return std::visit(
        [](const auto& value) -> std::string {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, ReadFailure::Unreadable>)
                return "the settings could not be read: " + value.error;
            else if constexpr (std::is_same_v<Kind, ReadFailure::Newer>)
                return "the settings were made with a newer Morvalet; this one leaves them as they are and starts "
                       "with its own";
            else
                return "the settings are damaged: " + value.text;
        },
        failure.value);
}

}  // namespace morvalet::settings
