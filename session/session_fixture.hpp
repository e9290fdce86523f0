/*
 * Gives the session tests a fresh session over the commands' fixture song, with ids drawn for
 * replica 1 from sequence 100. Snapshot copies what a refused call must not change and later
 * checks it field by field. same_operation compares two operations by their variant alternative
 * and then by the payload that alternative carries.
 */
#pragma once
// Sessions over the commands' small song, and helpers that compare what
// tests need to see unchanged.
#include <gtest/gtest.h>

#include "commands/song_fixture.hpp"
#include "session/session.hpp"

namespace morvalet::session::testing {

using namespace command::testing;
namespace edit = command::edit;
namespace op = command::operation;
namespace fv = command::field_value;
using command::EditCommand;
using command::EditError;
using command::Field;
using command::FieldKind;
using command::Placement;

inline constexpr std::uint64_t own_replica = 1;

// Ids drawn by edits start at sequence 100 for the own replica, which the tests check as
// ObjectId{1, 100}.
inline Session fresh_session() { return make_session(song(), model::IdAllocator{own_replica, 100}); }

// What a refused call must leave as it was.
struct Snapshot {
    model::ProjectRecord state;
    Timestamp clock;
    Covers covers;
    std::vector<Timestamp> undo_stack;
    std::vector<Timestamp> redo_stack;
    // Only the count of transactions is kept, so a refused call must not append one; their
    // contents are not compared.
    std::size_t transactions = 0;

    explicit Snapshot(const Session& s)
        : state(s.state), clock(s.clock), covers(s.covers), undo_stack(s.undo_stack), redo_stack(s.redo_stack),
          transactions(s.transactions.size()) {}

    // Each field uses EXPECT, so one check reports every difference instead of stopping at the
    // first; the allocator and the gesture are not compared.
    void expect_same_as(const Session& s) const {
        EXPECT_EQ(s.state, state);
        EXPECT_EQ(s.clock, clock);
        EXPECT_EQ(s.covers, covers);
        EXPECT_EQ(s.undo_stack, undo_stack);
        EXPECT_EQ(s.redo_stack, redo_stack);
        EXPECT_EQ(s.transactions.size(), transactions);
    }
};

// Two operations are the same change: assigns by field and values, the
// others by the records they carry.
inline bool same_operation(const command::Operation& a, const command::Operation& b) {
    // Operations of different alternatives are never the same change, and checking the index first
    // means the std::get on `b` below cannot throw.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b]<class T>(const T& x) {
            // T is `a`'s alternative, which after the index check is also `b`'s.
            auto const& y = std::get<T>(b);
            // Field values go through field_values_equal rather than ==.
            if constexpr (std::is_same_v<T, op::Assign>)
                return x.field == y.field && command::field_values_equal(x.from, y.from) &&
                       command::field_values_equal(x.to, y.to);
            else if constexpr (std::is_same_v<T, op::CreateContent> || std::is_same_v<T, op::DeleteContent>)
                return x.id == y.id && x.content == y.content;
            else if constexpr (std::is_same_v<T, op::InsertNote> || std::is_same_v<T, op::RemoveNote>)
                return x.content == y.content && x.note == y.note;
            else if constexpr (std::is_same_v<T, op::InsertPoint> || std::is_same_v<T, op::RemovePoint>)
                return x.target == y.target && x.point == y.point;
            else if constexpr (std::is_same_v<T, op::CreateTrack> || std::is_same_v<T, op::DeleteTrack>)
                return x.track == y.track;
            else if constexpr (std::is_same_v<T, op::CreateClip> || std::is_same_v<T, op::DeleteClip>)
                return x.clip == y.clip;
            else if constexpr (std::is_same_v<T, op::CreateSend> || std::is_same_v<T, op::DeleteSend>)
                return x.send == y.send;
            else if constexpr (std::is_same_v<T, op::CreateMarker> || std::is_same_v<T, op::DeleteMarker>)
                return x.marker == y.marker;
            else if constexpr (std::is_same_v<T, op::CreateTempoChange> || std::is_same_v<T, op::DeleteTempoChange>)
                return x.change == y.change;
            else
                return x.device == y.device;
        },
        a);
}

}  // namespace morvalet::session::testing
