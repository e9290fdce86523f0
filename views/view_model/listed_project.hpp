#pragma once
// What the projects lists hold: a summary of each kept project folder, or
// why it could not be read, and the deleted projects that can still come
// back. The reading job makes them; the studio keeps the last answer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "document/project/project_listing.hpp"

namespace morvalet::studio {

struct UnreadableProject {
    std::filesystem::path folder;
    std::string problem;  // as the project folder words it
    // The name the rows show, worked out once when the lists arrive so that
    // the rows never read the disk; empty until then.
    std::string name;
    friend bool operator==(const UnreadableProject&, const UnreadableProject&) = default;
};

using ProjectReading = std::variant<document::ProjectSummary, UnreadableProject>;

struct ListedProject {
    ProjectReading read;

    const std::filesystem::path& folder() const {
        if (const auto* summary = std::get_if<document::ProjectSummary>(&read)) return summary->folder;
        return std::get<UnreadableProject>(read).folder;
    }
    const document::ProjectSummary* summary() const { return std::get_if<document::ProjectSummary>(&read); }
};

struct DeletedProject {
    std::filesystem::path folder;  // inside the deleted projects folder
    std::uint64_t deleted = 0;     // milliseconds since 1970
    ProjectReading read;

    const document::ProjectSummary* summary() const { return std::get_if<document::ProjectSummary>(&read); }
};

// Several readings may run at once; each is numbered when it starts, and
// only an answer newer than the last one applied replaces the lists, so a
// slow reading cannot bring back a project deleted or renamed since.
struct ProjectsReadings {
    std::uint64_t started = 0;
    std::uint64_t applied = 0;
};

}  // namespace morvalet::studio
