#include "document/project/verify_project.hpp"

#include <cerrno>
#include <optional>

#include "document/project/opened_project.hpp"
#include "document/project/project_file.hpp"
#include "document/random_id.hpp"
#include "storage/file_reader.hpp"
#include "storage/store.hpp"
#include "versioning/load_history.hpp"

namespace morvalet::document {
namespace {

// The reason the stored file does not read to its end, or none. Every byte
// is hashed once, for the whole file, where the reader holds it: the check's
// memory is one piece of a chunk, whatever the recordings. A file that fails
// is read again to name the damaged chunk.
std::optional<std::string> read_to_end(const store::Store& store, const units::ContentHash& file) {
    auto reader = store.open_file(file, store::ReadChecks::file_only);
    if (!reader) return store::describe(reader.error());
    for (;;) {
        auto read = reader->read_in_place();
        if (!read) {
            const store::IoFailure& failure = read.error();
            if (failure.kind == store::IoFailure::Kind::os && failure.code == EINTR) continue;
            return store::describe_io_failure(failure);
        }
        if (read->empty()) return std::nullopt;
    }
}

}  // namespace

base::Result<Verification, DocumentError> verify_project(const std::filesystem::path& folder,
                                                         const VerifyingFile& reading) {
    const ProjectFileInfo record = MORVALET_TRY(read_project_record(folder));
    auto store = store::Store::open(folder / "objects");
    if (!store) return base::fail(store_error_to_document_error(std::move(store.error())));

    // The replica only decides which line of work is this computer's; the
    // check reads every line's edits alike.
    const std::uint64_t replica = record.replica ? *record.replica : new_random_id();
    Verification verification;
    auto history = versioning::load_history(*store, record.head, replica, &verification.unreadable_edits);
    if (!history) return base::fail(history_error_to_document_error(std::move(history.error())));
    verification.edits_read = history->stored.journal.size();

    const auto files = versioning::content_files_of_history(*history);
    verification.objects = files.size();
    for (const units::ContentHash& file : files) {
        if (reading) reading(file);
        if (auto reason = read_to_end(*store, file)) verification.unreadable_objects.emplace_back(file, std::move(*reason));
    }
    return verification;
}

}  // namespace morvalet::document
