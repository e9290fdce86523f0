/*
 * Tests line_divergences through materialize_all on stored journals made of fixture transactions
 * and simulated computers. The value tests pit one assignment against a newer one by replica 1
 * while varying its value, its replica and what it had seen. The instrument tests replace a
 * track's instrument on two computers or on one. The deletion fixture deletes a group on one
 * computer while renaming its child on another, then adds keeping, undoing and redoing
 * transactions to check how the answers count.
 */
#include "versioning/divergence.hpp"

#include <gtest/gtest.h>

#include "versioning/history_fixture.hpp"

namespace morvalet::versioning {
namespace divergence_test {

using namespace testing;
namespace op = command::operation;
namespace fv = command::field_value;
namespace edit = command::edit;
using command::Field;
using command::FieldKind;

// The bass track's volume, the one field the value tests contend over.
const Field bass_volume = Field::of(FieldKind::track_volume, bass);

// The `from` part never matters to the value pass, which compares only the `to` part.
op::Assign set_volume(float from, float to) { return op::Assign{bass_volume, fv::Volume{from}, fv::Volume{to}}; }

// Keeps only value items, so instrument and deletion items cannot disturb the count.
std::vector<Divergence::Value> value_items(const MaterialisedLine& line) {
    std::vector<Divergence::Value> values;
    for (const auto& d : line.divergences)
        if (const auto* value = std::get_if<Divergence::Value>(&d.item)) values.push_back(*value);
    return values;
}

// ADD_FAILURE records the failure but returns an empty id, so the test runs on and reports any
// other mismatch.
ObjectId created_device(const Transaction& t) {
    for (const auto& operation : t.operations)
        if (const auto* created = std::get_if<op::CreateDevice>(&operation)) return created->device.id;
    ADD_FAILURE() << "no device was created";
    return {};
}

// std::get throws if the value is not a volume, which fails the test.
float volume_of(const command::FieldValue& value) { return std::get<fv::Volume>(value).db; }

TEST(ValueDivergences, TwoComputersSettingOneFieldDiffer) {
    struct Case {
        const char* name;
        float b_sets;
        commands::Covers b_seen;
        std::uint64_t b_replica;
        bool diverges;
    };
    // The cases: -3 against -6 from another computer diverges; both setting -6 matches the kept
    // value; B having seen A's stamp is ordered; and replica 1 twice is one computer.
    const Case cases[] = {
        {"-6 against -3", -3, {}, 2, true},
        {"both set -6", -6, {}, 2, false},
        {"B had seen A's", -3, covers({stamp(12, 1)}), 2, false},
        {"one computer twice", -3, {}, 1, false},
    };
    for (const Case& c : cases) {
        // B's assignment is the older one whichever computer made it.
        const StoredPart stored = stored_of({transaction(stamp(11, c.b_replica), c.b_seen, {set_volume(0, c.b_sets)}),
                                             transaction(stamp(12, 1), {}, {set_volume(0, -6)})});
        const MaterialisedLine line = materialize_all(stored);
        // Stamp 12 is newest in every case, so -6 is always kept.
        EXPECT_EQ(line.state.tracks.at(bass).mixer.volume, -6) << c.name;
        const auto values = value_items(line);
        ASSERT_EQ(values.size(), c.diverges ? 1u : 0u) << c.name;
        if (!c.diverges) continue;
        EXPECT_EQ(values[0].field, bass_volume);
        EXPECT_EQ(volume_of(values[0].kept), -6);
        EXPECT_EQ(values[0].kept_stamp, stamp(12, 1));
        EXPECT_EQ(volume_of(values[0].other), -3);
        EXPECT_EQ(values[0].other_stamp, stamp(11, 2));
    }
}

// The newest is replica 1's -2 at 15. Replica 2's last is -2 at 14, equal to it, so it is skipped,
// and replica 3's -4 at 12 differs with neither side having seen the other, which gives the single
// item.
TEST(ValueDivergences, EachComputersNewestAssignmentIsComparedWithTheNewest) {
    const StoredPart stored = stored_of({
        transaction(stamp(11, 2), {}, {set_volume(0, -3)}),
        transaction(stamp(12, 3), {}, {set_volume(0, -4)}),
        // B set the field again, to the value that is kept in the end: its
        // older -3 is no longer compared.
        transaction(stamp(14, 2), covers({stamp(11, 2)}), {set_volume(-3, -2)}),
        transaction(stamp(15, 1), {}, {set_volume(0, -2)}),
    });
    const auto values = value_items(materialize_all(stored));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(volume_of(values[0].other), -4);
    EXPECT_EQ(values[0].other_stamp, stamp(12, 3));
    EXPECT_EQ(values[0].kept_stamp, stamp(15, 1));
}

// Both assignments conflict, but the deletion at 13 leaves no field to read, so nothing is listed.
TEST(ValueDivergences, AFieldOfADeletedObjectGivesNothing) {
    const Field empty_volume = Field::of(FieldKind::track_volume, empty);
    const StoredPart stored = stored_of({
        transaction(stamp(11, 2), {}, {op::Assign{empty_volume, fv::Volume{0}, fv::Volume{-3}}}),
        transaction(stamp(12, 1), {}, {op::Assign{empty_volume, fv::Volume{0}, fv::Volume{-6}}}),
        transaction(stamp(13, 1), covers({stamp(11, 2), stamp(12, 1)}),
                    {op::DeleteTrack{track_record(empty, master, 0xC0, "Empty")}}),
    });
    const MaterialisedLine line = materialize_all(stored);
    EXPECT_FALSE(line.state.tracks.contains(empty));
    EXPECT_TRUE(line.divergences.empty());
}

// B's synth, created at 10 and edited at 11, is replaced by A's drums at 12. The item carries B's
// synth with its cutoff of 500, since its edits were followed.
TEST(InstrumentDivergences, TwoInstrumentsAddedApartKeepTheLastAndNameTheOther) {
    Computer a(1, song()), b(2, song());
    const Transaction b_adds = b.edit(edit::ChangeInstrument{empty, model::InstrumentSettings{{model::InstrumentSettings::Synth{}}}}, 10);
    const ObjectId b_synth = created_device(b_adds);
    const Transaction b_sets = b.edit(edit::ChangeSetting{b_synth, parameter("cutoff"), model::ParameterValue::number(500)}, 11);
    const Transaction a_adds = a.edit(edit::ChangeInstrument{empty, model::InstrumentSettings{{model::InstrumentSettings::Drums{}}}}, 12);
    const ObjectId a_drums = created_device(a_adds);

    const MaterialisedLine line = materialize_all(stored_of({b_adds, b_sets, a_adds}));
    ASSERT_EQ(model::track_instrument(line.state, empty)->id, a_drums);
    EXPECT_FALSE(line.state.devices.contains(b_synth));
    // No transaction was dropped; the replacement happened through ordinary replay.
    EXPECT_EQ(line.skipped, 0u);

    ASSERT_EQ(line.divergences.size(), 1u);
    const auto* item = std::get_if<Divergence::Instrument>(&line.divergences[0].item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->track, empty);
    EXPECT_EQ(item->kept_device, a_drums);
    EXPECT_EQ(item->kept_stamp, a_adds.id);
    EXPECT_EQ(item->other_stamp, b_adds.id);
    EXPECT_EQ(item->other.id, b_synth);
    EXPECT_EQ(device::number_parameter(item->other, parameter("cutoff")), 500);
}

// A had seen the synth's creation before replacing it, so the deletion took effect, tracking
// stopped and no item is made.
TEST(InstrumentDivergences, AnInstrumentReplacedByItsOwnComputerIsNone) {
    model::ProjectRecord before = song();
    before.devices.erase(synth);
    before.automation.clear();
    const model::DeviceRecord made = builtin(synth, bass, model::DeviceKind::synth);
    const Transaction creates = transaction(stamp(5, 3), {}, {op::CreateDevice{made}});

    model::ProjectRecord with_synth = before;
    with_synth.devices.emplace(synth, made);
    Computer a(1, with_synth);
    a.has_seen(creates);
    const Transaction replaces = a.edit(edit::ChangeInstrument{bass, model::InstrumentSettings{{model::InstrumentSettings::Drums{}}}}, 10);

    const MaterialisedLine line = materialize_all(stored_of({creates, replaces}, before));
    EXPECT_FALSE(line.state.devices.contains(synth));
    ASSERT_NE(model::track_instrument(line.state, bass), nullptr);
    EXPECT_TRUE(line.divergences.empty());
}

// A deleted group renamed elsewhere, and the person's answers to it.
class DeletionDivergences : public ::testing::Test {
protected:
    // Neither computer has seen the other's edit, so the rename contests the deletion of the
    // group.
    void SetUp() override {
        Computer a(1, song()), b(2, song());
        deleting = a.edit(edit::DeleteTrack{{group}}, 10);
        renaming = b.edit(edit::RenameTrack{child, "Lead"}, 11);
    }

