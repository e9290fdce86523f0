/*
 * Guards the program's small JSON files by their format numbers and writes such files with its own
 * numbers. The gate parses the text into an object and reads `format` and `oldest_reader_format`,
 * each a positive 32-bit number defaulting to 1. It refuses a file whose oldest reader exceeds its
 * own format as damaged, and one whose oldest reader exceeds the known format as newer. The
 * writers first run the gate over whatever file already stands at the target.
 */
#include "document/project/file_format.hpp"

#include <fmt/format.h>

#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

FileFormatError damaged(std::string reason) { return {FileFormatError::Damaged{std::move(reason)}}; }

base::Result<std::uint32_t, FileFormatError> format_number(const JsonObject& object, std::string_view key) {
    const auto text = object.find(key);
    // An absent key counts as format 1.
    if (!text) return 1;
    auto value = json::read_document(*text, [](json::Reader& r) { return r.read_u32(); });
    // Zero is refused along with anything read_u32 refuses, such as -1, 1.5, 4294967296 or a
    // string.
    if (!value || *value == 0) return base::fail(damaged(fmt::format("`{}` is not a format number", key)));
    return *value;
}

}  // namespace

base::Result<JsonObject, FileFormatError> check_file_format(std::string_view bytes, std::uint32_t known_format) {
    auto parsed = parse_json_object(bytes);
    if (!parsed) return base::fail(damaged(json::describe(parsed.error())));
    if (!*parsed) return base::fail(damaged("not an object"));
    JsonObject object = std::move(**parsed);

    const std::uint32_t format = MORVALET_TRY(format_number(object, "format"));
    const std::uint32_t oldest = MORVALET_TRY(format_number(object, "oldest_reader_format"));
    // A file cannot ask for readers newer than itself: format 1 with oldest reader 2 is damaged,
    // not newer.
    if (oldest > format) {
        return base::fail(damaged(fmt::format("written in format {} for builds that know {}", format, oldest)));
    }
    // Only the oldest reader decides. Format 3 with oldest reader 2 is Newer for a build knowing
    // 1, while format 2 with oldest reader 1 passes.
    if (oldest > known_format) return base::fail(FileFormatError{FileFormatError::Newer{format}});
    return object;
}

namespace {

// The file's text with its two format numbers, or the refusal to replace a
// newer file.
base::Result<JsonObject, IoError> own_json_object(const std::filesystem::path& target, const JsonObject& fields) {
    // A missing, unreadable or damaged old file is written over. Only a gate that answers Newer
    // stops the write.
    if (auto old = read_whole_file(target)) {
        auto gate = check_file_format(*old, known_file_format);
        if (!gate && std::holds_alternative<FileFormatError::Newer>(gate.error().value)) {
            return base::fail(io_error(IoKind::Other, made_with_newer_text));
        }
    }
    JsonObject object;
    object.insert_unsigned("format", known_file_format);
    object.insert_unsigned("oldest_reader_format", known_file_format);
    // A caller's field named like a format key is refused rather than allowed to replace the
    // numbers inserted above.
    for (const auto& [name, text] : fields.members()) {
        if (object.contains(name)) {
            return base::fail(io_error(IoKind::Other, "a studio file's own field is called " + name));
        }
        object.insert_json(name, text);
    }
    return object;
}

}  // namespace

base::Status<IoError> write_own_json_file(const std::filesystem::path& target, const JsonObject& fields) {
    return write_json_file(target, MORVALET_TRY(own_json_object(target, fields)));
}

base::Result<bool, IoError> write_own_json_file(const std::filesystem::path& target, const JsonObject& fields,
                                                ContendedWrite how) {
    return write_contended_file(target, pretty_json_text(MORVALET_TRY(own_json_object(target, fields))), how);
}

}  // namespace morvalet::document
