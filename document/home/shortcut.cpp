/*
 * Reads and writes small JSON shortcut files that name a project identity. Reading follows a fixed
 * order. First, a special file, overlong text or text that is no shortcut gives "no shortcut".
 * Next, a loose mark holding only the two format numbers decides between Newer and impossible
 * formats. Only then is the full record read strictly. For format 2 and above, the text is first
 * cut down to the members this reader knows. Writing refuses any path that holds something other
 * than a shortcut, then replaces the file atomically.
 */
#include "document/home/shortcut.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include "document/json_object.hpp"
#include "document/project/project_file.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "document/project/written_by.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

// The mark table does not refuse unknown members, so it can read the format numbers of a newer
// file whose layout is unknown.
struct ShortcutMark {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::optional<WrittenBy> written_by;
};

// Unlike the mark, the record refuses unknown members. A format 1 file with an extra member is
// damaged.
struct ShortcutRecord {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::string kind;
    std::string identity;
    std::string name;
    std::optional<WrittenBy> written_by;
};

// known_members_text rebuilds the object in this order, and the unknown-member message lists names
// in the same order.
constexpr std::string_view record_members[] = {
    "format", "oldest_reader_format", "kind", "identity", "name", "written_by"};

json::Result<std::uint32_t> read_shortcut_u32(json::Reader& r) { return r.read_u32(); }
json::Result<std::string> read_shortcut_string(json::Reader& r) { return r.read_string(); }

json::Result<ShortcutMark> read_shortcut_mark(json::Reader& reader) {
    static const json::RecordFields<ShortcutMark> fields{
        "struct ShortcutMark",
        {
            json::required("format", &ShortcutMark::format, read_shortcut_u32),
            json::required("oldest_reader_format", &ShortcutMark::oldest_reader_format, read_shortcut_u32),
            json::nullable("written_by", &ShortcutMark::written_by, read_written_by),
        }};
    return fields.read(reader);
}

json::Result<ShortcutRecord> read_shortcut_record(json::Reader& reader) {
    static const json::RecordFields<ShortcutRecord> fields{
        "struct ShortcutRecord",
        {
            json::required("format", &ShortcutRecord::format, read_shortcut_u32),
            json::required("oldest_reader_format", &ShortcutRecord::oldest_reader_format, read_shortcut_u32),
            json::required("kind", &ShortcutRecord::kind, read_shortcut_string),
            json::required("identity", &ShortcutRecord::identity, read_shortcut_string),
            json::required("name", &ShortcutRecord::name, read_shortcut_string),
            json::nullable("written_by", &ShortcutRecord::written_by, read_written_by),
        },
        json::UnknownFields::refuse};
    return fields.read(reader);
}

// A newer format may add members; this reader keeps the ones it knows, each
// with its last value, and reads them as strictly as format 1.
json::Result<std::string> known_members_text(std::string_view bytes) {
    // When parse_json_object gives no object, the text stays "{}" and the strict record read then
    // reports the missing fields.
    auto object = MORVALET_TRY(parse_json_object(bytes));
    std::string text = "{";
    if (object) {
        for (std::string_view name : record_members) {
            const auto value = object->find(name);
            // An absent member is simply left out; the record read reports it afterwards.
            if (!value) continue;
            if (text.size() > 1) text += ',';
            json::append_string(text, name);
            text += ':';
            // The member's value is copied in as raw JSON text, so nested objects such as
            // written_by keep their form.
            text += *value;
        }
    }
    text += '}';
    return text;
}

// A pipe, socket or device is no shortcut, and opening or reading one could
// wait for ever.
bool is_special_file(const std::filesystem::path& path) {
    // stat follows links, so a link to a pipe counts as special. A failed stat, such as for a path
    // that does not exist, gives false and leaves the error to the read that follows. Paths
    // holding a NUL never reach stat.
    struct stat st {};
    return !paths::holds_nul(path.native()) && ::stat(path.c_str(), &st) == 0 &&
           !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

ShortcutError damaged_shortcut(std::string reason) { return {ShortcutError::Damaged{std::move(reason)}}; }

}  // namespace

std::string describe_shortcut_error(const ShortcutError& error) {
    struct Describe {
        std::string operator()(const ShortcutError::Io& io) const {
            return describe_io_error(io.error);
        }
        std::string operator()(const ShortcutError::Newer& newer) const {
            if (!newer.version) return "the shortcut was made with a newer Morvalet";
            return "the shortcut was made with a newer Morvalet (" + *newer.version + ")";
        }
        std::string operator()(const ShortcutError::Damaged& bad) const {
            return "the shortcut is damaged: " + bad.reason;
        }
        std::string operator()(const ShortcutError::Occupied&) const {
            return "a project file is there, and a shortcut does not replace it";
        }
    };
    return std::visit(Describe{}, error.value);
}