    // The confirming assignment that keeping the group records.
    Transaction keep(std::uint64_t physical, std::optional<commands::Timestamp> undoes = std::nullopt) const {
        const Field name = Field::of(FieldKind::track_name, group);
        return transaction(stamp(physical, 1), covers({deleting.id, renaming.id, stamp(physical - 1, 1)}),
                           {op::Assign{name, fv::Name{"Group"}, fv::Name{"Group"}}}, undoes);
    }

    // Appends the two contested edits to the extra transactions and counts only deletion items in
    // the result.
    std::size_t deletion_items(std::vector<Transaction> more) const {
        more.push_back(deleting);
        more.push_back(renaming);
        std::size_t count = 0;
        for (const auto& d : materialize_all(stored_of(more)).divergences)
            count += std::holds_alternative<Divergence::Deletion>(d.item);
        return count;
    }

    Transaction deleting, renaming;
};

// Exactly one item is expected, because add_deletion_divergences lists equal contested objects
// only once.
TEST_F(DeletionDivergences, EqualContestsAreListedOnce) { EXPECT_EQ(deletion_items({}), 1u); }

TEST_F(DeletionDivergences, KeepingSettlesUndoingBringsItBackRedoingSettlesAgain) {
    const Transaction kept = keep(20);
    const Transaction undone = keep(21, kept.id);
    const Transaction redone = keep(22, undone.id);
    // The keep alone settles; its undo stops it counting and the item returns; the redo counts
    // again and settles it.
    EXPECT_EQ(deletion_items({kept}), 0u);
    EXPECT_EQ(deletion_items({kept, undone}), 1u);
    EXPECT_EQ(deletion_items({kept, undone, redone}), 0u);
}

TEST_F(DeletionDivergences, AnObjectDeletedLaterBySomeoneWhoSawBothIsNone) {
    // The group is deleted again after both sides were known; the first
    // deletion is still withheld, but nothing of the group is left to show.
    Computer c(3, materialize_all(stored_of({deleting, renaming})).state);
    c.has_seen(deleting);
    c.has_seen(renaming);
    const Transaction again = c.edit(edit::DeleteTrack{{group}}, 30);
    EXPECT_EQ(deletion_items({again}), 0u);
}

}  // namespace
}  // namespace morvalet::versioning
