/*
 * Reads and writes, as JSON, the record of which program build wrote a file: four strings naming
 * the application, version, build and system. Reading goes through a field table that the shared
 * record reader applies, and the optional reader first checks for a null value. Writing emits the
 * four members in a fixed order through a `json::Writer`, and `write_json` wraps such a writer
 * around an output string.
 */
#include "versioning/written_by.hpp"

#include "platform/json/record.hpp"
#include "versioning/record_json.hpp"

#ifndef MORVALET_BUILD_ID
// Fallback so the file still compiles when the build does not define the identifier.
#define MORVALET_BUILD_ID "000000000000"
#endif

namespace morvalet::versioning {

WrittenBy WrittenBy::this_build() { return {"Morvalet", "0.5.1", MORVALET_BUILD_ID, "linux"}; }

json::Result<WrittenBy> read_written_by(json::Reader& reader) {
    // Every member is read with the same string reader, so no member is converted or checked
    // beyond being a JSON string.
    static const auto read_text = [](json::Reader& r) { return r.read_string(); };
    // A function-local static, so the table is built once, on the first call, and shared by every
    // later call.
    static const json::RecordFields<WrittenBy> fields{
        "struct WrittenBy",
        {
            json::required("application", &WrittenBy::application, read_text),
            json::required("version", &WrittenBy::version, read_text),
            json::required("build", &WrittenBy::build, read_text),
            json::required("system", &WrittenBy::system, read_text),
        }};
    return fields.read(reader);
}

json::Result<std::optional<WrittenBy>> read_optional_written_by(json::Reader& reader) {
    // Errors pass through unchanged; `true` means the value was null, which yields an empty
    // optional rather than an error.
    auto null = reader.skip_null();
    if (!null) return std::unexpected(std::move(null).error());
    if (*null) return std::nullopt;
    auto written_by = read_written_by(reader);
    if (!written_by) return std::unexpected(std::move(written_by).error());
    // A failure inside the record is returned as it stands, not wrapped.
    return std::optional(std::move(*written_by));
}

void write_json(const WrittenBy& written_by, std::string& out) {
    json::Writer writer(out);
    write_written_by(writer, written_by);
}

void write_written_by(json::Writer& writer, const WrittenBy& written_by) {
    writer.begin_object();
    writer.key("application").write_string(written_by.application);
    writer.key("version").write_string(written_by.version);
    writer.key("build").write_string(written_by.build);
    writer.key("system").write_string(written_by.system);
    writer.end_object();
}

}  // namespace morvalet::versioning
