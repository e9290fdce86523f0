/*
 * Packs a project history out of its store into one file, and reads a just-written packed file
 * back to prove it. Packing takes its list of stored files from the history at the head, through a
 * closure over the store. The contents writer returns that list so the read-back can match each
 * archive entry to it by position. The read-back reads every entry to its end, checks the head and
 * the entry count, then loads the history from the same store.
 */
#include "document/packed/pack_project.hpp"

#include <vector>

#include "document/project/opened_project.hpp"
#include "document/packed/packed_store.hpp"
#include "document/packed/read_project_file.hpp"
#include "document/project/project_file.hpp"
#include "versioning/load_history.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::document {

namespace {

// The closure holds `store` by reference and must not be called after the store is gone.
ListStoredFiles files_of_history(const store::Store& store, const units::ContentHash& head) {
    return [&store, head]() -> base::Result<std::vector<units::ContentHash>, std::string> {
        auto files = versioning::files_of_stored_history(store, head);
        if (!files) return base::fail(versioning::describe(files.error()));
        return std::vector<units::ContentHash>(files->begin(), files->end());
    };
}

}  // namespace

base::Status<std::string> write_packed_project(const store::Store& store, const units::ContentHash& head,
                                               const std::filesystem::path& target) {
    return write_packed_file_from(store, head, files_of_history(store, head), target);
}

base::Result<std::vector<units::ContentHash>, std::string> write_packed_project_contents(
    const store::Store& store, const units::ContentHash& head, BufferedFileWriter& out, store::ReadChecks checks) {
    // The list is worked out once, so the same vector both feeds the writer, through a closure
    // that returns copies of it, and goes back to the caller.
    auto files = files_of_history(store, head)();
    if (!files) return base::fail("the history could not be read: " + files.error());
    const ListStoredFiles listed = [&files]() -> base::Result<std::vector<units::ContentHash>, std::string> {
        return *files;
    };
    MORVALET_CHECK(write_packed_contents(out, head, listed, stored_files_of(store, checks)));
    return std::move(*files);
}

base::Result<versioning::History, ProjectFileError> read_back_packed_project(
    int fd, const store::Store& store, const units::ContentHash& head, std::span<const units::ContentHash> packed,
    std::uint64_t replica) {
    std::size_t at = 0;
    // One 64 KiB buffer serves every entry; content is read only to drain it, never hashed.
    std::vector<std::byte> buffer(1 << 16);
    const StoreEntry entry_in_place = [&](archive::ByteSource& content) -> base::Result<units::ContentHash, std::string> {
        for (;;) {
            auto got = content.read(buffer);
            if (!got) return base::fail(got.error().text);
            if (*got == 0) break;
        }
        // Entries are answered by position: the entry at index `at` gets packed[at], and an entry
        // beyond the end of `packed` fails.
        if (at == packed.size()) return base::fail("it holds more files than were packed");
        return packed[at++];
    };
    const auto damaged = [](std::string reason) {
        return ProjectFileError{ProjectFileError::Kind::Damaged, std::move(reason), {}};
    };
    archive::FileSource file(fd);
    auto contents = read_packed_file(file, entry_in_place);
    if (!contents) return base::fail(std::move(contents).error());
    if (contents->head != head) return base::fail(damaged("it names another history"));
    // Once the whole file is read, `at` must equal the packed count, so a file with fewer entries
    // than were packed is refused here.
    if (at != packed.size()) return base::fail(damaged("files are missing from it"));
    // The history is loaded from the store it was packed from, not from the file's contents.
    auto history = versioning::load_history(store, head, replica);
    if (!history) return base::fail(history_error_to_project_file_error(history.error()));
    return std::move(*history);
}

base::Status<std::string> pack_open_project(const versioning::History& history,
                                            const std::filesystem::path& store_folder,
                                            const std::filesystem::path& target) {
    auto store = store::Store::open(store_folder);
    if (!store) return base::fail(store::describe(store.error()));
    auto head = versioning::write_whole_history(history, *store, project_reference_name);
    if (!head) return base::fail(versioning::describe(head.error()));
    return write_packed_project(*store, *head, target);
}

base::Status<std::string> pack_project_folder(const std::filesystem::path& folder,
                                              const std::filesystem::path& target) {
    auto record = read_project_record(folder);
    if (!record) return base::fail(describe(record.error()));
    auto store = store::Store::open(folder / "objects");
    if (!store) return base::fail(store::describe(store.error()));
    return write_packed_project(*store, record->head, target);
}

}  // namespace morvalet::document
