/*
 * Connects the packed project file to a content store by adapting byte sources in both directions.
 * One adapter lets the store read an archive entry; the other lets the archive writer read a
 * stored file. Reading wraps `fd` and stores each entry through `store_entries_in`; writing opens
 * each listed file through `stored_files_of` and hands both to the generic packed writer. The
 * functions returned here hold a reference to `store`, which must outlive them.
 */
#include "document/packed/packed_store.hpp"

#include <memory>

#include "storage/file_reader.hpp"

namespace morvalet::document {
namespace {

// An archive entry as the store reads a source.
class EntryAsStoreSource final : public store::ByteSource {
public:
    explicit EntryAsStoreSource(archive::ByteSource& entry) : entry_(entry) {}
    // Any archive read failure becomes an `other` failure carrying the archive error's text, so
    // the store reports the archive's own reason.
    base::Result<std::size_t, store::IoFailure> read(std::span<std::uint8_t> buffer) override {
        auto got = entry_.read(std::as_writable_bytes(buffer));
        if (!got)
            return base::fail(store::io_failure(store::IoFailure::Kind::other, got.error().text));
        return *got;
    }

private:
    archive::ByteSource& entry_;
};

// A stored file's checking reader as the archive writer reads a source.
class StoredFileSource final : public archive::ByteSource {
public:
    explicit StoredFileSource(store::FileReader reader) : reader_(std::move(reader)) {}
    base::Result<std::size_t, archive::ArchiveError> read(std::span<std::byte> buffer) override {
        auto got =
            reader_.read(std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
        if (!got) return base::fail(archive_error(got.error()));
        return *got;
    }
    std::optional<base::Result<std::span<const std::byte>, archive::ArchiveError>> read_in_place() override {
        auto got = reader_.read_in_place();
        if (!got) return base::fail(archive_error(got.error()));
        return std::as_bytes(*got);
    }

private:
    // Bytes that fail the store's check (`invalid_data`) count as a damaged archive; every other
    // failure counts as unreadable.
    static archive::ArchiveError archive_error(const store::IoFailure& failure) {
        auto kind = failure.kind == store::IoFailure::Kind::invalid_data ? archive::ArchiveError::Kind::Damaged
                                                                         : archive::ArchiveError::Kind::Unreadable;
        return archive::ArchiveError{kind, store::describe_io_failure(failure)};
    }

    store::FileReader reader_;
};

}  // namespace

// Each call writes one entry as a new stored file and gives the store's hash of it; a store
// failure comes back as its described text.
StoreEntry store_entries_in(const store::Store& store) {
    return [&store](archive::ByteSource& content) -> base::Result<units::ContentHash, std::string> {
        EntryAsStoreSource source(content);
        auto written = store.write_file(source);
        if (!written) return base::fail(store::describe(written.error()));
        return *written;
    };
}

OpenStoredFile stored_files_of(const store::Store& store, store::ReadChecks checks) {
    return [&store, checks](const units::ContentHash& hash) -> base::Result<PackedSourceFile, std::string> {
        auto reader = store.open_file(hash, checks);
        if (!reader) return base::fail(store::describe(reader.error()));
        // This is the length the chunk list claims; the archive writer counts the bytes actually
        // read and rejects a file whose count differs from it.
        auto length = reader->list().length;
        return PackedSourceFile{length, std::make_unique<StoredFileSource>(std::move(*reader))};
    };
}

base::Result<PackedContents, ProjectFileError> read_packed_file_into(int fd,
                                                                     const store::Store& store) {
    archive::FileSource file(fd);
    // The default `PackedLimits` bound how much this file may unpack into.
    return read_packed_file(file, store_entries_in(store));
}

base::Status<std::string> write_packed_file_from(const store::Store& store,
                                                 const units::ContentHash& head,
                                                 const ListStoredFiles& list_files,
                                                 const std::filesystem::path& target) {
    // Uses the default `file_only` checks, so every byte is hashed once against the whole file's
    // hash.
    return write_packed_file(target, head, list_files, stored_files_of(store));
}

}  // namespace morvalet::document
