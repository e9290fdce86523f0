/*
 * Test helpers for the history: the fixed song in the diagram, stamps, covers and transactions
 * built by hand, and a Computer that records real edits. Every song object carries replica 9,
 * which matches the creator stored_of records. A Computer allocates from sequence 100 of its own
 * replica, so its new ids do not clash with the song's. stored_of puts transactions into a
 * journal, and materialize_all replays the whole journal.
 */
#pragma once
// A small song and computers that edit it apart, for the history tests.
//
//   master (9,1)
//   ├── group "Group" (9,2) ── track "Child" (9,3): reverb (9,12), clip (9,6)
//   ├── track "Bass" (9,7): synth (9,8) with a cutoff point (9,9)
//   └── track "Empty" (9,13)
//
// The clip shows the notes content (9,4) holding the note (9,5); a send
// (9,11) goes from "Child" to "Bass"; a marker (9,10).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "commands/apply_command.hpp"
#include "commands/edit_command.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "session/session.hpp"
#include "versioning/history.hpp"
#include "versioning/materialize.hpp"

namespace morvalet::versioning::testing {

using model::ObjectId;
using units::Rational;

// For example, song_id(3) is {9, 3}, the track "Child".
inline ObjectId song_id(std::uint64_t sequence) { return {9, sequence}; }

inline const ObjectId master = song_id(1), group = song_id(2), child = song_id(3), notes = song_id(4),
                      note = song_id(5), clip = song_id(6), bass = song_id(7), synth = song_id(8),
                      point = song_id(9), marker = song_id(10), send = song_id(11), reverb = song_id(12),
                      empty = song_id(13);

// The result of from_bytes is dereferenced unchecked, so callers pass a byte it accepts.
inline model::OrderKey key(std::uint8_t byte) { return *model::OrderKey::from_bytes({byte}); }
inline model::ParameterName parameter(std::string_view text) { return model::ParameterName::builtin(text); }
inline Rational beats(std::int64_t numerator) { return rational::exact(numerator, 1); }

inline const model::AutomationTarget cutoff{synth, model::ParameterName::builtin("cutoff")};

// The order byte sets sibling order: under master, Group 0x40 comes before Bass 0xA0 and Empty
// 0xC0.
inline model::TrackRecord track_record(ObjectId id, ObjectId parent, std::uint8_t order, const char* name) {
    return {id, parent, key(order), name, model::TrackColor::blue, {}};
}

// Every built-in device gets order key 0x80; each track here holds at most one.
inline model::DeviceRecord builtin(ObjectId id, ObjectId track, model::DeviceKind kind) {
    return device::new_builtin(id, track, key(0x80), kind);
}

inline model::ProjectRecord song() {
    // The allocator starts replica 9 at sequence 1, the same replica as the fixed ids added below.
    model::IdAllocator allocator{9, 1};
    model::ProjectRecord project = *model::new_project(allocator);
    for (const auto& track : {track_record(group, master, 0x40, "Group"), track_record(child, group, 0x80, "Child"),
                              track_record(bass, master, 0xA0, "Bass"), track_record(empty, master, 0xC0, "Empty")})
        project.tracks.emplace(track.id, track);
    project.contents.emplace(
        notes, model::ContentRecord{model::NoteMap{{note, model::NoteRecord{note, 6000, beats(0), beats(1), 100}}}});
    project.clips.emplace(clip, *model::clip_new("Riff", clip, child, notes, beats(0), beats(4)));
    project.sends.emplace(send, model::SendRecord{send, child, bass, -6});
    project.devices.emplace(synth, builtin(synth, bass, model::DeviceKind::synth));
    project.devices.emplace(reverb, builtin(reverb, child, model::DeviceKind::reverb));
    project.automation[cutoff].emplace(point, model::PointRecord{point, beats(0), 1000});
    project.markers.emplace(marker, model::Marker{marker, beats(8), "Chorus"});
    return project;
}

// The arguments run physical, replica, logical, unlike Timestamp's own physical, logical, replica
// order. For example, stamp(5, 2) gives {5, 0, 2}.
inline commands::Timestamp stamp(std::uint64_t physical, std::uint64_t replica, std::uint32_t logical = 0) {
    return {physical, logical, replica};
}

inline commands::Covers covers(std::initializer_list<commands::Timestamp> stamps) {
    commands::Covers result;
    // Each stamp is raised into the covers in turn, starting from empty covers.
    for (const auto& s : stamps) commands::raise_covers(result, s);
    return result;
}

inline Transaction transaction(commands::Timestamp id, commands::Covers seen, std::vector<command::Operation> operations,
                               std::optional<commands::Timestamp> undoes = std::nullopt) {
    // Every hand-built transaction is tagged rename_project whatever its operations hold.
    return Transaction{undoes, std::move(operations), id, std::move(seen), command::EditKind::rename_project};
}

// One computer editing its own copy of the song; its transactions have seen
// only what it recorded itself and what it is told it has seen.
struct Computer {
    session::Session session;

    // The allocator starts at sequence 100, which keeps new ids clear of the song's sequences 1 to
    // 13.
    Computer(std::uint64_t replica, const model::ProjectRecord& start)
        : session(session::make_session(start, model::IdAllocator{replica, 100})) {}

    Transaction edit(const command::EditCommand& command, std::uint64_t now) {
        auto recorded = session::apply_command(session, command, now);
        // Failures are reported with ADD_FAILURE rather than aborting, so the test continues; a
        // refused edit or one that recorded nothing then yields an empty Transaction.
        if (!recorded) ADD_FAILURE() << "the edit was refused: " << session::describe(recorded.error());
        else if (!*recorded) ADD_FAILURE() << "the edit recorded nothing";
        if (!recorded || !*recorded) return Transaction{};
        return session.transactions.back();
    }
    // Raises this computer's covers to the other transaction's id, so edits recorded afterwards
    // have seen it.
    void has_seen(const Transaction& other) { commands::raise_covers(session.covers, other.id); }
};

inline StoredPart stored_of(std::vector<Transaction> transactions, model::ProjectRecord initial = song()) {
    // The creator is replica 9 and there is no checkpoint. A transaction whose id is already in
    // the journal is dropped without notice.
    StoredPart stored{std::move(initial), 9, std::nullopt, {}};
    for (auto& t : transactions) add_to_journal(stored, std::move(t));
    return stored;
}

inline commands::Covers covers_of_all(const StoredPart& stored) {
    commands::Covers result;
    // Raising by every journal id makes covers that include every transaction, so materialize_all
    // replays the whole journal.
    for (const auto& [id, t] : stored.journal) commands::raise_covers(result, id);
    return result;
}

inline MaterialisedLine materialize_all(const StoredPart& stored) {
    return materialize_state(stored, covers_of_all(stored));
}

inline std::vector<const Transaction*> pointers(const std::vector<Transaction>& transactions) {
    std::vector<const Transaction*> result;
    // The pointers point into the given vector, so they stay valid only while that vector lives
    // and is not resized.
    for (const auto& t : transactions) result.push_back(&t);
    return result;
}

}  // namespace morvalet::versioning::testing
