#pragma once
// The running studio's side of hand-over notes: each note is read once and
// deleted whether or not it could be used, and a handed-over link is only
// written to the journal.
#include <filesystem>
#include <optional>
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

// The note of one file's bytes: an object with at most the members "project"
// and "link" (text or null), or the array [project, link]; none otherwise.
std::optional<Note> parse_note(std::string_view bytes);

// Reads and deletes each file in turn; the valid notes in that order.
std::vector<Note> read_note_file(std::span<const std::filesystem::path> paths);

// The notes of the instance folder in name order (the order they were
// written), each deleted once read; none when the folder cannot be listed.
std::vector<Note> read_handed_over_notes(const std::filesystem::path& instance_folder);

// The journal message (level I, target "link") for a link handed over by a
// note: the link cut after 256 characters with "…".
std::string describe_handed_over_link(std::string_view link);

}  // namespace morvalet::link
