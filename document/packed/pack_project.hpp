#pragma once
// Packing a project into one file: the open project from a copy of its
// history, or a project folder that is not open. Both write the packed file
// of the history's head out of the project's store.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "document/packed/packed_reader.hpp"
#include "document/packed/packed_writer.hpp"
#include "storage/store.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"

namespace morvalet::document {

// Writes the packed file of the history stored at `head`, holding every
// stored file that history needs, to `target` by way of a partial file
// beside it. Fails with one line of text and then leaves no file behind.
base::Status<std::string> write_packed_project(const store::Store& store, const units::ContentHash& head,
                                               const std::filesystem::path& target);

// The packing core of write_packed_project, into a file the caller opened.
// Gives the stored files packed, in the order of their entries; each was
// checked against its hash on its way in, or, for a scratch store this run
// filled, when it was stored (`checks`).
base::Result<std::vector<units::ContentHash>, std::string> write_packed_project_contents(
    const store::Store& store, const units::ContentHash& head, BufferedFileWriter& out,
    store::ReadChecks checks = store::ReadChecks::file_only);

// Reads a packed file just written by write_packed_project_contents back
// whole, as opening it would, and opens its history from `store`, the store
// it was packed from. Packing checked every stored file against its hash on
// its way in, and the frame's checksum ties what is read here to what was
// packed, so each entry is read to its end and answered with the hash packed
// at its place, not hashed again: an entry out of its place, one too many or
// too few, a wrong length or a changed byte still fails.
base::Result<versioning::History, ProjectFileError> read_back_packed_project(
    int fd, const store::Store& store, const units::ContentHash& head, std::span<const units::ContentHash> packed,
    std::uint64_t replica);

// Writes the whole history into the project's store at `store_folder` (its
// folder "objects") under the reference "project", then packs its head.
base::Status<std::string> pack_open_project(const versioning::History& history,
                                            const std::filesystem::path& store_folder,
                                            const std::filesystem::path& target);

// Packs the head the folder's project file names; the folder is only read.
base::Status<std::string> pack_project_folder(const std::filesystem::path& folder,
                                              const std::filesystem::path& target);

}  // namespace morvalet::document
