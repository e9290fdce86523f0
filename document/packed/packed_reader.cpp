#include "document/packed/packed_reader.hpp"

#include <algorithm>
#include <cstdint>

#include "base/utf8.hpp"
#include "document/errors.hpp"
#include "formats/archive/member_path.hpp"
#include "formats/archive/tar_reader.hpp"
#include "formats/archive/zstd_source.hpp"

namespace morvalet::document {
namespace {

ProjectFileError not_a_project() { return {ProjectFileError::Kind::NotAProject, {}, {}}; }
ProjectFileError damaged_packed(std::string reason) {
    return {ProjectFileError::Kind::Damaged, std::move(reason), {}};
}

// A fault of the archive stream itself (its decoder, a member's header):
// the file could not be read.
ProjectFileError from_archive(const archive::ArchiveError& error) {
    return {ProjectFileError::Kind::Unreadable, archive::describe(error), {}};
}

// A read that failed inside the header or inside a member's bytes: the
// file is damaged there.
ProjectFileError damaged_by(const archive::ArchiveError& error) {
    return {ProjectFileError::Kind::Damaged, archive::describe(error), {}};
}

ProjectFileError unreadable_packed(std::string reason) {
    return {ProjectFileError::Kind::Unreadable, std::move(reason), {}};
}

std::uint32_t get_u32(const std::byte* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A member name inside a one-line failure text: control characters would
// break the line, so they show as U+FFFD.
std::string shown_name(std::string_view name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        auto code_point = base::next_code_point(name, at);
        base::append_utf8(shown, code_point && *code_point >= 0x20 && *code_point != 0x7f
                                     ? *code_point
                                     : base::replacement_character);
    }
    return shown;
}

// Passes an entry's bytes on to the store and keeps the archive's own
// failure, so that a damaged file is not reported as a failing store.
class EntryContent final : public archive::ByteSource {
public:
    explicit EntryContent(archive::ByteSource& inner) : inner_(inner) {}
    base::Result<std::size_t, archive::ArchiveError> read(std::span<std::byte> buffer) override {
        auto got = inner_.read(buffer);
        if (!got) failure_ = got.error();
        return got;
    }
    const std::optional<archive::ArchiveError>& failure() const { return failure_; }

private:
    archive::ByteSource& inner_;
    std::optional<archive::ArchiveError> failure_;
};

// Gives out at most `limit` decompressed bytes and then fails, so that a
// frame that expands without end is given up rather than read for ever.
class BoundedSource final : public archive::ByteSource {
public:
    BoundedSource(archive::ByteSource& inner, std::uint64_t limit) : inner_(inner), left_(limit) {}
    base::Result<std::size_t, archive::ArchiveError> read(std::span<std::byte> buffer) override {
        if (buffer.empty()) return 0;
        if (left_ == 0) {
            // One byte more shows whether the stream goes on past the limit.
            std::byte probe[1];
            auto got = MORVALET_TRY(inner_.read(probe));
            if (got != 0) exceeded_ = true;
            return 0;
        }
        auto size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left_));
        auto got = MORVALET_TRY(inner_.read(buffer.first(size)));
        left_ -= got;
        return got;
    }
    bool exceeded() const { return exceeded_; }

private:
    archive::ByteSource& inner_;
    std::uint64_t left_;
    bool exceeded_ = false;
};

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

ProjectFileError too_large() { return damaged_packed("it unpacks into more than a project file may hold"); }

