#pragma once
// The packed project file over a content store: packing stored files out of
// one, and reading a packed file's objects into one.
#include <filesystem>
#include <span>
#include <string>

#include "base/result.hpp"
#include "document/packed/packed_reader.hpp"
#include "document/packed/packed_writer.hpp"
#include "storage/store.hpp"

namespace morvalet::document {

// Each entry becomes a new stored file, cut and written as any file is.
StoreEntry store_entries_in(const store::Store& store);

// Stored files opened through the store's checking reader, which hashes what
// `checks` says; a failure is the store error's text. Packing needs every
// byte checked once, against the whole file's hash.
OpenStoredFile stored_files_of(const store::Store& store,
                               store::ReadChecks checks = store::ReadChecks::file_only);

// Reads the packed file open on `fd`, from its first byte, into `store` and
// gives what its header says, the head among it. The history at the head is
// then loaded from the store.
base::Result<PackedContents, ProjectFileError> read_packed_file_into(int fd,
                                                                     const store::Store& store);

// Writes the packed file of the history at `head`, whose stored files
// `list_files` names, out of `store`.
base::Status<std::string> write_packed_file_from(const store::Store& store,
                                                 const units::ContentHash& head,
                                                 const ListStoredFiles& list_files,
                                                 const std::filesystem::path& target);

}  // namespace morvalet::document
