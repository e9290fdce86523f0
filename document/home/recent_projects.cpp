/*
 * Keeps the list of recently opened project folders in a JSON file and changes that list in
 * memory. Reading goes through three stages: the whole file, a format check, and then a strict
 * record read. A missing file gives an empty list with no notice. A newer file gives an empty list
 * with a notice and stays where it is. A damaged file is set aside and gives an empty list with a
 * notice. Writing builds the projects array by hand and passes it to the shared own-file writer.
 * note_recent_project relies on forget_recent_project to remove the folder before putting it at
 * the front.
 */
#include "document/home/recent_projects.hpp"

#include <algorithm>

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

// Prefix of every notice made through damaged(), followed by the specific reason.
constexpr std::string_view damaged_lead = "the list of recent projects is damaged: ";

// Shape of the whole file; projects is its only member that is read.
struct RecentProjectsFile {
    RecentList projects;
};

// Each entry needs all three members. folder is read as a string and becomes a path. The table is
// built once, on the first call.
json::Result<RecentEntry> read_entry(json::Reader& reader) {
    static const json::RecordFields<RecentEntry> fields{
        "struct RecentEntry",
        {
            json::required("folder", &RecentEntry::folder,
                           [](json::Reader& r) -> json::Result<std::filesystem::path> {
                               return std::filesystem::path(MORVALET_TRY(r.read_string()));
                           }),
            json::required("name", &RecentEntry::name,
                           [](json::Reader& r) { return r.read_string(); }),
            json::required("opened", &RecentEntry::opened,
                           [](json::Reader& r) { return r.read_u64(); }),
        }};
    return fields.read(reader);
}

json::Result<RecentProjectsFile> read_recent_projects_file(json::Reader& reader) {
    // projects falls back to its default when absent, so an object without it reads as an empty
    // list.
    static const json::RecordFields<RecentProjectsFile> fields{
        "struct RecentProjects",
        {json::with_default("projects", &RecentProjectsFile::projects,
                            [](json::Reader& r) { return json::read_list(r, read_entry); })}};
    return fields.read(reader);
}

// Moves the file aside through set_aside_file and returns an empty list together with the message
// that call gives back.
std::pair<RecentList, std::optional<std::string>> damaged(std::string_view reason,
                                                          const std::filesystem::path& path) {
    return {RecentList{}, set_aside_file(std::string(damaged_lead) + std::string(reason), path)};
}

}  // namespace

std::pair<RecentList, std::optional<std::string>> read_recent_projects(
    const std::filesystem::path& path) {
    auto bytes = read_whole_file(path);
    if (!bytes) {
        // No file is not a fault: the result is an empty list and no notice.
        if (bytes.error().kind == IoKind::NotFound) return {};
        return {RecentList{}, "the list of recent projects could not be read: " +
                                  describe_io_error(bytes.error())};
    }
    auto gate = check_file_format(*bytes, known_file_format);
    if (!gate) {
        // A newer file is not set aside, so a newer program can still read it later.
        if (std::holds_alternative<FileFormatError::Newer>(gate.error().value)) {
            return {RecentList{}, std::string(newer_recent_projects_notice)};
        }
        // A Damaged error carries its own reason; any other format error is described as a whole.
        const auto* bad = std::get_if<FileFormatError::Damaged>(&gate.error().value);
        return damaged(bad ? bad->reason : describe(gate.error()), path);
    }
    auto file = json::read_document(*bytes, read_recent_projects_file);
    if (!file) return damaged(json::describe(file.error()), path);
    // Extra entries are cut, not refused: a file with 15 entries reads as its first 12.
    if (file->projects.size() > recent_projects_limit) file->projects.resize(recent_projects_limit);
    return {std::move(file->projects), std::nullopt};
}

base::Status<IoError> write_recent_projects(const RecentList& list,
                                            const std::filesystem::path& path) {
    std::string projects;
    json::Writer writer(projects);
    writer.begin_array();
    for (const RecentEntry& entry : list) {
        // The folder is written byte for byte. One folder that is not valid UTF-8 stops the whole
        // write with InvalidInput before anything reaches the file.
        if (!base::is_valid_utf8(entry.folder.native())) {
            return base::fail(io_error(IoKind::InvalidInput, invalid_path_error));
        }
        writer.begin_object();
        writer.key("folder").write_string(entry.folder.native());
        // The name is only shown; a stray byte must not make the list unreadable.
        writer.key("name").write_string(base::lossy_utf8(entry.name));
        writer.key("opened").write_integer(entry.opened);
        writer.end_object();
    }
    writer.end_array();
    JsonObject fields;
    // The array is handed over as finished JSON text, not as values.
    fields.insert_json("projects", std::move(projects));
    return write_own_json_file(path, fields);
}

void note_recent_project(RecentList& list, const std::filesystem::path& folder, std::string name,
                         std::uint64_t opened) {
    // Removing first keeps each folder once: noting B in [A, B, C] gives [B, A, C].
    forget_recent_project(list, folder);
    list.insert(list.begin(), RecentEntry{folder, std::move(name), opened});
    // When the list already held 12 other folders, the oldest one, now the thirteenth, is dropped.
    if (list.size() > recent_projects_limit) list.resize(recent_projects_limit);
}

bool forget_recent_project(RecentList& list, const std::filesystem::path& folder) {
    const auto removed = std::erase_if(list, [&](const RecentEntry& entry) {
        // erase_if removes every match, so duplicates in a hand-edited file all go.
        return paths::same_path(entry.folder.native(), folder.native());
    });
    return removed != 0;
}

}  // namespace morvalet::document
