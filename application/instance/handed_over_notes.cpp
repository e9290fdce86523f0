#include "application/instance/handed_over_notes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/system_error_text.hpp"
#include "base/utf8.hpp"
#include "base/unique_fd.hpp"
#include "diagnostics/journal.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"

namespace morvalet::link {

namespace handed_over_notes {

// Notes are a few hundred bytes; anything far larger is no note of ours and
// is not read whole.
constexpr std::size_t longest_note = 1 << 20;
constexpr std::size_t longest_link_shown = 256;

std::optional<std::string> read_small_file(const std::filesystem::path& path) {
    // Not blocking on the open, and only a regular file: anything else left
    // in the folder under a note's name (a FIFO) must not hold the window.
    base::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file) return std::nullopt;
    struct stat facts {};
    if (::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > longest_note) return std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

platform::json::Result<std::string> read_text(platform::json::Reader& reader) { return reader.read_string(); }

platform::json::Result<std::filesystem::path> read_path(platform::json::Reader& reader) {
    auto text = reader.read_string();
    if (!text) return std::unexpected(std::move(text).error());
    return std::filesystem::path(std::move(*text));
}

}  // namespace handed_over_notes

bool UndeletableNotes::contains(std::string_view name) const {
    std::lock_guard guard(lock_);
    return names_.find(name) != names_.end();
}

bool UndeletableNotes::remember(std::string name) {
    std::lock_guard guard(lock_);
    return names_.insert(std::move(name)).second;
}

std::optional<Note> parse_note(std::string_view bytes) {
    using namespace platform::json;
    static const RecordFields<Note> fields{"struct Note",
                                           {
                                               nullable("project", &Note::project, handed_over_notes::read_path),
                                               nullable("link", &Note::link, handed_over_notes::read_text),
                                           },
                                           UnknownFields::refuse};
    auto note = read_document(bytes, [](Reader& reader) { return fields.read(reader); });
    if (!note) return std::nullopt;
    return std::move(*note);
}

std::vector<Note> read_note_file(std::span<const std::filesystem::path> paths, UndeletableNotes& undeletable) {
    std::vector<Note> notes;
    for (const auto& path : paths) {
        const std::string name = path.filename().native();
        if (undeletable.contains(name)) continue;
        const auto bytes = handed_over_notes::read_small_file(path);
        // Deleted whatever it held, so that no note is ever taken twice; one
        // that stays is remembered instead, and taken this once.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            const std::string reason = base::system_error_text(errno);
            if (undeletable.remember(name))
                journal::write_line(journal::Level::Warning, "instance",
                                    "the hand-over note " + base::lossy_utf8(path.native()) +
                                        " cannot be deleted (" + reason + "); it is passed over from now on");
        }
        if (!bytes) continue;
        if (auto note = parse_note(*bytes)) notes.push_back(std::move(*note));
    }
    return notes;
}

std::vector<Note> read_handed_over_notes(const std::filesystem::path& instance_folder,
                                         UndeletableNotes& undeletable) {
    std::vector<std::filesystem::path> paths;
    DIR* listing = ::opendir(instance_folder.c_str());
    if (listing == nullptr) return {};
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name.ends_with(".note")) paths.push_back(instance_folder / std::string(name));
    }
    ::closedir(listing);
    std::sort(paths.begin(), paths.end(),
              [](const auto& a, const auto& b) { return a.filename().native() < b.filename().native(); });
    return read_note_file(paths, undeletable);
}

std::string describe_handed_over_link(std::string_view link) {
    // Outside input: ill-formed bytes become U+FFFD, so the cut falls
    // between whole characters, and so do control characters, which would
    // break the journal's line or reach a terminal that shows it.
    const std::string text = base::lossy_printable_utf8(link);
    std::string line = "a morvalet: link was handed over and nothing in it is acted on: ";
    const std::string_view kept = base::first_code_points(text, handed_over_notes::longest_link_shown);
    line += kept;
    if (kept.size() < text.size()) line += "…";
    return line;
}

}  // namespace morvalet::link
