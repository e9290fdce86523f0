#pragma once
// Reading a single-file project into the store of a new project: a packed
// project file's objects go into the store, then the history at the head its
// header names is loaded from there.
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "document/imports/import_remark.hpp"
#include "document/packed/packed_reader.hpp"
#include "storage/store.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::document {

// Reads the file open on `fd` from where it stands (its first byte) into
// `store` and loads the history for this computer's `replica`: a packed
// project, or a web studio's project file, which is built as a new project
// with every edit stamped `now_ms` (the wall-clock time in milliseconds) and
// whose remarks on what did not come across go to `remarks` when given.
// The file is only read; whatever was stored before a failure stays in
// `store`, which the caller throws away.
base::Result<versioning::History, ProjectFileError> read_project_file(int fd, const store::Store& store,
                                                                      std::uint64_t replica,
                                                                      std::uint64_t now_ms,
                                                                      std::vector<ImportRemark>* remarks = nullptr);

// A failure to load the history a project file brought, as that file's
// failure: a newer history is `Newer`, a store that could not be read is
// `Unreadable`, anything else means the file was damaged.
ProjectFileError history_error_to_project_file_error(const versioning::HistoryError& error);

}  // namespace morvalet::document
