#include "cli/convert_packed.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/system_error_text.hpp"
#include "base/text.hpp"
#include "base/unique_fd.hpp"
#include "base/utf8.hpp"
#include "cli/opening.hpp"
#include "cli/terminal_line.hpp"
#include "document/home/home_folders.hpp"
#include "document/io_error.hpp"
#include "document/json_object.hpp"
#include "document/packed/pack_project.hpp"
#include "document/packed/packed_store.hpp"
#include "document/project/project_lock.hpp"
#include "document/random_id.hpp"
#include "document/packed/read_project_file.hpp"
#include "document/whole_file.hpp"
#include "formats/archive/member_path.hpp"
#include "formats/archive/tar_reader.hpp"
#include "formats/archive/zstd_source.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/json/reader.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::cli {

namespace fs = std::filesystem;

namespace {

using base::system_error_text;

// Only this much of the manifest is read.
constexpr std::size_t manifest_cap = 1 << 20;

constexpr std::array<unsigned char, 4> zstd_magic = {0x28, 0xb5, 0x2f, 0xfd};

bool is_lower_hex_hash(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A member's value as a JSON string, none when it is not one.
std::optional<std::string> string_member(const document::JsonObject& object, std::string_view key) {
    const auto text = object.find(key);
    if (!text) return std::nullopt;
    platform::json::Reader reader(*text);
    if (reader.peek() != platform::json::Kind::string) return std::nullopt;
    auto value = reader.read_string();
    if (!value) return std::nullopt;
    return std::string(*value);
}

class PackedConversion {
public:
    PackedConversion(const std::string& earlier, const std::string& place)
        : earlier_(earlier), place_(place), prefix_(store::path_text(earlier_) + ": ") {}

    Outcome run() {
        base::UniqueFd old(::open(earlier_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!old) return failed(system_error_text(errno));
        auto scratch_store = open_scratch();
        if (!scratch_store) return Outcome::failure(std::move(scratch_store).error());
        const store::Store& store = *scratch_store;

        // The current layout starts with a skippable frame; the decoder would
        // pass over it, so the stream's start is judged here.
        std::array<unsigned char, 4> start{};
        const ssize_t got = ::pread(old.get(), start.data(), start.size(), 0);
        if (got < 0) return failed(system_error_text(errno));
        if (got == 4 && (start[0] & 0xf0) == 0x50 && start[1] == 0x2a && start[2] == 0x4d && start[3] == 0x18)
            return damaged("the stream begins with a skippable frame");
        if (got != 4 || start != zstd_magic) return damaged(ZSTD_getErrorString(ZSTD_error_prefix_unknown));

        std::optional<units::ContentHash> head;
        {
            archive::FileSource file(old.get());
            archive::ZstdSource decoder(file);
            archive::TarReader tar(decoder);
            const document::StoreEntry store_entry = document::store_entries_in(store);
            for (;;) {
                auto next = tar.next();
                if (!next) return damaged(next.error().text);
                if (!*next) break;
                const archive::TarEntry& entry = **next;
                if (!base::is_valid_utf8(entry.name)) return refused("a file name that is not text");
                if (entry.is_folder()) continue;
                // Only the plain kinds themselves: a contiguous file is
                // another kind here.
                // Member names come from the file: shown escaped.
                const std::string shown = base::terminal_text(entry.name);
                if (entry.type != '0' && entry.type != '\0') return refused(shown + " is not a plain file");
                if (!archive::is_safe_member_path(entry.name)) return refused(shown + " leaves the archive");
                if (!head) {
                    auto manifest = read_manifest(entry, tar.content());
                    if (!manifest) return Outcome::failure(std::move(manifest).error());
                    head = *manifest;
                    continue;
                }
                if (!entry.name.starts_with("objects/")) continue;
                progress_.show("storing " + shown);
                auto stored = store_entry(tar.content());
                if (!stored) return failed(stored.error());
                if (entry.name.substr(8) != units::content_hash_to_hex(*stored))
                    return failed(shown + " does not match its name");
            }
        }
        old.reset();
        if (!head) return failed("not a packed project of the earlier layout");

        // The new file is written beside its place and moved there whole once
        // it reads back; a run that is ended before then leaves nothing at
        // the place, and what it did leave is its own partial file.
        auto created = files::PartialFile::create_owned(place_);
        if (!created) return failed_at_place(document::io_error_from_file_error(created.error()));
        files::PartialFile made = std::move(*created);
        progress_.show("packing " + store::path_text(place_));
        document::BufferedFileWriter out(made.fd());
        // Every stored file was hashed as it went into the scratch store, and
        // checked against its name then: packing reads it back unhashed.
        auto packed = document::write_packed_project_contents(store, *head, out, store::ReadChecks::lengths_only);
        if (!packed) return out.failure() ? failed_at_place(*out.failure()) : failed(packed.error());
        if (auto flushed = out.flush(); !flushed) return failed_at_place(flushed.error());

        base::UniqueFd written(::open(made.partial().c_str(), O_RDONLY | O_CLOEXEC));
        if (!written) return failed_at_place(document::io_error_from_errno(errno));
        auto history = document::read_back_packed_project(written.get(), store, *head, *packed, document::new_random_id());
        if (!history) return Outcome::failure("the converted file does not open: " + document::describe(history.error()));
        written.reset();
        // Something that appeared at the place meanwhile is not replaced.
        if (auto moved = made.commit_as_new(); !moved)
            return failed_at_place(document::io_error_from_file_error(moved.error()));
        return Outcome::report("converted " + store::path_text(earlier_) + " into " + store::path_text(place_) + ": " +
                               base::terminal_text(versioning::current_project(*history).name) + "\n");
    }

private:
    Outcome failed(std::string reason) const { return Outcome::failure(prefix_ + reason); }
    // A failure of writing the new file is the new place's, not the earlier
    // project's: a full disk there says so.
    Outcome failed_at_place(const document::IoError& error) const {
        return Outcome::failure(store::path_text(place_) + ": " + document::describe_io_error(error));
    }
    Outcome archive_failure(std::string_view form, std::string_view reason) const {
        return failed("The project file could not be read: " + std::string(form) + std::string(reason) + ".");
    }
    Outcome damaged(std::string_view reason) const { return archive_failure("the file is damaged: ", reason); }
    Outcome refused(std::string_view reason) const { return archive_failure("the file was refused: ", reason); }

    base::Result<store::Store, std::string> open_scratch() {
        auto path = document::new_scratch_path();
        if (!path) return base::fail("a temporary folder: " + document::describe_io_error(path.error()));
        scratch_.emplace(std::move(*path));
        // The scratch store goes with the run: nothing in it is synced.
        auto opened = store::Store::open_scratch(scratch_->path());
        if (!opened) return base::fail(prefix_ + store::describe(opened.error()));
        return std::move(*opened);
    }

    // The head the manifest names, after the manifest's rules.
    base::Result<units::ContentHash, std::string> read_manifest(const archive::TarEntry& entry,
                                                                 archive::ByteSource& content) const {
        std::string bytes(manifest_cap, '\0');
        auto got = archive::read_fully(content, std::as_writable_bytes(std::span(bytes)));
        if (!got) return base::fail(prefix_ + got.error().text);
        bytes.resize(*got);
        const std::string not_earlier = prefix_ + "not a packed project of the earlier layout";
        if (entry.name != "morvalet.json") return base::fail(not_earlier);
        auto parsed = document::parse_json_object(bytes);
        if (!parsed || !*parsed) return base::fail(not_earlier);
        const document::JsonObject& manifest = **parsed;
        // Exactly the integer 2: "2.0" or "2e0" is no version here.
        if (string_member(manifest, "format") != "morvalet-project" ||
            manifest.find("version") != std::optional<std::string_view>("2"))
            return base::fail(not_earlier);
        const std::optional<std::string> head = string_member(manifest, "head");
        if (!head || !is_lower_hex_hash(*head)) return base::fail(prefix_ + "it names no history");
        return *units::content_hash_from_hex(*head);
    }

    fs::path earlier_;
    fs::path place_;
    std::string prefix_;
    std::optional<ScratchFolder> scratch_;  // goes with everything in it
    // On a terminal only; cleared before the result is printed.
    TerminalLine progress_;
};

}  // namespace

Outcome convert_packed(const std::string& earlier, const std::string& new_place) {
    return PackedConversion(earlier, new_place).run();
}

}  // namespace morvalet::cli
