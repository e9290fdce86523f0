/*
 * Opens, reads, creates and moves project folders by joining the project file, the object store
 * under "objects" and the history loader the caller passes. Opening reads the record, takes the
 * lock, checks the folder against the places list to spot a copy, and then loads the history. The
 * lock enters the result only after every step succeeds, so an earlier failure drops it. Reading
 * loads the same way but takes no lock and consults no places list. Creating and saving share one
 * write, history first and project file second, and moving renames a folder, syncs its parents and
 * sets up the lock at the new place.
 */
#include "document/project/opened_project.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/panic.hpp"
#include "document/home/known_projects.hpp"
#include "document/project/project_file.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {

namespace fs = std::filesystem;

namespace {

// realpath resolves symlinks and relative parts and allocates its result when given null, so the
// result is freed here. When resolution fails, for example because the folder no longer exists,
// the path comes back unchanged and later comparisons use the text as given.
fs::path canonical_or_same(const fs::path& folder) {
    if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
        fs::path path(resolved);
        std::free(resolved);
        return path;
    }
    return folder;
}

// The store lives in the "objects" subfolder, and store failures go through the same error mapping
// used for history failures.
base::Result<store::Store, DocumentError> open_store(const fs::path& folder) {
    auto opened = store::Store::open(folder / "objects");
    if (!opened) return base::fail(store_error_to_document_error(std::move(opened.error())));
    return std::move(*opened);
}

// The loader gets the current time in milliseconds, taken at the moment of loading, along with the
// replica to load as.
base::Result<std::unique_ptr<ProjectHistory>, DocumentError> load(const HistoryLoader& load_history,
                                                                  const store::Store& store,
                                                                  const units::ContentHash& head,
                                                                  std::uint64_t replica) {
    auto history = load_history(store, head, replica, now_milliseconds());
    if (!history) return base::fail(history_error_to_document_error(std::move(history.error())));
    return std::move(*history);
}

// Whether `folder` is a copy of a project still at its recorded place, and
// so needs an identity of its own. Records the folder's place either way.
struct PlaceCheck {
    bool copy = false;
};

// There are three outcomes. With no entry, this folder is recorded. If the entry resolves to this
// same folder, it is rewritten in canonical form. If it resolves elsewhere, the other folder's
// project file decides. Example: identity X is recorded at /p/a and opened from /p/b; while /p/a
// still holds X this is a copy, but once /p/a is deleted, /p/b becomes X's place.
PlaceCheck check_place(ProjectPlaces& places, const std::string& identity, const fs::path& canonical) {
    const auto recorded = places.find(identity);
    if (recorded == places.end()) {
        places[identity] = canonical;
        return {};
    }
    // Entries can be stored as given rather than canonical (a copy's place is noted from `folder`
    // as passed), so the recorded path is resolved again before comparing.
    const fs::path other = canonical_or_same(recorded->second);
    if (other == canonical) {
        recorded->second = canonical;
        return {};
    }
    const auto there = read_project_record(other);
    if (there && there->identity == identity) return {true};
    // The recorded folder is gone or holds another project: this folder has
    // taken the project's place.
    recorded->second = canonical;
    return {};
}

}  // namespace

DocumentError store_error_to_document_error(store::StoreError error) {
    return history_error_to_document_error(versioning::HistoryError{versioning::HistoryError::Store{std::move(error)}});
}

base::Result<OpenedProject, DocumentError> open_project(const fs::path& folder, std::uint64_t replica,
                                                        const fs::path& places_file,
                                                        const HistoryLoader& load_history) {
    // The record is read before the lock is taken, so a folder without a valid project file fails
    // without ever being locked.
    ProjectFileInfo record = MORVALET_TRY(read_project_record(folder));
    ProjectLock lock = MORVALET_TRY(acquire_project_lock(folder));

    // Only the list itself is used from what the read returns.
    auto places = read_project_places(places_file).first;
    const fs::path canonical = canonical_or_same(folder);
    OpenedProject opened;
    opened.identity = record.identity;
    opened.replica = record.replica;
    opened.head = record.head;
    // A copy gets a fresh identity and replica. They are written into its project file with no
    // name, so the file keeps its current name, and the copy is recorded at its own place.
    if (check_place(places, record.identity, canonical).copy) {
        opened.identity = new_identity_text();
        opened.replica = new_random_id();
        // On failure the lock is released as it goes out of scope.
        MORVALET_CHECK(write_project_file(folder, record.head, opened.identity, opened.replica, std::nullopt));
        note_project_place(places, opened.identity, folder);
        opened.copied = true;
    }
    (void)write_project_places(places, places_file);  // a list we cannot write only forgets places

    const store::Store store = MORVALET_TRY(open_store(folder));
    // The history loads with the file's replica, or a copy's new one, and falls back to the
    // caller's replica when the file names none.
    opened.history = MORVALET_TRY(load(load_history, store, record.head, opened.replica.value_or(replica)));
    opened.lock.emplace(std::move(lock));
    return opened;
}

