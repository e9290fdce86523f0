#pragma once
// The project file: the small JSON file in a project folder that names the
// project's identity, where its history starts in the store, the replica it
// was saved under and the program that wrote it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "document/errors.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

struct ProjectFileInfo {
    units::ContentHash head;
    std::optional<std::uint64_t> replica;  // present only when not 0
    std::string identity;                  // lower case
};

struct CappedFile {
    std::string bytes;    // at most 65,537 bytes
    bool longer = false;  // the file holds more than 65,536 bytes
};

inline constexpr std::size_t project_file_cap = 65536;

base::Result<CappedFile, IoError> read_file_capped(const std::filesystem::path& path);

// Whether a text is a project shortcut: one JSON object whose `kind` is
// "shortcut".
bool is_shortcut_text(std::string_view bytes);

// Whether the file starts like a JSON object and is not a shortcut.
bool is_project_file(const std::filesystem::path& path);

// The folder's one project file.
base::Result<std::filesystem::path, DocumentError> find_project_file(const std::filesystem::path& folder);

bool folder_holds_project(const std::filesystem::path& folder);

// The project folder a location stands for: a folder itself, or the folder
// of a project file.
std::optional<std::filesystem::path> classify_location(const std::filesystem::path& path);

// Finds, reads and checks the folder's project file.
base::Result<ProjectFileInfo, DocumentError> read_project_record(const std::filesystem::path& folder);

// Writes the project file, first renaming it after `name` when a name is
// given and the file is not yet called so.
base::Status<DocumentError> write_project_file(const std::filesystem::path& folder, const units::ContentHash& head,
                                               std::string_view identity, std::optional<std::uint64_t> replica,
                                               std::optional<std::string_view> name);

}  // namespace morvalet::document