std::string shortcut_json_failure(const json::ReadError& error) { return json::describe(error); }

base::Result<std::optional<ShortcutTarget>, ShortcutError> read_shortcut(
    const std::filesystem::path& path) {
    // A special file is reported as no shortcut without ever being opened.
    if (is_special_file(path)) return std::optional<ShortcutTarget>();
    auto file = read_file_capped(path);
    if (!file) return base::fail(ShortcutError{ShortcutError::Io{std::move(file).error()}});
    // longer means the capped read reached its limit; the tests show 65536 bytes still fit and
    // 65537 do not.
    if (file->longer || !is_shortcut_text(file->bytes)) return std::optional<ShortcutTarget>();
    const std::string_view bytes = file->bytes;

    auto mark = json::read_document(bytes, read_shortcut_mark);
    if (!mark) return base::fail(damaged_shortcut(shortcut_json_failure(mark.error())));
    // A newer reader format wins over any other fault of the file.
    if (mark->oldest_reader_format > 1) {
        std::optional<std::string> version;
        if (mark->written_by) version = mark->written_by->version;
        return base::fail(ShortcutError{ShortcutError::Newer{std::move(version)}});
    }
    // Both numbers must be at least 1; format 1 with oldest 0 gives "no format 1 readable from
    // format 0 ever existed". Format 0 with oldest 5 never reaches this check, because the newer
    // check above wins first.
    if (mark->format == 0 || mark->oldest_reader_format == 0) {
        return base::fail(damaged_shortcut(fmt::format("no format {} readable from format {} ever existed",
                                                       mark->format, mark->oldest_reader_format)));
    }

    std::string known;
    std::string_view record_text = bytes;
    // Format 1 is read from the file as it is. From format 2 on, unknown members are dropped, and
    // failure positions then refer to the rebuilt text.
    if (mark->format >= 2) {
        auto text = known_members_text(bytes);
        if (!text) return base::fail(damaged_shortcut(shortcut_json_failure(text.error())));
        known = std::move(*text);
        record_text = known;
    }
    auto record = json::read_document(record_text, read_shortcut_record);
    if (!record) return base::fail(damaged_shortcut(shortcut_json_failure(record.error())));

    // The identity must parse as one; the tests show 32 uppercase digits coming back lowercase and
    // 31 or 33 digits refused.
    auto identity = parse_identity(record->identity);
    if (!identity) return base::fail(damaged_shortcut("the identity is not one"));
    return std::optional<ShortcutTarget>(
        ShortcutTarget{std::move(*identity), std::move(record->name)});
}

std::string shortcut_text(std::string_view identity, std::string_view name) {
    std::string out;
    // Pretty style gives the two-space indented layout that the tests compare byte for byte.
    json::Writer writer(out, json::Style::pretty, json::FloatLayout::bare_exponent);
    writer.begin_object();
    // Always format 1, readable from format 1, whatever format the replaced file had.
    writer.key("format").write_integer(std::uint32_t{1});
    writer.key("oldest_reader_format").write_integer(std::uint32_t{1});
    writer.key("kind").write_string("shortcut");
    writer.key("identity").write_string(identity);
    writer.key("name").write_string(name);
    writer.key("written_by");
    write_written_by(writer, WrittenBy::this_build());
    writer.end_object();
    return out;
}

base::Status<ShortcutError> write_shortcut(const std::filesystem::path& path,
                                           std::string_view identity, std::string_view name) {
    struct stat st {};
    // If stat fails, for example because nothing is there or a link dangles, no check runs and the
    // write goes ahead.
    if (!paths::holds_nul(path.native()) && ::stat(path.c_str(), &st) == 0) {
        if (is_special_file(path)) return base::fail(ShortcutError{ShortcutError::Occupied{}});
        auto existing = read_file_capped(path);
        // Anything present that cannot be read as a shortcut within the cap counts as Occupied: a
        // directory, an empty file, a long file, a project file.
        if (!existing || existing->longer || !is_shortcut_text(existing->bytes)) {
            return base::fail(ShortcutError{ShortcutError::Occupied{}});
        }
    }
    // The new text replaces the old file only as a whole.
    auto written = write_file_atomically(path, shortcut_text(identity, name));
    if (!written) return base::fail(ShortcutError{ShortcutError::Io{std::move(written).error()}});
    return {};
}

}  // namespace morvalet::document
