/*
 * Helpers for tests of lines of work. A History is assembled from a StoredPart of song() with an
 * empty journal. Edits from other replicas come from a throwaway session over that same song, and
 * results of performed edits are unwrapped to their stamp. The expect_ checks walk the main line
 * and every idea that has a line, so a test can call them after any edit.
 */
#pragma once
// Open histories over the commands' small song (created by replica 1), edited
// here as replica 7, and the checks every history must pass after any step.
#include <initializer_list>

#include <gtest/gtest.h>

#include "commands/song_fixture.hpp"
#include "session/session.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::versioning::lines_testing {

using namespace command::testing;
namespace edit = command::edit;
namespace fv = command::field_value;
using command::EditKind;
using command::Field;
using command::FieldKind;
using command::Placement;

inline constexpr std::uint64_t creator = 1;
inline constexpr std::uint64_t here = 7;

// Each stamp is folded in with raise_covers; an empty list gives default-constructed covers.
inline Covers covers_with(std::initializer_list<Timestamp> stamps) {
    Covers result;
    for (auto const& stamp : stamps) commands::raise_covers(result, stamp);
    return result;
}

// A transaction another computer made over the song, having seen `seen`.
inline Transaction made_elsewhere(std::uint64_t replica, const command::EditCommand& command, std::uint64_t now,
                                  Covers seen = {}) {
    // The other replica's ids start at 100. Its clock is set to physical time now - 1 on that
    // replica before the command runs at now; for example, now 50 gives {49, 0, replica}.
    auto session = session::make_session(song(), model::IdAllocator{replica, 100});
    session.covers = std::move(seen);
    session.clock = Timestamp{now - 1, 0, replica};
    auto const result = session::apply_command(session, command, now);
    if (!result || !*result) ADD_FAILURE() << "the edit elsewhere recorded nothing";
    // The transaction just recorded is the session's last.
    return session.transactions.back();
}

inline StoredPart fresh_stored() { return StoredPart{song(), creator, std::nullopt, {}}; }

inline History new_history() {
    // Replica `here`, with no main line, idea events, joined ideas or version events given.
    auto assembled = assemble_history(fresh_stored(), here, {}, {}, {}, {});
    if (!assembled) ADD_FAILURE() << "a new history did not assemble";
    return std::move(*assembled);
}

inline Timestamp recorded(const Performed& result) {
    EXPECT_TRUE(result && *result);
    // Performed is doubly wrapped; if either layer is empty the expectation fails and a default
    // Timestamp comes back.
    return result && *result ? **result : Timestamp{};
}

// at() throws when the track is not in the song.
inline float volume_in(const model::ProjectRecord& song, ObjectId track) { return song.tracks.at(track).mixer.volume; }

// Every transaction a line's session holds is in the journal and inside the
// line's covers.
inline void expect_journalled(const History& history, const LineOfWork& line, const char* which) {
    for (auto const& transaction : line.session.transactions) {
        EXPECT_TRUE(history.stored.journal.contains(transaction.id))
            << which << ": " << transaction.id.physical << "." << transaction.id.logical << "@"
            << transaction.id.replica << " is not journalled";
        EXPECT_TRUE(covers_include_stamp(line.covers, transaction.id))
            << which << ": " << transaction.id.physical << "@" << transaction.id.replica << " is not covered";
    }
}

inline void expect_all_journalled(const History& history) {
    expect_journalled(history, history.main, "main line");
    for (auto const& [id, idea] : history.ideas) {
        // An idea without a line has nothing to check; one with a line must keep its covers equal
        // to that line's.
        if (!idea.line) continue;
        expect_journalled(history, *idea.line, "idea");
        EXPECT_EQ(idea.covers, idea.line->covers);
    }
}

}  // namespace morvalet::versioning::lines_testing
