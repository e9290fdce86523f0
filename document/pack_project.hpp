#pragma once
// Packing a project into one file: the open project from a copy of its
// history, or a project folder that is not open. Both write the packed file
// of the history's head out of the project's store.
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "document/packed_writer.hpp"
#include "storage/store.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"

namespace morvalet::document {

// Writes the packed file of the history stored at `head`, holding every
// stored file that history needs, to `target` by way of its ".partial"
// sibling. Fails with one line of text and then leaves no file behind.
base::Status<std::string> write_packed_project(const store::Store& store, const units::ContentHash& head,
                                               const std::filesystem::path& target);

// The packing core of write_packed_project, into a file the caller opened.
base::Status<std::string> write_packed_project_contents(const store::Store& store, const units::ContentHash& head,
                                                        BufferedFileWriter& out);

// Writes the whole history into the project's store at `store_folder` (its
// folder "objects") under the reference "project", then packs its head.
base::Status<std::string> pack_open_project(const versioning::History& history,
                                            const std::filesystem::path& store_folder,
                                            const std::filesystem::path& target);

// Packs the head the folder's project file names; the folder is only read.
base::Status<std::string> pack_project_folder(const std::filesystem::path& folder,
                                              const std::filesystem::path& target);

}  // namespace morvalet::document
