#include "document/packed/read_project_file.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/packed/packed_store.hpp"
#include "document/imports/web_project_file.hpp"
#include "formats/archive/byte_source.hpp"
#include "versioning/load_history.hpp"

namespace morvalet::document {
namespace {

// The bytes already taken off the front of a stream, then the stream, so
// that a file told apart by its first bytes is read whole also from a pipe.
class PeekedSource final : public archive::ByteSource {
public:
    PeekedSource(std::span<const std::byte> peeked, archive::ByteSource& rest) : peeked_(peeked), rest_(rest) {}
    base::Result<std::size_t, archive::ArchiveError> read(std::span<std::byte> buffer) override {
        if (buffer.empty()) return 0;
        if (at_ < peeked_.size()) {
            const std::size_t n = std::min(buffer.size(), peeked_.size() - at_);
            std::memcpy(buffer.data(), peeked_.data() + at_, n);
            at_ += n;
            return n;
        }
        return rest_.read(buffer);
    }

private:
    std::span<const std::byte> peeked_;
    std::size_t at_ = 0;
    archive::ByteSource& rest_;
};

}  // namespace

ProjectFileError history_error_to_project_file_error(const versioning::HistoryError& error) {
    if (const auto* newer = std::get_if<versioning::HistoryError::NewerFormat>(&error.value)) {
        std::optional<std::string> version;
        if (newer->written_by) version = newer->written_by->version;
        return {ProjectFileError::Kind::Newer, {}, std::move(version)};
    }
    if (const auto* failed = std::get_if<versioning::HistoryError::Store>(&error.value)) {
        // The store is the new project's own: only its I/O failing is not the
        // file's fault. An object the file lacks or brought damaged is.
        if (std::holds_alternative<store::StoreError::Io>(failed->error.kind))
            return {ProjectFileError::Kind::Unreadable, versioning::describe(error), {}};
    }
    return {ProjectFileError::Kind::Damaged, versioning::describe(error), {}};
}

base::Result<versioning::History, ProjectFileError> read_project_file(int fd, const store::Store& store,
                                                                      std::uint64_t replica, std::uint64_t now_ms,
                                                                      std::vector<ImportRemark>* remarks) {
    archive::FileSource file(fd);
    std::byte first[4];
    auto got = archive::read_fully(file, first);
    // A first read that fails tells nothing of what the file is.
    if (!got) return base::fail(ProjectFileError{});
    const std::string_view first_bytes(reinterpret_cast<const char*>(first), *got);
    PeekedSource whole(std::span<const std::byte>(first, *got), file);
    if (first_bytes == std::string_view("\x28\xb5\x2f\xfd", 4)) {
        auto bundle = read_web_archive(whole);
        if (!bundle) return base::fail(std::move(bundle.error()));
        const auto now = static_cast<std::int64_t>(std::min<std::uint64_t>(now_ms, INT64_MAX));
        auto made = read_web_project_bundle(std::move(*bundle), store, replica, now);
        if (!made) return base::fail(ProjectFileError{ProjectFileError::Kind::Stated, std::move(made.error()), {}});
        if (remarks) *remarks = std::move(made->remarks);
        return std::move(made->history);
    }
    if (!starts_like_packed_file(first_bytes)) return base::fail(ProjectFileError{});
    const PackedContents contents = MORVALET_TRY(read_packed_file(whole, store_entries_in(store)));
    auto history = versioning::load_history(store, contents.head, replica);
    if (!history) return base::fail(history_error_to_project_file_error(history.error()));
    return std::move(*history);
}

}  // namespace morvalet::document
