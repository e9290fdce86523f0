/*
 * Reads and writes known-projects.json, a map from project identity to folder wrapped in a format
 * header. A read takes the whole file, checks its format, then runs the record reader. Any failure
 * gives an empty map, and only a newer file adds a notice; the file is never moved. A write builds
 * the "projects" object text with json::Writer, checking every key and folder for UTF-8 first,
 * then hands it to write_own_json_file. note_project_place canonicalizes a folder before storing
 * it.
 */
#include "document/home/known_projects.hpp"

#include <climits>
#include <cstdlib>

#include "base/utf8.hpp"
#include "document/project/file_format.hpp"
#include "document/home/home_list_text.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

struct KnownProjectsFile {
    ProjectPlaces projects;
};

// Reads members until next_key reports none. A value that is not a string fails the whole read
// through MORVALET_TRY. A repeated key keeps its last folder, because of insert_or_assign.
json::Status read_places(json::Reader& reader, KnownProjectsFile& file) {
    MORVALET_CHECK(reader.begin_object("a map"));
    for (;;) {
        auto key = MORVALET_TRY(reader.next_key());
        if (!key) return {};
        std::string identity(*key);
        auto folder = MORVALET_TRY(reader.read_string());
        file.projects.insert_or_assign(std::move(identity),
                                       std::filesystem::path(std::move(folder)));
    }
}

json::Result<KnownProjectsFile> read_known_projects_file(json::Reader& reader) {
    static const json::RecordFields<KnownProjectsFile> fields{
        "struct KnownProjects",
        {json::custom<KnownProjectsFile>("projects", json::Presence::defaulted, read_places)}};
    return fields.read(reader);
}

}  // namespace

std::pair<ProjectPlaces, std::optional<std::string>> read_project_places(
    const std::filesystem::path& path) {
    auto bytes = read_whole_file(path);
    // Any read failure, including a missing file, gives an empty map with no notice.
    if (!bytes) return {};
    auto gate = check_file_format(*bytes, known_file_format);
    if (!gate) {
        // Only a newer format earns a notice; every other header failure is silent.
        if (std::holds_alternative<FileFormatError::Newer>(gate.error().value)) {
            return {ProjectPlaces{}, std::string(newer_project_places_notice)};
        }
        return {};
    }
    auto file = json::read_document(*bytes, read_known_projects_file);
    if (!file) return {};
    return {std::move(file->projects), std::nullopt};
}

base::Status<IoError> write_project_places(const ProjectPlaces& places,
                                           const std::filesystem::path& path) {
    std::string projects;
    json::Writer writer(projects);
    writer.begin_object();
    // Any key or folder that is not UTF-8 fails the write before anything touches the disk, so the
    // old file stays as it was.
    for (const auto& [identity, folder] : places) {
        // A key that is not UTF-8 would make the whole list unreadable.
        if (!base::is_valid_utf8(identity))
            return base::fail(io_error(IoKind::InvalidInput, invalid_text_error));
        if (!base::is_valid_utf8(folder.native())) {
            return base::fail(io_error(IoKind::InvalidInput, invalid_path_error));
        }
        writer.key(identity).write_string(folder.native());
    }
    writer.end_object();
    JsonObject fields;
    fields.insert_json("projects", std::move(projects));
    // The caller adds only "projects"; the written file gains "format" and "oldest_reader_format"
    // ahead of it, as the tests show.
    return write_own_json_file(path, fields);
}

void note_project_place(ProjectPlaces& places, std::string_view identity,
                        const std::filesystem::path& folder) {
    std::filesystem::path settled = folder;
    // realpath takes a C string, which would end at the first NUL. A path holding one is therefore
    // stored unresolved.
    if (!paths::holds_nul(folder.native())) {
        // With a null buffer, realpath allocates the result, which std::free releases. When
        // resolving fails, for example because the folder is missing, the path is kept as given.
        if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
            settled = resolved;
            std::free(resolved);
        }
    }
    places.insert_or_assign(std::string(identity), std::move(settled));
}

}  // namespace morvalet::document
