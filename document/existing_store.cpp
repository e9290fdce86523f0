/*
 * Checks that the store root is present and is a folder before `Store::open` runs. A missing or
 * non-folder root fails with ENOENT or ENOTDIR, and any other status error keeps its own code.
 */
#include "document/existing_store.hpp"

#include <cerrno>

namespace morvalet::document {

store::Result<store::Store> open_existing_store(const std::filesystem::path& root) {
    std::error_code ec;
    const auto status = std::filesystem::status(root, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return base::fail(store::io_error(root, ec.value()));
    if (!std::filesystem::exists(status)) return base::fail(store::io_error(root, ENOENT));
    if (!std::filesystem::is_directory(status)) return base::fail(store::io_error(root, ENOTDIR));
    return store::Store::open(root);
}

}  // namespace morvalet::document
