#include "cli/convert.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/result.hpp"
#include "base/system_error_text.hpp"
#include "cli/convert_packed.hpp"
#include "document/errors.hpp"
#include "document/json_object.hpp"
#include "document/opened_project.hpp"
#include "document/project_history.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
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

base::Status<std::string> make_folders(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return base::fail(system_error_text(error.value()));
    return {};
}

// Copies `from` into `to`, folders by their own type and everything else as
// the plain file a link leads to. A named pipe or device is refused by its
// type before anything opens it, so it never holds the copy.
base::Status<std::string> copy_folder(const fs::path& from, const fs::path& to) {
    MORVALET_TRY(make_folders(to));
    DIR* listing = ::opendir(from.c_str());
    if (listing == nullptr) return base::fail(system_error_text(errno));
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); }
    } closer{listing};
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) return base::fail(system_error_text(errno));
            return {};
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const fs::path source = from / name;
        const fs::path target = to / name;
        struct stat own {};
        if (::lstat(source.c_str(), &own) != 0) return base::fail(system_error_text(errno));
        if (S_ISDIR(own.st_mode)) {
            MORVALET_TRY(copy_folder(source, target));
            continue;
        }
        if (kind_at(source) != Kind::file)
            return base::fail(std::string("the source path is neither a regular file nor a symlink to a regular file"));
        std::error_code error;
        // Bytes and permission bits; the link, if it is one, followed.
        fs::copy_file(source, target, fs::copy_options::none, error);
        if (error) return base::fail(system_error_text(error.value()));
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
        if (!made_ || kept_) return;
        std::error_code ignored;
        fs::remove_all(place_, ignored);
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

        if (auto made = make_place(); !made) return Outcome::failure(prefix + made.error());
        for (const char* folder : {"objects", "takes"}) {
            if (kind_at(earlier_ / folder) != Kind::folder) continue;
            if (auto copied = copy_folder(earlier_ / folder, place_ / folder); !copied)
                return Outcome::failure(prefix + copied.error());
        }
        const fs::path file = place_ / (std::string(*name) + ".morvalet");
        if (auto written = document::write_file_atomically(
                file, document::pretty_json_text(record, document::NumberText::shortest));
            !written)
            return Outcome::failure(prefix + document::describe_io_error(written.error()));

        auto opened = document::read_project(place_, document::new_random_id(), document::load_project_history);
        if (!opened) return Outcome::failure("the converted project does not open: " + document::describe(opened.error()));
        kept_ = true;
        return Outcome::report("converted " + store::path_text(earlier_) + " into " + store::path_text(shown_place_) +
                               ": " + opened->history->current_song().name + "\n");
    }

private:
    // The last component is made here and nowhere else, so that a folder
    // that appeared meanwhile is refused instead of being taken over (and
    // later removed on a failure).
    base::Status<std::string> make_place() {
        if (place_.has_parent_path()) MORVALET_TRY(make_folders(place_.parent_path()));
        if (::mkdir(place_.c_str(), 0777) != 0) return base::fail(system_error_text(errno));
        made_ = true;
        return {};
    }

    fs::path earlier_;
    fs::path shown_place_;
    fs::path place_;
    bool made_ = false;
    bool kept_ = false;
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