base::Result<std::size_t, ProjectFileError> read_archive(archive::ByteSource& compressed,
                                                         const StoreEntry& store_entry,
                                                         const PackedLimits& limits) {
    archive::ZstdSource decompressed(compressed);
    // Contents, plus per entry its header, padding and what long names and
    // extended headers may add, plus the end marker and trailing padding.
    const std::uint64_t structure =
        saturating_add(saturating_mul(limits.entries, 512 + 511 + archive::pax_record_cap + 512), 1 << 20);
    BoundedSource bounded(decompressed, saturating_add(limits.content_bytes, structure));
    archive::TarReader reader(bounded);
    std::size_t stored = 0;
    std::uint64_t entries = 0;
    std::uint64_t content = 0;
    for (;;) {
        auto next = reader.next();
        if (bounded.exceeded()) return base::fail(too_large());
        if (!next) return base::fail(from_archive(next.error()));
        if (!*next) break;
        const auto& entry = **next;
        // Checked on the declared size, before any of the entry is stored.
        content = saturating_add(content, entry.size);
        if (++entries > limits.entries || content > limits.content_bytes) return base::fail(too_large());

        if (!base::is_valid_utf8(entry.name))
            return base::fail(unreadable_packed("a file name that is not text"));
        if (entry.is_folder()) continue;
        if (!entry.is_regular_file())
            return base::fail(unreadable_packed(shown_name(entry.name) + " is not a plain file"));
        if (!archive::is_safe_member_path(entry.name))
            return base::fail(unreadable_packed(shown_name(entry.name) + " leaves the archive"));
        std::string_view name = entry.name;
        if (!name.starts_with("objects/")) continue;
        auto expected = units::content_hash_from_hex(name.substr(8));
        if (!expected) return base::fail(damaged_packed("a misnamed object"));

        EntryContent content(reader.content());
        auto hash = store_entry(content);
        if (content.failure()) return base::fail(damaged_by(*content.failure()));
        if (!hash)
            return base::fail(
                ProjectFileError{ProjectFileError::Kind::Stated, "The store refused the project: " + hash.error(), {}});
        if (*hash != *expected) return base::fail(damaged_packed("an object does not match its name"));
        ++stored;
    }

    // Read the frame to its end so that its checksum is checked too; what an
    // archive writer padded after the end marker is passed over.
    std::byte rest[65536];
    for (;;) {
        auto got = bounded.read(rest);
        if (!got) return base::fail(from_archive(got.error()));
        if (*got == 0) break;
    }
    if (bounded.exceeded()) return base::fail(too_large());
    return stored;
}

}  // namespace

std::string describe(const ProjectFileError& error) {
    switch (error.kind) {
        case ProjectFileError::Kind::NotAProject:
            return "This is not a Morvalet project file.";
        case ProjectFileError::Kind::Damaged:
            return "The project file is damaged: " + error.reason + ".";
        case ProjectFileError::Kind::Unreadable:
            return "The project file could not be read: " + error.reason + ".";
        case ProjectFileError::Kind::Newer:
            return "This project was made with " + describe_newer_version(error.version) +
                   ". Update Morvalet to open it.";
        case ProjectFileError::Kind::Stated:
            return error.reason;
    }
    return {};
}

bool starts_like_packed_file(std::string_view first_bytes) {
    return first_bytes.size() >= 4 &&
           get_u32(reinterpret_cast<const std::byte*>(first_bytes.data())) == packed_frame_magic;
}

base::Result<PackedContents, ProjectFileError> read_packed_file(archive::ByteSource& file,
                                                                const StoreEntry& store_entry,
                                                                const PackedLimits& limits) {
    std::byte frame_head[8];
    auto got = archive::read_fully(file, frame_head);
    if (!got) return base::fail(not_a_project());
    if (*got < 8 || get_u32(frame_head) != packed_frame_magic) return base::fail(not_a_project());

    std::size_t length = get_u32(frame_head + 4);
    if (length > packed_header_cap)
        return base::fail(damaged_packed("its header is larger than any header is"));
    std::string header_bytes(length, '\0');
    got = archive::read_fully(file, std::as_writable_bytes(std::span(header_bytes)));
    if (!got) return base::fail(damaged_by(got.error()));
    if (*got < length) return base::fail(damaged_packed("it ends inside its header"));

    std::string_view header_view = header_bytes;
    if (!header_view.starts_with(packed_letters)) return base::fail(not_a_project());
    auto header = read_packed_header(header_view.substr(packed_letters.size()));
    if (!header) return base::fail(damaged_packed(std::move(header).error()));

    if (header->oldest_reader_format > packed_format) {
        std::optional<std::string> version;
        if (header->written_by) version = header->written_by->version;
        return base::fail(ProjectFileError{ProjectFileError::Kind::Newer, {}, std::move(version)});
    }
    if (header->format == 0 || header->oldest_reader_format == 0)
        return base::fail(damaged_packed("its header names formats that never existed"));
    if (!header->head) return base::fail(damaged_packed("it names no history"));

    PackedContents contents;
    contents.objects = MORVALET_TRY(read_archive(file, store_entry, limits));
    contents.head = *header->head;
    contents.header = std::move(*header);
    return contents;
}

}  // namespace morvalet::document
