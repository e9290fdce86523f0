#pragma once
// The running studio's side of hand-over notes: each note is read once and
// deleted whether or not it could be used, and a handed-over link is only
// written to the journal.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::link {

struct Note {
    std::optional<std::filesystem::path> project;
    std::optional<std::string> link;
    bool operator==(const Note&) const = default;
};

// The notes, by file name, that could not be deleted once read: the reader
// and the watch pass them over from then on, so that a note left behind is
// neither taken again nor wakes the window loop for ever. Shared by the
// window handler and the watch thread.
class UndeletableNotes {
public:
    bool contains(std::string_view name) const;
    // True the first time `name` is remembered.
    bool remember(std::string name);

private:
    mutable std::mutex lock_;
    std::set<std::string, std::less<>> names_;
};

// The note of one file's bytes: an object with at most the members "project"
// and "link" (text or null), or the array [project, link]; none otherwise.
std::optional<Note> parse_note(std::string_view bytes);

// Reads and deletes each file in turn; the valid notes in that order. A
// file that cannot be deleted is remembered in `undeletable`, with one
// journal line naming it, and passed over when it comes again.
std::vector<Note> read_note_file(std::span<const std::filesystem::path> paths, UndeletableNotes& undeletable);

// The notes of the instance folder in name order (the order they were
// written), each deleted once read; none when the folder cannot be listed.
std::vector<Note> read_handed_over_notes(const std::filesystem::path& instance_folder,
                                         UndeletableNotes& undeletable);

// The journal message (level I, target "link") for a link handed over by a
// note: the link cut after 256 characters with "…".
std::string describe_handed_over_link(std::string_view link);

}  // namespace morvalet::link
