/*
 * Checks materialize_state and checkpoint_serves on small journals over the fixture's song. The
 * cases cover which transactions a line's covers select and when a checkpoint is used as the
 * start, seen through its name, skipped count and contest. They also cover how failed operations
 * are counted while the rest still apply. The last cases check that a new instrument replaces a
 * track's old one, and that the old one stays when the new one's creation fails.
 */
#include "versioning/materialize.hpp"

#include <gtest/gtest.h>

#include "versioning/history_fixture.hpp"

namespace morvalet::versioning {
namespace materialize_test {

using namespace testing;
namespace op = command::operation;
namespace fv = command::field_value;
using command::Field;
using command::FieldKind;

// Assigns the project name from `from` to `to`.
op::Assign rename_project(const char* from, const char* to) {
    return op::Assign{Field::song(FieldKind::project_name), fv::Name{from}, fv::Name{to}};
}

TEST(MaterializeState, AnEmptyJournalGivesTheFirstState) {
    const StoredPart stored = stored_of({});
    // Covers naming a stamp absent from the journal still select nothing.
    const MaterialisedLine line = materialize_state(stored, covers({stamp(5, 1)}));
    EXPECT_EQ(line.state, stored.initial);
    EXPECT_TRUE(line.transactions.empty());
    EXPECT_TRUE(line.divergences.empty());
    EXPECT_EQ(line.skipped, 0u);
    EXPECT_TRUE(line.contests.empty());
}

TEST(MaterializeState, CoversChooseTheTransactionsOfTheLine) {
    const StoredPart stored = stored_of({
        transaction(stamp(10, 1), {}, {rename_project("Untitled", "One")}),
        transaction(stamp(11, 2), {}, {rename_project("Untitled", "Two")}),
        transaction(stamp(12, 1), covers({stamp(10, 1)}), {rename_project("One", "Three")}),
    });
    // Empty covers select no transaction.
    EXPECT_TRUE(covered_transactions(stored.journal, {}).empty());
    // 12@1 is left out because the line does not cover it, so its rename to Three never applies.
    const MaterialisedLine line = materialize_state(stored, covers({stamp(10, 1), stamp(11, 2)}));
    ASSERT_EQ(line.transactions.size(), 2u);
    EXPECT_EQ(line.transactions[0].id, stamp(10, 1));
    EXPECT_EQ(line.transactions[1].id, stamp(11, 2));
    // Replay follows stamp order, so the rename at 11@2 lands last.
    EXPECT_EQ(line.state.name, "Two");
}

// The checkpoint is told apart from the first state by its name and by the
// skipped count and contest it carries.
TEST(MaterializeState, UsesTheCheckpointOnlyWhenItServesTheLine) {
    const Contest old_contest{deleted::Marker{marker}, stamp(1, 1), stamp(1, 2)};
    // Transactions under the checkpoint set the metronome; those after it set the swing and carry
    // their own seen covers.
    const auto under = [](std::uint64_t physical, std::uint64_t replica) {
        return transaction(stamp(physical, replica), {}, {op::Assign{Field::song(FieldKind::metronome), fv::Flag{false},
                                                                     fv::Flag{true}}});
    };
    const auto after = [](std::uint64_t physical, std::uint64_t replica, commands::Covers seen) {
        return transaction(stamp(physical, replica), std::move(seen), {op::Assign{Field::song(FieldKind::swing),
                                                                                  fv::Swing{0}, fv::Swing{20}}});
    };
    const commands::Covers checkpoint_covers = covers({stamp(10, 1), stamp(11, 2)});

    struct Case {
        const char* name;
        commands::Covers checkpoint_covers;
        std::uint64_t count;
        std::vector<Transaction> journal;
        commands::Covers line;
        bool used;
    };
    // In the first case, empty covers include empty covers and nothing is covered, so 0 under
    // equals the count of 0. In the fifth, 5@2 falls under covers holding 11@2, giving 3 under
    // against a count of 2. In the sixth, only 2 lie under a count of 3.
    const Case cases[] = {
        {"count 0 over an empty line", {}, 0, {}, {}, true},
        {"everything fits", checkpoint_covers, 2,
         {under(10, 1), under(11, 2), after(20, 3, checkpoint_covers)},
         covers({stamp(10, 1), stamp(11, 2), stamp(20, 3)}), true},
        {"the line does not include its covers", checkpoint_covers, 2, {under(10, 1), under(11, 2)},
         covers({stamp(10, 1)}), false},
        {"a later transaction had not seen it", checkpoint_covers, 2,
         {under(10, 1), under(11, 2), after(20, 3, covers({stamp(10, 1)}))},
         covers({stamp(10, 1), stamp(11, 2), stamp(20, 3)}), false},
        {"more transactions under its covers than counted", checkpoint_covers, 2,
         {under(5, 2), under(10, 1), under(11, 2)}, checkpoint_covers, false},
        {"fewer transactions under its covers than counted", checkpoint_covers, 3, {under(10, 1), under(11, 2)},
         checkpoint_covers, false},
    };
    for (const Case& c : cases) {
        StoredPart stored = stored_of(c.journal);
        model::ProjectRecord at_checkpoint = song();
        at_checkpoint.name = "At the checkpoint";
        at_checkpoint.metronome = true;
        // The checkpoint's state differs from the first state in its name and metronome, and it
        // carries old_contest and a skipped count of 7.
        stored.checkpoint = Checkpoint{at_checkpoint, {old_contest}, c.checkpoint_covers, c.count, 7};

        const MaterialisedLine line = materialize_state(stored, c.line);
        EXPECT_EQ(line.state.name, c.used ? "At the checkpoint" : "Untitled") << c.name;
        EXPECT_EQ(line.skipped, c.used ? 7u : 0u) << c.name;
        EXPECT_EQ(line.contests, c.used ? std::vector{old_contest} : std::vector<Contest>{}) << c.name;
        // Whether or not the checkpoint is used, every covered transaction is listed.
        EXPECT_EQ(line.transactions.size(), covered_transactions(stored.journal, c.line).size()) << c.name;
        EXPECT_EQ(checkpoint_serves(*stored.checkpoint, c.line, covered_transactions(stored.journal, c.line)), c.used)
            << c.name;
    }
}

TEST(MaterializeState, AFailedOperationIsCountedAndTheRestStillApply) {
    const auto song_now = song();
    const StoredPart stored = stored_of({
        transaction(stamp(10, 1), {}, {op::DeleteMarker{song_now.markers.at(marker)}}),
        transaction(stamp(11, 1), covers({stamp(10, 1)}),
                    {op::Assign{Field::of(FieldKind::marker_name, marker), fv::Name{"Chorus"}, fv::Name{"Outro"}},
                     rename_project("Untitled", "Song")}),
    });
    // The marker is deleted at 10@1, so renaming it at 11@1 fails and counts once, while the
    // project rename in the same transaction still applies.
    const MaterialisedLine line = materialize_all(stored);
    EXPECT_EQ(line.skipped, 1u);
    EXPECT_FALSE(line.state.markers.contains(marker));
    EXPECT_EQ(line.state.name, "Song");
}

TEST(MaterializeState, ANewInstrumentReplacesTheTracksOldOneWithItsCurves) {
    const model::DeviceRecord drums = builtin(song_id(30), bass, model::DeviceKind::drums);
    const StoredPart stored = stored_of({
        transaction(stamp(10, 2), {}, {op::CreateDevice{drums}}),
        transaction(stamp(11, 2), covers({stamp(10, 2)}), {op::CreateDevice{drums}}),
    });
    // The first creation takes synth and its cutoff curve off bass. The second carries the drums'
    // own id, so it fails rather than removing anything.
    const MaterialisedLine line = materialize_all(stored);
    EXPECT_TRUE(line.state.devices.contains(drums.id));
    EXPECT_FALSE(line.state.devices.contains(synth));
    EXPECT_FALSE(line.state.automation.contains(cutoff));
    // Creating the same instrument again removes nothing; it fails to apply.
    EXPECT_EQ(line.skipped, 1u);
    EXPECT_EQ(line.state.devices.size(), 2u);  // the drums and the reverb
}

TEST(MaterializeState, AFailedInstrumentCreationKeepsTheOldInstrument) {
    // The new instrument reuses the reverb's id, so it cannot be created.
    const model::DeviceRecord clashing = builtin(reverb, bass, model::DeviceKind::drums);
    const StoredPart stored = stored_of({transaction(stamp(10, 2), {}, {op::CreateDevice{clashing}})});
    // synth is taken out and the creation fails on the clash. synth then goes back with its
    // curves, so the whole song equals the first state.
    const MaterialisedLine line = materialize_all(stored);
    EXPECT_EQ(line.skipped, 1u);
    EXPECT_EQ(line.state, stored.initial);
}

}  // namespace
}  // namespace morvalet::versioning
