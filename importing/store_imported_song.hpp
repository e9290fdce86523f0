#pragma once
// A new project made from an imported song and the sounds chosen for its
// parts, built with ordinary edits of a fresh history in a scratch folder,
// its recordings copied into its store, then moved to its final folder.
// What cannot be made is left out and named in a remark.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "importing/song/imported_song.hpp"
#include "document/project/opened_project.hpp"
#include "importing/song/sound_choice.hpp"
#include "model/object_id.hpp"

namespace morvalet::document {

class ScratchProjectFolder;

struct ImportedProject {
    OpenedProject opened;
    std::filesystem::path folder;
    std::vector<ImportRemark>
        remarks;  // track, clip, curve and fader left out, recordings not stored
    // Per part in order: its new track, or none when it was left out.
    std::vector<std::optional<model::ObjectId>> track_ids;
};

// Builds the project in `folder`'s scratch place and moves it to its place;
// every edit is stamped `now_ms`. A part past the end of `choices` gets no
// sound. The failure is the one-line text of what could not be created,
// written or moved; the caller's scratch folder then removes what was made.
base::Result<ImportedProject, std::string> store_imported_song(
    std::string identity, ScratchProjectFolder& folder, std::uint64_t now_ms,
    const ImportedFile& file, const std::vector<SoundChoice>& choices);

// The same under a new identity in `projects`, leaving nothing behind on
// failure.
base::Result<ImportedProject, std::string> import_into_new_project(
    const ImportedFile& file, const std::vector<SoundChoice>& choices,
    const std::filesystem::path& projects, std::uint64_t now_ms);

// The project's name for the imported file: its name without the last
// extension, trimmed; "Imported song" when there is no such name in UTF-8.
// None when only blanks are left.
std::optional<std::string> imported_project_name(const std::filesystem::path& path);

}  // namespace morvalet::document
