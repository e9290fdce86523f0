#include "cli/convert.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "base/result.hpp"
#include "base/system_error_text.hpp"
#include "base/text.hpp"
#include "base/unique_fd.hpp"
#include "cli/convert_packed.hpp"
#include "document/errors.hpp"
#include "document/json_object.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "platform/files/leftovers.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/json/reader.hpp"
#include "platform/paths/path.hpp"
#include "storage/store_error.hpp"

namespace morvalet::cli {

namespace fs = std::filesystem;

namespace {

using base::system_error_text;

enum class Kind { nothing, folder, file, other };

// What is at `path`, links followed; what cannot be looked at counts as
// nothing, and making something there fails later with the reason.
Kind kind_at(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return Kind::nothing;
    if (S_ISDIR(status.st_mode)) return Kind::folder;
    if (S_ISREG(status.st_mode)) return Kind::file;
    return Kind::other;
}

// A failure of the copy: the source's is reported after the earlier
// project's path, the copy's own (a full disk) as the new place's.
struct CopyFailure {
    enum class Side { source, copy } side = Side::source;
    std::string text;
};

std::unexpected<CopyFailure> source_failure(std::string text) {
    return base::fail(CopyFailure{CopyFailure::Side::source, std::move(text)});
}
std::unexpected<CopyFailure> copy_failure(int code) {
    return base::fail(CopyFailure{CopyFailure::Side::copy, system_error_text(code)});
}

base::Status<CopyFailure> make_copy_folders(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return copy_failure(error.value());
    return {};
}

// The bytes and permission bits of the plain file `from` (a link followed)
// into the new file `to`, read and written by turns so that a failure is
// known to be the one side's or the other's.
base::Status<CopyFailure> copy_plain_file(const fs::path& from, const fs::path& to) {
    base::UniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source) return source_failure(system_error_text(errno));
    struct stat status {};
    if (::fstat(source.get(), &status) != 0) return source_failure(system_error_text(errno));
    const mode_t mode = status.st_mode & 07777;
    base::UniqueFd copy(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!copy) return copy_failure(errno);
    std::vector<char> buffer(std::size_t{1} << 18);
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return source_failure(system_error_text(errno));
        if (got == 0) break;
        if (auto written = files::write_all(copy.get(), std::as_bytes(std::span(buffer.data(), static_cast<std::size_t>(got))));
            !written)
            return copy_failure(written.error().code != 0 ? written.error().code : ENOSPC);
    }
    // The umask narrowed the bits the file was made with.
    if (::fchmod(copy.get(), mode) != 0) return copy_failure(errno);
    if (copy.close() != 0) return copy_failure(errno);
    return {};
}

// Copies `from` into `to`, folders by their own type and everything else as
// the plain file a link leads to. A named pipe or device is refused by its
// type before anything opens it, so it never holds the copy.
base::Status<CopyFailure> copy_folder(const fs::path& from, const fs::path& to) {
    MORVALET_CHECK(make_copy_folders(to));
    DIR* listing = ::opendir(from.c_str());
    if (listing == nullptr) return source_failure(system_error_text(errno));
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); }
    } closer{listing};
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) return source_failure(system_error_text(errno));
            return {};
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const fs::path source = from / name;
        const fs::path target = to / name;
        struct stat own {};
        if (::lstat(source.c_str(), &own) != 0) return source_failure(system_error_text(errno));
        if (S_ISDIR(own.st_mode)) {
            MORVALET_CHECK(copy_folder(source, target));
            continue;
        }
        if (kind_at(source) != Kind::file)
            return source_failure("the source path is neither a regular file nor a symlink to a regular file");
        MORVALET_CHECK(copy_plain_file(source, target));
    }
}

// The JSON reader's own words for a document that is not an object.
std::string not_an_object_text(std::string_view bytes) {
    platform::json::Reader reader(bytes);
    auto begun = reader.begin_object("a map");
    return begun ? std::string("invalid type: expected a map") : platform::json::describe(begun.error());
}

class FolderConversion {
public:
    FolderConversion(std::string earlier, std::string place) : earlier_(std::move(earlier)), shown_place_(place) {
        // "Songs/Demo/" names the folder Demo itself, not one inside it.
        while (place.size() > 1 && place.ends_with('/')) place.pop_back();
        place_ = std::move(place);
    }
    ~FolderConversion() {
        if (!building_) return;
        std::error_code ignored;
        fs::remove_all(*building_, ignored);
    }

