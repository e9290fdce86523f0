#pragma once
// Turning a packed project file into a new project folder. The folder is
// built as "<identity>.partial" beside its final place and moved there only
// when it holds the whole project.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "document/imports/import_remark.hpp"
#include "document/project/opened_project.hpp"

namespace morvalet::document {

struct UnpackedProject {
    OpenedProject opened;  // locked at `folder`
    std::filesystem::path folder;
    // What a web studio's file lost on the way in, in the order raised;
    // always empty for a packed project.
    std::vector<ImportRemark> remarks;
};

// Unpacks `packed_file` into a new folder, named by a new identity, inside
// `destination`; `now_ms` is the wall-clock time in milliseconds. Fails with
// one line of text and then leaves nothing in `destination`.
base::Result<UnpackedProject, std::string> unpack_project_file(const std::filesystem::path& packed_file,
                                                               const std::filesystem::path& destination,
                                                               std::uint64_t now_ms);

}  // namespace morvalet::document
