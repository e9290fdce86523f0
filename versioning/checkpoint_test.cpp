/*
 * Checks when take_checkpoint_if_due keeps or replaces the checkpoint, on main lines built by
 * hand, and that materialising from a checkpoint gives what a whole replay gives across 60 seeded
 * three-computer histories. record_on_main and grow keep the session and the journal in step, so
 * the session count seen by take_checkpoint_if_due matches what was journaled.
 */
#include "versioning/checkpoint.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "versioning/history_fixture.hpp"

namespace morvalet::versioning {
namespace checkpoint_test {

using namespace testing;
namespace op = command::operation;
namespace fv = command::field_value;
using command::Field;
using command::FieldKind;

// A transaction of the main line, recorded as its session would record it.
void record_on_main(History& history, commands::Timestamp id) {
    // The transaction's seen covers are the main covers before it; the swing value varies with the
    // stamp.
    Transaction t = transaction(id, history.main.covers,
                                {op::Assign{Field::song(FieldKind::swing), fv::Swing{0},
                                            fv::Swing{static_cast<std::uint8_t>(id.physical % 100)}}});
    // Each transaction is added to the covers, the session and the journal, so the three always
    // agree.
    commands::raise_covers(history.main.covers, id);
    history.main.session.transactions.push_back(t);
    add_to_journal(history.stored, std::move(t));
}

// A main line of `count` transactions of this computer, stamped 1000 on.
History main_line_of(std::size_t count) {
    History history;
    history.replica = 1;
    history.stored = stored_of({});
    // Stamps 1000, 1001, ... of computer 1, so they are unique and rising.
    for (std::size_t i = 0; i < count; ++i) record_on_main(history, stamp(1000 + i, 1));
    return history;
}

void grow(History& history, std::size_t to) {
    while (history.main.session.transactions.size() < to)
        record_on_main(history, stamp(1000 + history.main.session.transactions.size(), 1));
}

TEST(TakeCheckpointIfDue, TheTwoHundredFiftySixthEditMakesTheFirst) {
    // 255 is below the interval, so no checkpoint; the 256th edit makes one covering everything.
    History history = main_line_of(255);
    take_checkpoint_if_due(history, false);
    EXPECT_FALSE(history.stored.checkpoint);

    grow(history, 256);
    take_checkpoint_if_due(history, false);
    ASSERT_TRUE(history.stored.checkpoint);
    const Checkpoint& checkpoint = *history.stored.checkpoint;
    EXPECT_EQ(checkpoint.transaction_count, 256u);
    EXPECT_EQ(checkpoint.covers, history.main.covers);
    EXPECT_EQ(checkpoint.skipped, 0u);
    EXPECT_EQ(checkpoint.state, materialize_state(history.stored, history.main.covers).state);
}

TEST(TakeCheckpointIfDue, ANewOneComesAfterTwoHundredFiftySixMore) {
    History history = main_line_of(300);
    history.stored.checkpoint = make_checkpoint(history.stored, history.main.covers);
    ASSERT_EQ(history.stored.checkpoint->transaction_count, 300u);

    // 300 plus 256 gives a threshold of 556: 555 keeps the old one, 556 replaces it.
    grow(history, 555);
    take_checkpoint_if_due(history, false);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, 300u);

    grow(history, 556);
    take_checkpoint_if_due(history, false);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, 556u);
    EXPECT_EQ(history.stored.checkpoint->covers, history.main.covers);
}

TEST(TakeCheckpointIfDue, ACountNearTheLargestNeverWrapsTheThreshold) {
    History history = main_line_of(300);
    history.stored.checkpoint = make_checkpoint(history.stored, history.main.covers);
    // Adding 256 to max minus 10 would wrap; the saturated threshold keeps the checkpoint.
    history.stored.checkpoint->transaction_count = std::numeric_limits<std::uint64_t>::max() - 10;
    take_checkpoint_if_due(history, false);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, std::numeric_limits<std::uint64_t>::max() - 10);
}

