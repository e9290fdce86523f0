/*
 * Builds small histories and checkpoints by hand for the storage tests, with every timestamp given
 * explicitly. history_of appends renames through add, which raises the main covers before
 * journaling each transaction. rich_history adds idea, join and version events and a rename from a
 * second replica on top of that. checkpoint_of reads the covers and journal size at the moment it
 * is called, so it must come after the last add it should cover. reference_lines and text_of read
 * back what a store wrote.
 */
#pragma once
// Histories built by hand for the tests of storing and loading: renames
// stamped as given, a checkpoint, idea and version events.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/project.hpp"
#include "storage/store.hpp"
#include "storage/test_support.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning::testing {

namespace o = command::operation;
namespace fv = command::field_value;

// The logical part is always 0, and the replica defaults to 9, the same computer that creates the
// fixture songs.
inline Timestamp at(std::uint64_t physical, std::uint64_t replica = 9) { return {physical, 0, replica}; }

inline model::ProjectRecord first_song(std::uint64_t creator = 9) {
    model::IdAllocator ids{creator, 1};
    return *model::new_project(ids);
}

// Every rename records "Untitled" as the old name, whatever an earlier rename set, and undoes no
// other transaction.
inline Transaction renaming(Timestamp id, std::string name) {
    return Transaction{std::nullopt,
                       {o::Assign{command::Field::song(command::FieldKind::project_name), fv::Name{"Untitled"},
                                  fv::Name{std::move(name)}}},
                       id,
                       {},
                       command::EditKind::rename_project};
}

inline void add(History& history, Transaction transaction) {
    // The id is read here, before the transaction is moved into the journal on the next line.
    commands::raise_covers(history.main.covers, transaction.id);
    add_to_journal(history.stored, std::move(transaction));
}

// `count` renames by computer 9, one millisecond apart from 1000 on.
inline History history_of(std::size_t count) {
    History history;
    history.replica = 9;
    history.stored.creator = 9;
    history.stored.initial = first_song();
    // For count 2 this adds "Take 0" at 1000 and "Take 1" at 1001, both from replica 9.
    for (std::size_t i = 0; i < count; ++i) add(history, renaming(at(1000 + i), "Take " + std::to_string(i)));
    return history;
}

inline Checkpoint checkpoint_of(const History& history, std::string name) {
    Checkpoint checkpoint;
    checkpoint.state = first_song();
    checkpoint.state.name = std::move(name);
    checkpoint.covers = history.main.covers;
    // The journal is counted at call time, so the checkpoint claims every transaction added so
    // far.
    checkpoint.transaction_count = history.stored.journal.size();
    checkpoint.contests = {Contest{deleted::Track{{9, 40}}, at(1001), at(1002, 4)}};
    checkpoint.skipped = 1;
    return checkpoint;
}

// Ideas, joined ideas, named versions and a checkpoint besides the journal.
inline History rich_history() {
    History history = history_of(5);
    const Covers started = history.main.covers;
    history.idea_events.emplace(at(2000), IdeaEvent{IdeaId{77}, at(2000), idea_change::Started{"Verse idea", started}});
    history.idea_events.emplace(at(2001), IdeaEvent{IdeaId{77}, at(2001), idea_change::Renamed{"Bridge idea"}});
    history.joined_ideas.emplace(IdeaId{77}, 78);
    history.version_events.emplace(
        at(2002), VersionEvent{VersionId{at(2002)}, at(2002), version_change::Named{"Mix 1", started}});
    // Added before the checkpoint, so the checkpoint's covers include replica 4 and its
    // transaction count is 6.
    add(history, renaming(at(3000, 4), "From the laptop"));
    history.stored.checkpoint = checkpoint_of(history, "Checkpointed");
    return history;
}

// The hashes the store reference `name` lists, in its line order.
inline std::vector<std::string> reference_lines(const store::Store& store, const std::string& name = "project") {
    std::istringstream text(store::testing::read_file_text(store.root() / "references" / name));
    std::vector<std::string> lines;
    // getline yields no empty last entry when the file ends in a newline.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace morvalet::versioning::testing
