/*
 * Reads a stored crash report back from its JSON text, either from a file or from text already in
 * memory. read_report_file caps how many bytes it takes and passes the text to parse_report.
 * parse_report checks the UTF-8, reads the whole document through read_report and keeps only
 * format 1. Every record except the crashed one is read through a RecordFields table, in object
 * form or as an array that must hold every field. The crashed member is read by hand so that its
 * process tag may come after the members it decides.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/utf8.hpp"
#include "diagnostics/crash_json.hpp"
#include "platform/json/record.hpp"

namespace morvalet::crash {
using namespace diagnostics;
namespace json = platform::json;
using json::Presence;

namespace {

// Free-function forms of the reader's own reads, so the field tables and read_list can take them
// as value readers.
json::Result<std::string> read_text(json::Reader& reader) { return reader.read_string(); }
json::Result<std::uint64_t> read_u64(json::Reader& reader) { return reader.read_u64(); }
json::Result<std::uint32_t> read_u32(json::Reader& reader) { return reader.read_u32(); }

// A record in its array form must hold exactly its fields, even where the
// last ones could be left out of the object form.
template <class Record>
json::Result<Record> read_whole_record(json::Reader& reader, const json::RecordFields<Record>& fields,
                                       std::size_t count) {
    // Only the array form is counted; an object goes straight to fields.read, where members may be
    // left out. A copy of the reader walks the array, so reader itself still stands before it when
    // fields.read takes it. Example: a report given as an array of ten values fails here with an
    // invalid length, though the object form may leave out location and give the same ten.
    if (reader.peek() == json::Kind::array) {
        json::Reader probe = reader;
        MORVALET_CHECK(probe.begin_array(fields.expected()));
        std::size_t elements = 0;
        while (MORVALET_TRY(probe.next_element())) {
            MORVALET_CHECK(probe.skip_value());
            ++elements;
        }
        if (elements != count)
            return reader.fail(json::invalid_length_text(elements, json::length_text(fields.expected(), count)));
    }
    return fields.read(reader);
}

json::Result<PluginDescription> read_plugin(json::Reader& reader) {
    static const json::RecordFields<PluginDescription> fields{"struct PluginDescription", {
        json::required("name", &PluginDescription::name, read_text),
        json::required("vendor", &PluginDescription::vendor, read_text),
        json::required("version", &PluginDescription::version, read_text),
        json::required("standard", &PluginDescription::standard, read_text),
        json::required("identifier", &PluginDescription::identifier, read_text),
    }};
    return read_whole_record(reader, fields, 5);
}

json::Result<BuildIdentity> read_build(json::Reader& reader) {
    static const json::RecordFields<BuildIdentity> fields{"struct BuildIdentity", {
        json::required("version", &BuildIdentity::version, read_text),
        json::required("commit", &BuildIdentity::commit, read_text),
        json::required("target", &BuildIdentity::target, read_text),
        json::required("package", &BuildIdentity::package, read_text),
        json::required("profile", &BuildIdentity::profile, read_text),
    }};
    return read_whole_record(reader, fields, 5);
}

json::Result<System> read_system(json::Reader& reader) {
    static const json::RecordFields<System> fields{"struct System", {
        json::required("os", &System::os, read_text),
        json::nullable("os_version", &System::os_version, read_text),
        json::required("architecture", &System::architecture, read_text),
        json::nullable("graphics", &System::graphics, read_text),
    }};
    return read_whole_record(reader, fields, 4);
}

json::Result<Frame> read_frame(json::Reader& reader) {
    static const json::RecordFields<Frame> fields{"struct Frame", {
        json::required("module", &Frame::module, read_text),
        json::nullable("identity", &Frame::identity, read_text),
        json::required("offset", &Frame::offset, read_u64),
    }};
    return read_whole_record(reader, fields, 3);
}

// "process" may come after the members that depend on it, and those are
// skipped unread for the kinds that have none; so their values are noted as
// spans of `document` first and read once the kind is known.
json::Result<Crashed> read_crashed(json::Reader& reader, std::string_view document) {
    MORVALET_CHECK(reader.begin_object("struct Crashed"));
    // kind holds the index of the process tag within crashed_kind_names and is set once; a second
    // process key fails.
    std::optional<std::size_t> kind;
    std::vector<std::string_view> plugin_values;
    std::vector<std::string_view> ended_values;
    while (const auto key = MORVALET_TRY(reader.next_key())) {
        if (*key == "process") {
            if (kind) return reader.fail(json::duplicate_field_text("process"));
            const std::string name = MORVALET_TRY(reader.read_string());
            const auto found = std::find(crashed_kind_names.begin(), crashed_kind_names.end(), name);
            if (found == crashed_kind_names.end())
                return reader.fail(json::unknown_variant_text(name, crashed_kind_names));
            kind = static_cast<std::size_t>(found - crashed_kind_names.begin());
            continue;
        }
        // Only plugin and ended are kept, as the raw text between the reader's offsets before and
        // after the skip; every other key is skipped and forgotten. This relies on reader.offset()
        // counting from the start of document, the same text the reader walks.
        auto* spans = *key == "plugin" ? &plugin_values : *key == "ended" ? &ended_values : nullptr;
        const std::size_t start = reader.offset();
        MORVALET_CHECK(reader.skip_value());
        if (spans) spans->push_back(document.substr(start, reader.offset() - start));
    }
    if (!kind) return reader.fail(json::missing_field_text("process"));
    // The cast holds because crashed_kind_names lists the tags in the order of Crashed::Kind.
    const auto crashed_kind = static_cast<Crashed::Kind>(*kind);
    // For application and unknown reports, any plugin or ended values are dropped, even repeated
    // ones.
    if (crashed_kind != Crashed::Kind::PluginHost) return Crashed{crashed_kind, {}, {}};
    if (plugin_values.size() != 1 || ended_values.size() != 1)
        return reader.fail("a plugin host report has one plugin and one end");
    // Each span is read as a document of its own, so a plugin given as an array is held to five
    // elements here too.
    auto plugin = json::read_document(plugin_values.front(), read_plugin);
    if (!plugin) return std::unexpected(std::move(plugin).error());
    auto ended = json::read_document(ended_values.front(), read_text);
    if (!ended) return std::unexpected(std::move(ended).error());
    return Crashed::plugin_host(std::move(*plugin), std::move(*ended));
}

json::Result<CrashReport> read_report(json::Reader& reader, std::string_view document) {
    // This table is not static, unlike the others, because the crashed reader captures this call's
    // document.
    const json::RecordFields<CrashReport> fields{"struct CrashReport", {
        json::required("format", &CrashReport::format, read_u32),
        json::required("occurred", &CrashReport::occurred, read_text),
        json::custom<CrashReport>("crashed", Presence::required,
                                  [document](json::Reader& r, CrashReport& report) -> json::Status {
                                      report.crashed = MORVALET_TRY(read_crashed(r, document));
                                      return {};
                                  }),
        json::required("build", &CrashReport::build, read_build),
        json::required("system", &CrashReport::system, read_system),
        json::required("seconds_running", &CrashReport::seconds_running, read_u64),
        json::required("message", &CrashReport::message, read_text),
        json::nullable("location", &CrashReport::location, read_text),
        json::nullable("thread", &CrashReport::thread, read_text),
        json::required("stack", &CrashReport::stack,
                       [](json::Reader& r) { return json::read_list(r, read_frame); }),
        json::required("output", &CrashReport::output,
                       [](json::Reader& r) { return json::read_list(r, read_text); }),
    }};
    // Eleven fields, so an array-form report needs exactly eleven elements.
    return read_whole_record(reader, fields, 11);
}

}  // namespace

std::optional<CrashReport> parse_report(std::string_view text) {
    // Invalid UTF-8 anywhere, even inside a string, gives nothing before any JSON is read.
    if (!base::is_valid_utf8(text)) return std::nullopt;
    auto report = json::read_document(text, [text](json::Reader& r) { return read_report(r, text); });
    // A well-formed report of any other format number, such as 0 or 2, is refused here too.
    if (!report || report->format != 1) return std::nullopt;
    return std::move(*report);
}

std::optional<ReadReport> read_report_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // No report this system writes is larger; a bigger file is not read whole.
    std::string text;
    // One byte beyond the limit tells a file at the limit from a longer one. A file of exactly
    // 1,048,576 bytes reads whole and goes on, while any longer file fills all 1,048,577 bytes and
    // is refused below.
    text.resize(max_report_bytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end sets only eof and fail, as every file shorter than the buffer does; bad
    // marks a read error.
    if (in.bad()) return std::nullopt;
    // gcount is the number of bytes actually read, so the text is trimmed to the file's own bytes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > max_report_bytes) return std::nullopt;
    auto report = parse_report(text);
    if (!report) return std::nullopt;
    return ReadReport{std::move(*report), std::move(text)};
}

}  // namespace morvalet::crash