base::Result<OpenedProject, DocumentError> read_project(const fs::path& folder, std::uint64_t replica,
                                                        const HistoryLoader& load_history) {
    // `replica` keeps what the file recorded, possibly none, even though the caller's replica was
    // used for loading in that case.
    ProjectFileInfo record = MORVALET_TRY(read_project_record(folder));
    const store::Store store = MORVALET_TRY(open_store(folder));
    OpenedProject opened;
    opened.history = MORVALET_TRY(load(load_history, store, record.head, record.replica.value_or(replica)));
    opened.replica = record.replica;
    opened.identity = std::move(record.identity);
    opened.head = record.head;
    return opened;
}

base::Result<OpenedProject, DocumentError> create_project(std::unique_ptr<ProjectHistory> history,
                                                          std::string identity,
                                                          std::optional<std::uint64_t> replica,
                                                          const fs::path& folder) {
    // The lock is taken first so nothing is written into the folder before it is held.
    ProjectLock lock = MORVALET_TRY(acquire_project_lock(folder));
    const store::Store store = MORVALET_TRY(open_store(folder));
    // The name is read before the history is moved into the result, and it names the project file.
    const std::string name = history->project_name();
    SavedStatePtr saved;
    const auto prepared = history->prepare_save(saved.get());
    const auto head =
        MORVALET_TRY(write_history_and_project_file(*prepared, identity, replica, name, store, folder, saved));
    OpenedProject opened;
    opened.history = std::move(history);
    opened.replica = replica;
    opened.identity = std::move(identity);
    opened.lock.emplace(std::move(lock));
    opened.head = head;
    return opened;
}

base::Result<units::ContentHash, DocumentError> write_history_and_project_file(
    PreparedSave& prepared, std::string_view identity, std::optional<std::uint64_t> replica,
    std::string_view project_name, const store::Store& store, const fs::path& folder, SavedStatePtr& saved) {
    // The reference name is a fixed constant, so a refusal is a programming error and not a
    // reportable failure.
    const auto reference = store::ReferenceName::create(project_reference_name);
    if (!reference) base::panic("the project reference name is refused");
    // The history is written and the reference set before the project file, so the project file
    // never names a head the store does not yet hold.
    auto head = prepared.write(store, *reference, saved);
    if (!head) return base::fail(history_error_to_document_error(std::move(head.error())));
    MORVALET_CHECK(write_project_file(folder, *head, identity, replica, project_name));
    return *head;
}

base::Status<DocumentError> move_project_folder(OpenedProject& opened, const fs::path& from, const fs::path& to) {
    // The lock stays held across the rename: its hold on the folder itself
    // moves with the folder, so no other studio can slip in between.
    if (paths::holds_nul(from.native()) || paths::holds_nul(to.native()))
        return base::fail(io_failure(nul_in_path_error()));
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // errno is captured at once, before the lock is released, because releasing it may make
        // calls that overwrite it.
        const int code = errno;
        // Callers count on a failed move holding nothing.
        opened.lock.reset();
        return base::fail(io_failure(io_error_from_errno(code)));
    }
    // Both folders changed; the move lasts once both are synced (once, when
    // the move stays in one folder).
    const auto parent_of = [](const fs::path& folder) {
        return folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
    };
    // Example: moving a/b to a/c syncs a once, while moving b (no parent) to /x/c syncs "." and
    // /x.
    std::vector<fs::path> parents{parent_of(from)};
    if (parent_of(to) != parents.front()) parents.push_back(parent_of(to));
    for (const fs::path& parent : parents)
        if (auto synced = files::sync_folder(parent); !synced)
            return base::fail(io_failure(io_error_from_file_error(synced.error())));
    // A held lock is moved to the new place. A refusal is reported as AlreadyOpen, naming where
    // the other holder is, and any other failure is an I/O error. Either way the lock is dropped.
    if (opened.lock) {
        auto moved = move_project_lock(*opened.lock, to);
        if (moved) return {};
        opened.lock.reset();
        if (auto* refused = std::get_if<LockRefused>(&moved.error().value))
            return base::fail(DocumentError{DocumentError::AlreadyOpen{refused->elsewhere}});
        return base::fail(io_failure(std::get<IoError>(std::move(moved).error().value)));
    }
    // When no lock is held, for example because the project was only read, a fresh lock is taken
    // at the new place.
    opened.lock.emplace(MORVALET_TRY(acquire_project_lock(to)));
    return {};
}

}  // namespace morvalet::document
