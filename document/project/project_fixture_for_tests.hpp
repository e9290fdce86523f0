#pragma once
// For the tests and benchmarks of packing: a real project folder whose
// history adds a track, one audio clip per recording kept in its store, and
// some renames after them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "model/project.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document::testing {

inline constexpr std::uint64_t fixture_replica = 7;

inline versioning::History empty_history() {
    model::IdAllocator ids{fixture_replica, 1};
    auto song = model::new_project(ids);
    if (!song) std::abort();
    auto assembled = versioning::assemble_history(
        versioning::StoredPart{*song, fixture_replica, std::nullopt, {}}, fixture_replica, {}, {}, {}, {});
    if (!assembled) std::abort();
    return std::move(*assembled);
}

inline void perform(versioning::History& history, const command::EditCommand& command) {
    static std::uint64_t now = 1'000'000;
    auto performed = versioning::perform_command(history, command, ++now);
    if (!performed || !*performed) std::abort();
}

// Adds a track with one clip per recording, then `renames` renames of the
// project, the last one naming it "Song".
inline void add_edits(versioning::History& history, const std::vector<units::ContentHash>& recordings,
                      std::size_t renames) {
    perform(history, command::edit::AddTrack{std::nullopt, command::Placement::last(), "Takes", std::nullopt});
    model::ObjectId track{};
    for (const auto& [id, record] : versioning::current_project(history).tracks)
        if (record.name == "Takes") track = id;
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        model::AudioReferenceRecord audio;
        audio.recording = recordings[i];
        perform(history,
                command::edit::CreateAudioClip{track, rational::exact(static_cast<std::int64_t>(4 * i), 1),
                                               rational::exact(4, 1), "Take " + std::to_string(i), audio});
    }
    for (std::size_t i = 0; i < renames; ++i)
        perform(history, command::edit::RenameProject{i + 1 == renames ? "Song" : "Draft " + std::to_string(i)});
}

struct FixtureProject {
    std::filesystem::path folder;
    units::ContentHash head;
    std::vector<units::ContentHash> recordings;  // in the order of their clips
    versioning::History history;                 // as saved
};

// Creates the project in `folder` (which must not hold one yet) over
// recordings already in its store; needs a runtime folder for the project
// lock, which is released on return.
inline FixtureProject make_project_over(const std::filesystem::path& folder,
                                        std::vector<units::ContentHash> recordings, std::size_t renames) {
    FixtureProject made{folder, {}, std::move(recordings), empty_history()};
    add_edits(made.history, made.recordings, renames);
    auto opened = create_project(std::make_unique<VersionedHistory>(made.history), new_identity_text(),
                                 fixture_replica, folder);
    if (!opened) std::abort();
    made.head = opened->head;
    return made;
}

inline FixtureProject make_project(const std::filesystem::path& folder,
                                   const std::vector<std::vector<std::uint8_t>>& recordings,
                                   std::size_t renames) {
    auto store = store::Store::open(folder / "objects");
    if (!store) std::abort();
    std::vector<units::ContentHash> stored;
    for (const auto& bytes : recordings) stored.push_back(store->write_bytes(bytes).value());
    return make_project_over(folder, std::move(stored), renames);
}

}  // namespace morvalet::document::testing
