#pragma once
// What the studio remembers of the maker's two announcement files between
// runs, kept in "announcements.json" beside "settings.json".
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "announcements/notices_file.hpp"
#include "announcements/update_file.hpp"

namespace morvalet::announcements {

// What is remembered of one file; the pair of sequences never goes back.
struct Accepted {
    std::uint64_t certificate_sequence = 0;
    std::uint64_t highest_sequence = 0;
    bool newer_format = false;
    friend bool operator==(const Accepted&, const Accepted&) = default;
};

struct State {
    std::uint32_t format = 0;  // as read; always written as 2
    Accepted updates;
    Accepted notices;
    std::optional<UpdateManifest> update_file;
    std::optional<Version> dismissed_update;
    std::optional<NoticeFile> notice_file;
    std::vector<std::string> shown;  // ids in the order first shown, no repeats
    friend bool operator==(const State&, const State&) = default;
};

// Never fails: a file that is missing, unreadable, malformed or of format 3
// or more gives the default state. An empty path gives it too.
State read_state(const std::filesystem::path& path);

// The same for the file's text.
State read_state_text(std::string_view text);

// Writes "announcements.json.part" beside the target and renames it over
// the target (neither synced); the system's text of the first failure.
// Writes from different threads happen one at a time.
std::expected<void, std::string> write_state(const State& state, const std::filesystem::path& path);

std::string state_text(const State& state);

// Appends the id unless an equal one is there.
void add_shown(State& state, const std::string& id);

// Keeps in "shown" only the ids of the notices read from the kept notices
// file, in their order; without a kept file "shown" stays as it is.
void prune_shown(State& state, std::string_view site_domain);

}  // namespace morvalet::announcements
