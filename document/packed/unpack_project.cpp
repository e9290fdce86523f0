/*
 * Unpacks a project file into a new folder inside `destination`. A scratch project folder named by
 * a fresh identity is opened first. The file's objects are read into a store inside that folder,
 * together with the history for a new replica. A project is created over that history in the
 * scratch place. Only then is the folder moved into its final place and kept.
 */
#include "document/packed/unpack_project.hpp"

#include <fcntl.h>

#include <cerrno>
#include <memory>

#include "base/unique_fd.hpp"
#include "document/project/new_project_folder.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "document/packed/read_project_file.hpp"

namespace morvalet::document {

base::Result<UnpackedProject, std::string> unpack_project_file(const std::filesystem::path& packed_file,
                                                               const std::filesystem::path& destination,
                                                               std::uint64_t now_ms) {
    std::string identity = new_identity_text();
    ScratchProjectFolder folder(destination / identity);

    // O_CLOEXEC keeps the descriptor from passing into any process started while the file is being
    // read.
    base::UniqueFd file(::open(packed_file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return base::fail(describe_io_error(io_error_from_errno(errno)));

    auto store = store::Store::open(folder.scratch() / "objects");
    if (!store) return base::fail(store::describe(store.error()));

    const std::uint64_t replica = new_random_id();
    std::vector<ImportRemark> remarks;
    auto history = read_project_file(file.get(), *store, replica, now_ms, &remarks);
    if (!history) return base::fail(describe(history.error()));
    // The file is closed as soon as its contents sit in the store, before the project is created
    // over them.
    file.reset();

    auto opened = create_project(std::make_unique<VersionedHistory>(std::move(*history)), std::move(identity),
                                 replica, folder.scratch());
    if (!opened) return base::fail(describe(opened.error()));
    // `keep` comes only after a successful move, so every earlier return still leaves the scratch
    // folder to be removed, as the header promises.
    MORVALET_CHECK(folder.move_into_place(*opened));
    folder.keep();
    return UnpackedProject{std::move(*opened), folder.place(), std::move(remarks)};
}

}  // namespace morvalet::document