    Outcome run() {
        const std::string prefix = store::path_text(earlier_) + ": ";
        auto bytes = document::read_whole_file(earlier_ / "project.json");
        if (!bytes) return Outcome::failure(prefix + document::describe_io_error(bytes.error()));
        auto parsed = document::parse_json_object(*bytes);
        if (!parsed) return Outcome::failure(prefix + platform::json::describe(parsed.error()));
        if (!*parsed) return Outcome::failure(prefix + not_an_object_text(*bytes));
        document::JsonObject record = std::move(**parsed);
        // Exactly the integer 1: 1.0 or "1" is another layout.
        if (record.find("format") != std::optional<std::string_view>("1"))
            return Outcome::failure(prefix + "its project.json is not of the layout this converts");
        record.erase("oldest_reader_format");
        record.insert_unsigned("oldest_reader_format", 1);

        const std::optional<std::string_view> name = paths::file_name(place_.native());
        if (!name) return Outcome::failure(prefix + "the new place has no name");

        // The project is made beside its place and moved there whole once it
        // opens: a run ended halfway leaves nothing at the place, and what it
        // leaves beside it carries its process id for the next run to remove.
        if (auto made = make_building_folder(); !made) return Outcome::failure(at_place(made.error()));
        const fs::path& building = *building_;
        for (const char* folder : {"objects", "takes"}) {
            if (kind_at(earlier_ / folder) != Kind::folder) continue;
            if (auto copied = copy_folder(earlier_ / folder, building / folder); !copied)
                return Outcome::failure(copied.error().side == CopyFailure::Side::source ? prefix + copied.error().text
                                                                                         : at_place(copied.error().text));
        }
        const fs::path file = building / (std::string(*name) + ".morvalet");
        if (auto written = document::write_file_atomically(
                file, document::pretty_json_text(record, document::NumberText::shortest));
            !written)
            return Outcome::failure(at_place(document::describe_io_error(written.error())));

        std::string song_name;
        {
            // Released before the move: nothing of the folder stays open.
            auto opened = document::read_project(building, document::new_random_id(), document::load_project_history);
            if (!opened)
                return Outcome::failure("the converted project does not open: " + document::describe(opened.error()));
            song_name = opened->history->current_song().name;
        }
        // A folder or file that appeared at the place meanwhile is never
        // replaced.
        if (auto moved = files::rename_without_replacing(building, place_); !moved) {
            if (moved.error().code == EEXIST || moved.error().code == ENOTEMPTY)
                return Outcome::failure(store::path_text(shown_place_) + " is already there; name a new place");
            return Outcome::failure(at_place(document::io_error_from_file_error(moved.error()).text));
        }
        building_.reset();
        mark_.forget();
        return Outcome::report("converted " + store::path_text(earlier_) + " into " + store::path_text(shown_place_) +
                               ": " + base::terminal_text(song_name) + "\n");
    }

private:
    std::string at_place(const std::string& reason) const { return store::path_text(shown_place_) + ": " + reason; }

    // The folder the project is built in, made here and nowhere else, so
    // that a folder that appeared meanwhile is refused instead of being
    // taken over (and later removed on a failure).
    base::Status<std::string> make_building_folder() {
        const fs::path parent = place_.has_parent_path() ? place_.parent_path() : fs::path(".");
        if (place_.has_parent_path()) {
            if (auto made = make_copy_folders(parent); !made) return base::fail(made.error().text);
        }
        files::remove_partials_of_ended_runs(parent);
        const fs::path building = files::owned_partial_path(place_);
        if (::mkdir(building.c_str(), 0777) != 0) return base::fail(system_error_text(errno));
        building_ = building;
        mark_ = files::LeftoverMark(building);
        return {};
    }

    fs::path earlier_;
    fs::path shown_place_;
    fs::path place_;
    std::optional<fs::path> building_;  // removed unless it became the place
    files::LeftoverMark mark_;
};

}  // namespace

Outcome convert(const std::string& earlier, const std::string& new_place) {
    if (kind_at(new_place) != Kind::nothing)
        return Outcome::failure(store::path_text(new_place) + " is already there; name a new place");
    if (kind_at(fs::path(earlier) / "project.json") == Kind::file)
        return FolderConversion(earlier, new_place).run();
    if (kind_at(earlier) == Kind::file) return convert_packed(earlier, new_place);
    return Outcome::failure(store::path_text(earlier) + " is not a project of the earlier layout");
}

}  // namespace morvalet::cli
