/*
 * Opens a store folder three ways, writes or checks its layout file, gives each folder one
 * process-wide lock, lays out object paths and takes the hold between processes. open makes the
 * four subfolders, syncs the root only when it made one, then checks the layout durably.
 * open_scratch makes them without syncs and marks the handle not durable and scratch.
 * open_for_reading creates nothing and skips a missing layout. Every opening ends with
 * shared_state_for, so handles on the same folder in one process share one StoreShared.
 */
#include "storage/store.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "storage/files.hpp"

namespace morvalet::store {

namespace fs = std::filesystem;

namespace {

// The layout's first line is this prefix followed by a version; only version 1 is known.
constexpr std::string_view layout_prefix = "morvalet store ";
constexpr std::uint32_t known_layout_version = 1;

// Counts layout writes in this process, so that together with the process id each temporary layout
// name is new.
std::atomic<std::uint64_t> layout_writes{0};

// Three lines: version, hash and chunker with its sizes; with the store's sizes the last reads
// "chunking fastcdc-2020 262144 1048576 4194304".
std::string expected_layout(std::uint64_t min, std::uint64_t average, std::uint64_t max) {
    return fmt::format("morvalet store {}\nhash blake3\nchunking fastcdc-2020 {} {} {}\n",
                       known_layout_version, min, average, max);
}

std::optional<std::uint32_t> parse_u32(std::string_view text) {
    // Digits only after one optional "+": "+7" gives 7, while "", "+" and "-1" give nothing. The
    // value is checked against UINT32_MAX after every digit, so the 64-bit total cannot overflow
    // and "4294967296" is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// A store whose layout file is empty or missing after a power cut cannot be
// opened again, so the layout goes through the careful writer like any file;
// a scratch store's need not outlast the run, and is not synced.
Status write_layout(const fs::path& root, const fs::path& layout, const std::string& text, bool durable) {
    // temporary/layout-<pid>-<n>.
    const fs::path temporary =
        root / "temporary" / fmt::format("layout-{}-{}", ::getpid(), layout_writes.fetch_add(1));
    const auto written = [&]() -> files::Status {
        if (durable) return files::write_file_whole(layout, temporary, text, {.name = files::PartialName::exclusive});
        // The unsynced path: the same partial file written and committed, but with no sync.
        auto file = MORVALET_TRY(files::PartialFile::create(layout, temporary, {.name = files::PartialName::exclusive}));
        MORVALET_CHECK(file.write(text));
        return file.commit_unsynced();
    }();
    if (!written) {
        using Step = files::FileError::Step;
        // Names the path the failing step touched: the layout for the rename, the root for the
        // folder sync, else the temporary.
        const fs::path& named = written.error().step == Step::rename        ? layout
                                : written.error().step == Step::sync_folder ? root
                                                                            : temporary;
        return base::fail(
            StoreError{StoreError::Io{named, detail::io_failure_from_file_error(written.error())}});
    }
    return {};
}

// Paths are one key when their components are: a//b and a/b/ are a/b.
std::string component_key(const fs::path& path) {
    // Built from components, with empty ones skipped and a root "/" restarting the key: "/a//b/"
    // gives "/a/b", and "a/b" stays "a/b".
    std::string key;
    for (const auto& part : path) {
        const std::string& s = part.native();
        if (s.empty()) continue;
        if (s == "/") {
            key.clear();
            key.push_back('/');
            continue;
        }
        if (!key.empty() && key.back() != '/') key += '/';
        key += s;
    }
    return key;
}

Status check_layout_written(const fs::path& root, std::uint64_t min_chunk_size, std::uint64_t average_chunk_size,
                            std::uint64_t max_chunk_size, bool durable) {
    const std::string expected =
        expected_layout(min_chunk_size, average_chunk_size, max_chunk_size);
    const fs::path layout = root / "layout";
    auto bytes = detail::read_whole_file(layout);
    if (!bytes) {
        // Only a missing layout is written; any other read failure is returned as Io on the layout
        // path.
        if (detail::is_not_found(bytes.error())) return write_layout(root, layout, expected, durable);
        return base::fail(StoreError{StoreError::Io{layout, bytes.error()}});
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const auto damaged = [&] { return base::fail(StoreError{StoreError::DamagedLayout{layout}}); };
    if (!base::is_valid_utf8(text)) return damaged();

    // First line only; a carriage return is dropped only when a line feed follows, as
    // references.cpp splits lines.
    std::string_view first = text.substr(0, text.find('\n'));
    if (first.size() < text.size() && first.ends_with('\r')) first.remove_suffix(1);
    // At least one character must follow the prefix for a version to parse.
    if (first.size() <= layout_prefix.size() || !first.starts_with(layout_prefix)) return damaged();
    const auto version = parse_u32(first.substr(layout_prefix.size()));
    if (!version) return damaged();
    // A newer version is reported as such before the whole-text comparison, which would otherwise
    // call it damaged. A known version with any other difference, including other chunk sizes, is
    // damage.
    if (*version > known_layout_version)
        return base::fail(StoreError{StoreError::NewerLayout{*version, known_layout_version}});
    if (text != expected) return damaged();
    return {};
}

}  // namespace

Status check_layout(const fs::path& root, std::uint64_t min_chunk_size,
                    std::uint64_t average_chunk_size, std::uint64_t max_chunk_size) {
    return check_layout_written(root, min_chunk_size, average_chunk_size, max_chunk_size, true);
}

std::shared_ptr<StoreShared> shared_state_for(const fs::path& root) {
    static std::mutex map_lock;
    static auto* map =
        new std::map<std::string, std::shared_ptr<StoreShared>>();  // lives until the process ends

    std::error_code ec;
    // Falls back to root as given when canonical fails, as it does for a folder that does not
    // exist.
    fs::path canonical = fs::canonical(root, ec);
    if (ec) canonical = root;
    const std::string key = component_key(canonical);

    // The lock covers the lookup and the creation of a missing entry; entries are never removed,
    // so later calls for the same key get the same StoreShared.
    const std::lock_guard guard(map_lock);
    auto& entry = (*map)[key];
    if (!entry) entry = std::make_shared<StoreShared>();
    return entry;
}

fs::path object_path(const fs::path& folder, const units::ContentHash& hash) {
    // The first two hex digits name the subfolder: a hash whose hex starts "3f" lives at
    // folder/3f/3f....
    const std::string name = units::content_hash_to_hex(hash);
    return folder / name.substr(0, 2) / name;
}

fs::path Store::chunk_path(const units::ContentHash& hash) const {
    return object_path(root_ / "chunks", hash);
}

fs::path Store::chunk_list_path(const units::ContentHash& hash) const {
    return object_path(root_ / "chunk-lists", hash);
}

Result<Store> Store::open(const fs::path& root) {
    auto clock = std::make_shared<const SystemClock>();
    // create_folders makes the root first; the four subfolders then go through mkdir so the code
    // learns whether any is new.
    if (auto made = detail::create_folders(root); !made) return base::fail(StoreError{StoreError::Io{root, made.error()}});
    // The four folders of a new store are made together, and one sync of
    // the root keeps all their names.
    bool made_any = false;
    for (const char* folder : {"chunks", "chunk-lists", "references", "temporary"}) {
        const fs::path path = root / folder;
        if (::mkdir(path.c_str(), 0777) == 0) {
            made_any = true;
            continue;
        }
        // An existing entry is accepted only when stat, following links, shows a directory;
        // anything else fails as ENOTDIR.
        const int code = errno;
        if (code != EEXIST) return base::fail(io_error(path, code));
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return base::fail(io_error(path, errno));
        if (!S_ISDIR(st.st_mode)) return base::fail(io_error(path, ENOTDIR));
    }
    // Only a store that gained a folder pays for the root sync.
    if (made_any)
        if (auto synced = files::sync_folder(root); !synced)
            return base::fail(StoreError{StoreError::Io{root, detail::io_failure_from_file_error(synced.error())}});
    MORVALET_CHECK(
        check_layout(root, store_min_chunk_size, store_average_chunk_size, store_max_chunk_size));
    return Store(root, std::move(clock), shared_state_for(root));
}

Result<Store> Store::open_scratch(const fs::path& root) {
    // Its folders and layout file go with the run too: nothing is synced.
    for (const char* folder : {"chunks", "chunk-lists", "references", "temporary"}) {
        const fs::path path = root / folder;
        std::error_code failed;
        // create_directories also makes the root, and an existing directory is not an error.
        fs::create_directories(path, failed);
        if (failed) return base::fail(io_error(path, failed.value()));
    }
    MORVALET_CHECK(check_layout_written(root, store_min_chunk_size, store_average_chunk_size, store_max_chunk_size,
                                        false));
    Store store(root, std::make_shared<const SystemClock>(), shared_state_for(root));
    // Set after construction, since the constructor leaves every store durable and not scratch.
    store.durable_ = false;
    store.scratch_ = true;
    return store;
}

Result<Store> Store::open_for_reading(const fs::path& root) {
    struct stat st {};
    // The root must already be a directory; nothing is created for a missing one.
    if (::stat(root.c_str(), &st) != 0) return base::fail(io_error(root, errno));
    if (!S_ISDIR(st.st_mode)) return base::fail(io_error(root, ENOTDIR));
    // A layout file that exists is checked as by open, which then writes
    // nothing; only a missing one would be written.
    if (::lstat((root / "layout").c_str(), &st) == 0 || errno != ENOENT) {
        MORVALET_CHECK(
            check_layout(root, store_min_chunk_size, store_average_chunk_size, store_max_chunk_size));
    }
    return Store(root, std::make_shared<const SystemClock>(), shared_state_for(root));
}

Result<StoreHold> Store::hold(bool exclusive) const {
    // A scratch store gets a hold with no file descriptor, so nothing is locked between processes.
    if (scratch_) return StoreHold(UniqueFd());
    const auto path = holds_file_path(root_, "store");
    if (!path) return base::fail(StoreError{StoreError::Io{root_, path.error()}});
    auto file = open_hold_file(*path);
    if (!file) return base::fail(StoreError{StoreError::Io{*path, file.error()}});
    // flock blocks until granted; an interrupted wait is retried.
    for (;;) {
        if (::flock(file->get(), exclusive ? LOCK_EX : LOCK_SH) == 0) break;
        if (errno == EINTR) continue;
        // A file system without flock: the hold is granted, guarding nothing
        // between processes.
        if (errno == ENOSYS || errno == EOPNOTSUPP) break;
        return base::fail(io_error(*path, errno));
    }
    return StoreHold(std::move(*file));
}

}  // namespace morvalet::store