TEST(TakeCheckpointIfDue, AForcedCallReplacesOnlyACheckpointThatNoLongerFits) {
    History history = main_line_of(299);
    // Transaction count 300, including one of computer 2 at an earlier stamp.
    record_on_main(history, stamp(500, 2));  // another computer's, merged earlier
    history.stored.checkpoint = make_checkpoint(history.stored, history.main.covers);
    const Checkpoint fitting = *history.stored.checkpoint;

    take_checkpoint_if_due(history, true);
    EXPECT_EQ(*history.stored.checkpoint, fitting);
    EXPECT_TRUE(checkpoint_fits(fitting, history.stored, history.main.covers));

    // A merge brings an older transaction of that computer: the checkpoint's
    // covers now hold one more than it counted.
    record_on_main(history, stamp(400, 2));
    EXPECT_FALSE(checkpoint_fits(fitting, history.stored, history.main.covers));
    // 301 is far below 300 plus 256, so the unforced call keeps the stale checkpoint; only the
    // forced one replaces it, with 301.
    take_checkpoint_if_due(history, false);
    EXPECT_EQ(*history.stored.checkpoint, fitting);
    take_checkpoint_if_due(history, true);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, 301u);
}

TEST(TakeCheckpointIfDue, AShorterMainLineKeepsTheCheckpointUnlessForced) {
    History history = main_line_of(260);
    Checkpoint counted_more = make_checkpoint(history.stored, history.main.covers);
    // A count above the session's 260 keeps the threshold at 556, so only a forced call replaces
    // it, with 260.
    counted_more.transaction_count = 300;
    history.stored.checkpoint = counted_more;

    take_checkpoint_if_due(history, false);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, 300u);
    take_checkpoint_if_due(history, true);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, 260u);
}

// --- Replaying from a checkpoint changes nothing -----------------------------

// Three computers editing the fixture song apart and now and then hearing of
// each other's work. Stamps rise with every transaction, as hybrid clocks
// make them rise past everything their computer has seen.
class RandomHistory {
public:
    // Each pool starts non-empty from the fixture song, which `any` needs.
    explicit RandomHistory(std::uint64_t seed) : random_(seed) {
        const auto start = song();
        for (const ObjectId id : {group, child, bass, empty}) tracks_.push_back(start.tracks.at(id));
        markers_.push_back(start.markers.at(marker));
        devices_ = {start.devices.at(synth), start.devices.at(reverb)};
        clips_.push_back(start.clips.at(clip));
    }

    void step() {
        const std::uint64_t replica = pick(3) + 1;
        // About one step in four, the writing computer merges what another (possibly itself) has
        // heard of.
        if (pick(4) == 0) commands::merge_covers(known_[replica], known_[pick(3) + 1]);
        std::vector<command::Operation> operations;
        const std::size_t count = pick(3) + 1;
        for (std::size_t i = 0; i < count; ++i) operations.push_back(random_operation(replica));
        // One shared clock, raised by one per transaction, gives every transaction a unique,
        // rising stamp.
        const commands::Timestamp id = stamp(now_++, replica);
        Transaction t = transaction(id, known_[replica], std::move(operations));
        // Raised after the transaction takes its seen covers, so it does not count itself.
        commands::raise_covers(known_[replica], id);
        add_to_journal(stored, std::move(t));
    }

    // Every computer hears of everything.
    void sync_all() {
        commands::Covers all;
        for (const auto& [replica, seen] : known_) commands::merge_covers(all, seen);
        for (auto& [replica, seen] : known_) seen = all;
    }

    const commands::Covers& known_by(std::uint64_t replica) { return known_[replica]; }
    // `below` must be at least 1.
    std::size_t pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_); }

    StoredPart stored = stored_of({});

