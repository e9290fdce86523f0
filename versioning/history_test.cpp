/*
 * Tests the journal and covers helpers: adding a transaction under its stamp, finding a replica's
 * newest stamp, and comparing covers for equality and for including one stamp. In these cases the
 * second argument of the fixture's stamp() is the replica.
 */
#include "versioning/history.hpp"

#include <gtest/gtest.h>

#include "versioning/history_fixture.hpp"

namespace morvalet::versioning {
namespace history_test {

using namespace testing;
namespace op = command::operation;
namespace fv = command::field_value;
using command::Field;
using command::FieldKind;

// A one-operation transaction that renames the project from "Untitled" to `name`, so tests can
// tell apart two transactions that share a stamp.
Transaction naming(commands::Timestamp id, const char* name) {
    return transaction(id, {}, {op::Assign{Field::song(FieldKind::project_name), fv::Name{"Untitled"}, fv::Name{name}}});
}

TEST(Journal, AnIdIsAddedOnceAndTheFirstTransactionKept) {
    StoredPart stored = stored_of({});
    EXPECT_TRUE(add_to_journal(stored, naming(stamp(10, 1), "First")));
    // The same stamp again is refused, and the first transaction stays in place.
    EXPECT_FALSE(add_to_journal(stored, naming(stamp(10, 1), "Second")));
    ASSERT_EQ(stored.journal.size(), 1u);
    const auto& assign = std::get<op::Assign>(stored.journal.at(stamp(10, 1)).operations.front());
    EXPECT_EQ(std::get<fv::Name>(assign.to).text, "First");
}

TEST(Journal, TheNewestStampOfAReplica) {
    const StoredPart stored = stored_of({naming(stamp(10, 1), "A"), naming(stamp(12, 1), "B"), naming(stamp(20, 2), "C"),
                                         naming(stamp(12, 1, 3), "D")});
    // stamp(12, 1, 3) is ordered after both stamp(12, 1) and stamp(10, 1), so it is replica 1's
    // newest.
    EXPECT_EQ(newest_stamp_of(stored, 1), stamp(12, 1, 3));
    EXPECT_EQ(newest_stamp_of(stored, 2), stamp(20, 2));
    EXPECT_EQ(newest_stamp_of(stored, 3), std::nullopt);
}

TEST(Covers, EqualOnlyWithTheSameEntriesAndWholeStamps) {
    struct Case {
        commands::Covers a, b;
        bool equal;
    };
    // Entry order does not matter; a differing third argument or an extra entry makes covers
    // unequal.
    const Case cases[] = {
        {{}, {}, true},
        {{}, covers({stamp(1, 1)}), false},
        {covers({stamp(5, 1), stamp(6, 2)}), covers({stamp(6, 2), stamp(5, 1)}), true},
        {covers({stamp(5, 1), stamp(6, 2)}), covers({stamp(5, 1), stamp(6, 2, 1)}), false},
        {covers({stamp(5, 1)}), covers({stamp(5, 1), stamp(6, 2)}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(covers_equal(c.a, c.b), c.equal);
        // Each case is checked both ways, so equality must be symmetric.
        EXPECT_EQ(covers_equal(c.b, c.a), c.equal);
    }
    // Inclusion of one stamp: an entry for its replica not ordered before it.
    const commands::Covers seen = covers({stamp(5, 1, 2)});
    EXPECT_TRUE(covers_include_stamp(seen, stamp(5, 1, 2)));
    // stamp(5, 1, 1) comes before the entry stamp(5, 1, 2), so it is included; stamp(5, 1, 3)
    // comes after it, and replica 2 has no entry at all.
    EXPECT_TRUE(covers_include_stamp(seen, stamp(5, 1, 1)));
    EXPECT_FALSE(covers_include_stamp(seen, stamp(5, 1, 3)));
    EXPECT_FALSE(covers_include_stamp(seen, stamp(1, 2)));
}

}  // namespace
}  // namespace morvalet::versioning