private:
    template <class T>
    const T& any(const std::vector<T>& pool) {
        return pool[pick(pool.size())];
    }
    // Sequence numbers start at 100 for each computer and never repeat within it.
    ObjectId fresh(std::uint64_t replica) { return {replica, next_sequence_[replica]++ + 100}; }

    command::Operation random_operation(std::uint64_t replica) {
        const float volumes[] = {-6, -3, 0};
        const char* names[] = {"A", "B", "C"};
        // Cases 0 to 11 plus the default make thirteen kinds. Deleted objects stay in their pools,
        // so later operations can still name them.
        switch (pick(13)) {
            case 0:
                return op::Assign{Field::of(FieldKind::track_volume, any(tracks_).id), fv::Volume{0},
                                  fv::Volume{volumes[pick(3)]}};
            case 1:
                return op::Assign{Field::of(FieldKind::track_name, any(tracks_).id), fv::Name{"?"},
                                  fv::Name{names[pick(3)]}};
            case 2: {
                const auto track = track_record(fresh(replica), any(tracks_).id, 0x20, "New");
                tracks_.push_back(track);
                return op::CreateTrack{track};
            }
            case 3: return op::DeleteTrack{any(tracks_)};
            case 4: {
                const model::Marker created{fresh(replica), beats(static_cast<std::int64_t>(pick(16))), "M"};
                markers_.push_back(created);
                return op::CreateMarker{created};
            }
            case 5: return op::DeleteMarker{any(markers_)};
            case 6:
                return op::Assign{Field::of(FieldKind::marker_name, any(markers_).id), fv::Name{"?"},
                                  fv::Name{names[pick(3)]}};
            case 7: {
                const auto kind = pick(2) == 0 ? model::DeviceKind::synth : model::DeviceKind::drums;
                const auto created = builtin(fresh(replica), any(tracks_).id, kind);
                devices_.push_back(created);
                return op::CreateDevice{created};
            }
            case 8: return op::DeleteDevice{any(devices_)};
            case 9:
                return op::Assign{Field::device_parameter(any(devices_).id, parameter("cutoff")),
                                  fv::Parameter{model::ParameterValue::number(1800)},
                                  fv::Parameter{model::ParameterValue::number(100.0 * (pick(50) + 1))}};
            case 10: {
                auto created = *model::clip_new("Clip", fresh(replica), any(tracks_).id, notes,
                                                beats(static_cast<std::int64_t>(pick(8))), beats(2));
                clips_.push_back(created);
                return op::CreateClip{created};
            }
            case 11: return op::DeleteClip{any(clips_)};
            default:
                return op::Assign{Field::of(FieldKind::clip_name, any(clips_).id), fv::Name{"?"},
                                  fv::Name{names[pick(3)]}};
        }
    }

    std::mt19937_64 random_;
    std::uint64_t now_ = 100;
    std::map<std::uint64_t, commands::Covers> known_;
    std::map<std::uint64_t, std::uint64_t> next_sequence_;
    std::vector<model::TrackRecord> tracks_;
    std::vector<model::Marker> markers_;
    std::vector<model::DeviceRecord> devices_;
    std::vector<model::ClipRecord> clips_;
};

std::vector<commands::Timestamp> ids_of(const std::vector<Transaction>& transactions) {
    std::vector<commands::Timestamp> ids;
    for (const auto& t : transactions) ids.push_back(t.id);
    return ids;
}

TEST(CheckpointReplay, AUsableCheckpointGivesWhatTheWholeReplayGives) {
    constexpr std::uint64_t seeds = 60;
    std::uint64_t served = 0, with_contests = 0, with_divergences = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        RandomHistory history(seed);
        // 15 to 44 steps before the checkpoint and 5 to 34 after.
        const std::size_t before = 15 + history.pick(30), after = 5 + history.pick(30);
        for (std::size_t i = 0; i < before; ++i) history.step();
        // In two seeds of three, everyone is synced before the checkpoint is taken from computer
        // 1's covers.
        if (history.pick(3) != 0) history.sync_all();
        const commands::Covers main = history.known_by(1);
        const Checkpoint checkpoint = make_checkpoint(history.stored, main);
        for (std::size_t i = 0; i < after; ++i) history.step();

        // The line replayed is either one computer's covers or, after syncing everyone, the whole
        // history.
        const commands::Covers line = history.pick(2) == 0 ? history.known_by(history.pick(3) + 1) : [&] {
            history.sync_all();
            return history.known_by(1);
        }();
        StoredPart with_checkpoint = history.stored;
        with_checkpoint.checkpoint = checkpoint;
        // The equality checks below run whether or not the checkpoint fits; `served` only counts
        // how often it does.
        served += checkpoint_fits(checkpoint, with_checkpoint, line);

        const MaterialisedLine from_checkpoint = materialize_state(with_checkpoint, line);
        const MaterialisedLine whole = materialize_state(history.stored, line);
        EXPECT_EQ(from_checkpoint.state, whole.state) << "seed " << seed;
        EXPECT_EQ(from_checkpoint.divergences, whole.divergences) << "seed " << seed;
        EXPECT_EQ(from_checkpoint.skipped, whole.skipped) << "seed " << seed;
        EXPECT_EQ(from_checkpoint.contests, whole.contests) << "seed " << seed;
        EXPECT_EQ(ids_of(from_checkpoint.transactions), ids_of(whole.transactions)) << "seed " << seed;
        with_contests += !whole.contests.empty();
        with_divergences += !whole.divergences.empty();
    }
    // The histories exercise what they are meant to.
    EXPECT_GE(served, seeds / 3);
    EXPECT_GT(with_contests, 0u);
    EXPECT_GT(with_divergences, 0u);
}

}  // namespace
}  // namespace morvalet::versioning
