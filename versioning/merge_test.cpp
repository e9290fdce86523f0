/*
 * Tests the merge step: admission (the future limit, repeated stamps, forked lines, and agreement
 * with a slow reference on random batches), merging transactions into the song, idea material and
 * version events, the event clock's receive rule, and the question of what another party lacks.
 * Helpers build bare transactions and a five-step chain from computer 50, and the lines_testing
 * fixtures supply histories and journals. The reference by_repeated_passes gives the expected
 * result that the counting admission must match round by round.
 */
#include "versioning/merge.hpp"

#include <algorithm>
#include <limits>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "versioning/checkpoint.hpp"
#include "versioning/ideas.hpp"
#include "versioning/lines_fixture.hpp"

namespace morvalet::versioning {
namespace merge_test {

using namespace lines_testing;

// With the one-hour limit added, 4,600,000 is the latest physical time accepted at this now.
constexpr std::uint64_t now = 1'000'000;

// A transaction with no operations: admission looks at stamps only.
Transaction bare(Timestamp id, Covers seen = {}) {
    // The edit kind is arbitrary; a test changes it to tell two copies of one stamp apart.
    return Transaction{std::nullopt, {}, id, std::move(seen), EditKind::rename_project};
}

std::vector<Timestamp> ids_of(const std::vector<Transaction>& transactions) {
    std::vector<Timestamp> ids;
    for (const auto& transaction : transactions) ids.push_back(transaction.id);
    return ids;
}

std::vector<Timestamp> journal_ids(const Journal& journal) {
    std::vector<Timestamp> ids;
    for (const auto& [stamp, transaction] : journal) ids.push_back(stamp);
    return ids;
}

MergeReport merged(History& history, std::vector<Transaction> incoming, std::uint64_t at = now) {
    auto report = merge_transactions(history, std::move(incoming), at);
    EXPECT_TRUE(report);
    // A failed merge is recorded as a test failure but gives an empty report, so the test can
    // continue.
    return report ? std::move(*report) : MergeReport{};
}

// Five swing edits made one after another on computer 50.
std::vector<Transaction> chain_from_50() {
    std::vector<Transaction> chain;
    Covers seen;
    for (std::uint8_t step = 1; step <= 5; ++step) {
        // Steps 1 to 5 set swing 10 to 50 at physical times 101 to 105, so a whole chain leaves
        // swing at 50.
        chain.push_back(made_elsewhere(50, edit::SetSwing{static_cast<std::uint8_t>(step * 10)}, 100 + step, seen));
        // Raising after the push means each later step has seen every earlier one.
        commands::raise_covers(seen, chain.back().id);
    }
    return chain;
}

// --- Admission ------------------------------------------------------------

TEST(Admission, TheFutureLimitIsOneHourInclusive) {
    const Timestamp at_limit{now + future_limit, 0, 50};
    // Different computers, so the two stamps do not form one writer's line and only the limit
    // decides.
    const Timestamp past_limit{now + future_limit + 1, 0, 51};
    const auto admission =
        admit_transactions(fresh_stored(), {}, {bare(at_limit), bare(past_limit)}, now);
    EXPECT_EQ(admission.report.too_far_ahead, std::vector{past_limit});
    EXPECT_EQ(journal_ids(admission.stored.journal), std::vector{at_limit});
    EXPECT_EQ(admission.report.added, 1u);

    // The limit is held at the largest time rather than wrapping round.
    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    // Adding 3,600,000 to largest − 5 would wrap, so the result is held at largest.
    EXPECT_EQ(latest_acceptable(largest - 5), largest);
    const auto late = admit_transactions(fresh_stored(), {}, {bare({largest, 0, 50})}, largest - 5);
    EXPECT_TRUE(late.report.too_far_ahead.empty());
    EXPECT_EQ(late.report.added, 1u);
}

TEST(Admission, TheLaterCopyOfAStampIsTheOneThatJoins) {
    auto first = bare({10, 0, 50});
    // Both copies share a stamp; the later copy in the batch is the one expected in the journal.
    auto second = bare({10, 0, 50});
    second.kind = EditKind::set_swing;
    const auto admission = admit_transactions(fresh_stored(), {}, {first, second}, now);
    ASSERT_EQ(admission.stored.journal.size(), 1u);
    EXPECT_EQ(admission.stored.journal.begin()->second.kind, EditKind::set_swing);
    EXPECT_EQ(admission.report.added, 1u);
}

TEST(Admission, AForkedLineLosesWhicheverJoinsSecond) {
    const auto before = bare({10, 0, 50});
    const auto low = bare({20, 0, 50}, covers_with({before.id}));
    // Low and high both saw only before, which forks computer 50's line.
    const auto high = bare({30, 0, 50}, covers_with({before.id}));

    // Together, the higher stamp comes second.
    const auto together = admit_transactions(fresh_stored(), {}, {high, low, before}, now);
    // Before joins in the first round; in the next, low comes first in stamp order, and high,
    // which never saw low, is refused.
    EXPECT_EQ(together.report.refused, std::vector{high.id});
    EXPECT_EQ(journal_ids(together.stored.journal), (std::vector{before.id, low.id}));

    // Apart, the lower stamp is refused because the next one did not see it.
    const auto first = admit_transactions(fresh_stored(), {}, {before, high}, now);
    // With high already journalled, low is refused because the transaction after it on that line
    // never saw it.
    const auto second = admit_transactions(first.stored, first.waiting, {low}, now);
    EXPECT_EQ(second.report.refused, std::vector{low.id});
    EXPECT_EQ(second.report.added, 0u);

    // Whatever depends on a refused transaction keeps waiting.
    const auto after_high = bare({40, 0, 60}, covers_with({high.id}));
    // After_high waits on the refused high, so it stays in the waiting list.
    const auto stuck = admit_transactions(fresh_stored(), {}, {before, low, high, after_high}, now);
    EXPECT_EQ(stuck.report.waiting, std::vector{after_high.id});
}

// The admission as repeated full passes over the waiting list, the
// slow form the counting one must agree with.
struct Passes {
    Journal journal;
    std::vector<Timestamp> refused;
    std::set<Timestamp> waiting;
};

// Incoming stamps already journalled are dropped and later copies replace earlier ones; then each
// pass takes every waiting transaction whose seen stamps are all journalled, in stamp order.
Passes by_repeated_passes(Journal journal, std::vector<Transaction> incoming) {
    WaitingList waiting;
    for (auto& transaction : incoming) {
        if (journal.contains(transaction.id)) continue;
        const Timestamp id = transaction.id;
        waiting.insert_or_assign(id, std::move(transaction));
    }
    Passes out;
    for (;;) {
        std::vector<Timestamp> picked;
        for (const auto& [stamp, transaction] : waiting)
            if (std::ranges::all_of(transaction.seen.entries,
                                    [&](const auto& entry) { return journal.contains(entry.second); }))
                picked.push_back(stamp);
        if (picked.empty()) break;
        for (const auto& stamp : picked) {
            auto transaction = std::move(waiting.extract(stamp).mapped());
            std::optional<Timestamp> earlier, later;
            // The journal is visited in ascending order, so earlier ends as the nearest smaller
            // stamp of this writer and later as the nearest larger one.
            for (const auto& [id, other] : journal) {
                if (id.replica != stamp.replica) continue;
                if (id < stamp) earlier = id;
                else if (!later) later = id;
            }
            // Refused when it did not see its predecessor on the line, or when its successor did
            // not see it.
            if ((earlier && !covers_include_stamp(transaction.seen, *earlier)) ||
                (later && !covers_include_stamp(journal.at(*later).seen, stamp))) {
                out.refused.push_back(stamp);
                continue;
            }
            journal.emplace(stamp, std::move(transaction));
        }
    }
    out.journal = std::move(journal);
    // Only the stamps matter, so the waiting list is compared as a set.
    for (const auto& [stamp, transaction] : waiting) out.waiting.insert(stamp);
    return out;
}

TEST(Admission, CountingMissingStampsAgreesWithRepeatedPasses) {
    // A fixed seed makes a failing round repeatable from the printed round number.
    std::mt19937_64 random{2024};
    for (int round = 0; round < 200; ++round) {
        // A few writers, each usually following its own line but sometimes
        // forking it, seeing random stamps of the others, some of which are
        // never sent.
        std::vector<Transaction> made;
        std::map<std::uint64_t, std::vector<Timestamp>> lines;
        for (int n = 0; n < 30; ++n) {
            const std::uint64_t writer = 50 + random() % 4;
            // Four writers, 50 to 53; physical time n + 1 keeps the stamps distinct across the
            // batch.
            const Timestamp id{static_cast<std::uint64_t>(n + 1), static_cast<std::uint32_t>(random() % 2), writer};
            Covers seen;
            auto& own = lines[writer];
            // Usually the writer's latest stamp, but one time in five a random earlier one, which
            // forks its line.
            if (!own.empty()) commands::raise_covers(seen, own[random() % 5 == 0 ? random() % own.size() : own.size() - 1]);
            // Half the time the transaction has also seen a random earlier transaction, possibly
            // from another writer.
            if (!made.empty() && random() % 2) commands::raise_covers(seen, made[random() % made.size()].id);
            // That stamp is never sent, so whatever has seen it keeps waiting in both forms.
            if (random() % 10 == 0) commands::raise_covers(seen, Timestamp{999, 0, 70});  // never arrives
            own.push_back(id);
            made.push_back(bare(id, seen));
        }
        std::ranges::shuffle(made, random);
        const std::size_t known = random() % 5;
        StoredPart stored = fresh_stored();
        // Up to four shuffled transactions go straight into the journal, whatever they depend on,
        // to start from a part-filled journal.
        for (std::size_t n = 0; n < known && n < made.size(); ++n) add_to_journal(stored, made[n]);
        // In a quarter of the rounds one transaction appears twice in the batch.
        if (random() % 4 == 0) made.push_back(made[random() % made.size()]);  // a copy sent twice

        const auto expected = by_repeated_passes(stored.journal, made);
        const auto admission = admit_transactions(stored, {}, made, now);
        ASSERT_EQ(journal_ids(admission.stored.journal), journal_ids(expected.journal))
            << "round " << round;
        EXPECT_EQ(admission.report.refused, expected.refused) << "round " << round;
        // Refusals must match in order, the waiting list only as a set.
        EXPECT_EQ(std::set(admission.report.waiting.begin(), admission.report.waiting.end()), expected.waiting);
        // Added must equal how far the reference journal grew beyond the stored one.
        EXPECT_EQ(admission.report.added, expected.journal.size() - stored.journal.size());
    }
}

// --- Merging transactions -------------------------------------------------

TEST(MergeTransactions, ANewestFirstChainJoinsWholeAndRebuildsTheSong) {
    auto history = new_history();
    auto chain = chain_from_50();
    std::ranges::reverse(chain);
    // Given newest first, all five still join in one merge; the swing reads 50 from the last step.
    const auto report = merged(history, chain);
    EXPECT_EQ(report.added, 5u);
    EXPECT_TRUE(report.waiting.empty());
    EXPECT_TRUE(report.refused.empty());
    EXPECT_EQ(current_project(history).swing, 50);
    EXPECT_EQ(history.main.covers, covers_with({chain.front().id}));

    // Edits here now follow what arrived.
    const auto mine = recorded(perform_command(history, edit::SetSwing{1}, 200));
    EXPECT_TRUE(covers_include_stamp(history.stored.journal.at(mine).seen, chain.front().id));
    expect_all_journalled(history);
}

TEST(MergeTransactions, WhatLacksAnEarlierOneWaitsAcrossMergesUntilItComes) {
    auto history = new_history();
    const auto chain = chain_from_50();
    // Both lack chain[0], so neither joins and the swing stays at 0.
    auto report = merged(history, {chain[1], chain[2]});
    EXPECT_EQ(report.waiting, (std::vector{chain[1].id, chain[2].id}));
    EXPECT_EQ(report.added, 0u);
    EXPECT_EQ(current_project(history).swing, 0);

    // An empty merge still closes the open drag, and lists the waiting.
    ASSERT_TRUE(begin_gesture(history, 300));
    ASSERT_TRUE(session::update_gesture(history.main.session, edit::SetVolume{track_a, -4}));
    // An empty batch still closes the drag begun at 300, journalling its volume change as the
    // single journal entry.
    report = merged(history, {}, 301);
    EXPECT_EQ(report, (MergeReport{{}, {chain[1].id, chain[2].id}, {}, 0, 0}));
    EXPECT_FALSE(history.main.session.gesture);
    EXPECT_EQ(volume_in(history.main.session.state, track_a), -4);
    EXPECT_EQ(history.stored.journal.size(), 1u);

    // Once chain[0] arrives it and the two waiting ones join, three in all, and the swing reads
    // 30.
    report = merged(history, {chain[0]}, 302);
    EXPECT_EQ(report.added, 3u);
    EXPECT_TRUE(report.waiting.empty());
    EXPECT_EQ(current_project(history).swing, 30);
    EXPECT_EQ(volume_in(current_project(history), track_a), -4);
    expect_all_journalled(history);
}

TEST(MergeTransactions, StampsTooFarAheadNeverReachTheClocks) {
    auto history = new_history();
    // One millisecond past the limit: reported, not added, and not left waiting.
    const auto ahead = made_elsewhere(50, edit::SetSwing{90}, now + future_limit + 1);
    const auto report = merged(history, {ahead});
    EXPECT_EQ(report.too_far_ahead, std::vector{ahead.id});
    EXPECT_EQ(report.added, 0u);
    EXPECT_TRUE(history.waiting.empty());

    // The next edit here is stamped with this computer's own time.
    const auto mine = recorded(perform_command(history, edit::SetSwing{5}, now + 1));
    // The local edit carries this computer's own time because the clock never saw the far stamp.
    EXPECT_EQ(mine.physical, now + 1);

    // Idea and named-version events are held to the same limit.
    IdeaMaterial material{{IdeaEvent{IdeaId{80}, {now + future_limit + 3, 0, 80}, idea_change::Started{"Far", {}}}},
                          {}};
    const auto ideas = merge_ideas(history, std::move(material), now + 2);
    ASSERT_TRUE(ideas);
    EXPECT_EQ(ideas->too_far_ahead.size(), 1u);
    const Timestamp far_version{now + future_limit + 3, 0, 50};
    EXPECT_EQ(merge_version_events(history, {VersionEvent{VersionId{far_version}, far_version,
                                                          version_change::Renamed{"x"}}},
                                   now + 2),
              std::vector{far_version});
    EXPECT_TRUE(history.idea_events.empty());
    EXPECT_TRUE(history.version_events.empty());
    // Neither refused event moved the event clock past the time the merges ran.
    EXPECT_LE(history.event_clock.physical, now + 2);
}

TEST(MergeTransactions, KnownTransactionsAreCountedAndRaiseTheMainLine) {
    auto history = new_history();
    const auto chain = chain_from_50();
    merged(history, chain);
    // Sending the same chain again joins nothing and counts all five as already known.
    auto report = merged(history, chain);
    EXPECT_EQ(report.already_known, 5u);
    EXPECT_EQ(report.added, 0u);

    // A journalled transaction outside the main line joins it when it is
    // sent again, and the song is rebuilt with it.
    const auto outside = made_elsewhere(60, edit::SetVolume{track_b, -9}, 400);
    // Put in the journal directly, so it is journalled but outside the main line's covers.
    add_to_journal(history.stored, outside);
    // Sent again, it counts as known, but its stamp still raises the main line, which is rebuilt
    // with its volume.
    report = merged(history, {outside});
    EXPECT_EQ(report.already_known, 1u);
    EXPECT_TRUE(covers_include_stamp(history.main.covers, outside.id));
    EXPECT_EQ(volume_in(current_project(history), track_b), -9);
}

TEST(MergeTransactions, MergingOlderWorkRenewsACheckpointThatNoLongerFits) {
    auto history = new_history();
    // Physical time 5 is earlier than every local edit that follows.
    const auto late_arrival = made_elsewhere(50, edit::SetVolume{track_e, -2}, 5);
    // Making checkpoint_interval edits leaves a checkpoint stored.
    for (std::uint64_t n = 0; n < checkpoint_interval; ++n)
        recorded(perform_command(history, edit::SetSwing{static_cast<std::uint8_t>(n % 100 + 1)}, 10 + n));
    ASSERT_TRUE(history.stored.checkpoint);
    const auto before = history.stored.checkpoint->transaction_count;

    merged(history, {late_arrival}, 1000);
    ASSERT_TRUE(history.stored.checkpoint);
    // The renewed checkpoint counts one more transaction and holds the late arrival's volume.
    EXPECT_EQ(history.stored.checkpoint->transaction_count, before + 1);
    EXPECT_EQ(volume_in(history.stored.checkpoint->state, track_e), -2);
    EXPECT_EQ(volume_in(current_project(history), track_e), -2);
}

// --- Ideas and named versions --------------------------------------------

TEST(MergeIdeas, IdeaWorkArrivesWithoutTouchingTheSong) {
    auto sender = new_history();
    // The song edit at 10 happens before the idea starts at 20; the edit at 30 follows the idea's
    // start.
    recorded(perform_command(sender, edit::SetSwing{10}, 10));
    ASSERT_TRUE(start_idea(sender, "Faster", std::nullopt, IdeaId{1000}, 20));
    recorded(perform_command(sender, edit::SetSwing{60}, 30));

    auto receiver = assemble_history(fresh_stored(), 8, {}, {}, {}, {});
    ASSERT_TRUE(receiver);
    // Known is the receiver's journal covers, empty here, so everything the idea covers is sent.
    const auto material = idea_material(sender, journal_covers(receiver->stored));
    EXPECT_EQ(material.transactions.size(), 2u);  // the idea's edit and the song's it started from
    EXPECT_EQ(material.idea_events.size(), 1u);

    const auto report = merge_ideas(*receiver, material, 40);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->added, 2u);
    // The idea's work is journalled but outside the main line, so the song on the receiver stays
    // unchanged.
    EXPECT_TRUE(receiver->main.covers.entries.empty());
    EXPECT_EQ(current_project(*receiver).swing, 0);
    ASSERT_TRUE(receiver->ideas.contains(IdeaId{1000}));
    EXPECT_EQ(receiver->ideas.at(IdeaId{1000}).covers, sender.ideas.at(IdeaId{1000}).covers);
    // Taking the idea event moved the receiver's clock at least to the merge time.
    EXPECT_GE(receiver->event_clock.physical, 40u);

    // Sent again, nothing is new.
    EXPECT_TRUE(idea_material(sender, journal_covers(receiver->stored)).transactions.empty());
}

TEST(EventClock, ReceivesStampsByTheHybridRule) {
    constexpr auto top = std::numeric_limits<std::uint32_t>::max();
    // The last case shows that now alone being latest restarts the counter at 0, even when both
    // counters are at the top.
    struct Case {
        EventClock clock;
        Timestamp stamp;
        std::uint64_t now;
        std::optional<EventClock> after;
    } const cases[] = {
        {{10, 3}, {10, 5, 9}, 4, EventClock{10, 6}},   // both at the top: the larger counter, plus one
        {{10, 7}, {10, 5, 9}, 4, EventClock{10, 8}},
        {{10, 3}, {8, 5, 9}, 4, EventClock{10, 4}},    // the clock is ahead
        {{8, 3}, {10, 5, 9}, 4, EventClock{10, 6}},    // the stamp is ahead
        {{8, 3}, {9, 5, 9}, 12, EventClock{12, 0}},    // now is ahead
        {{10, top}, {10, 1, 9}, 4, std::nullopt},      // the counter would run out
        {{10, 1}, {10, top, 9}, 4, std::nullopt},
        {{8, top}, {10, top, 9}, 4, std::nullopt},
        {{8, top}, {9, top, 9}, 10, EventClock{10, 0}},
    };
    // The clock's physical time is printed to tell which case failed.
    for (const auto& c : cases) EXPECT_EQ(receive_stamp(c.clock, c.stamp, c.now), c.after) << c.clock.physical;
}

TEST(MergeVersionEvents, TakesNewEventsUnderTheClockAndListsWhatItCannot) {
    auto history = new_history();
    constexpr auto top = std::numeric_limits<std::uint32_t>::max();
    // After named, renamed moves the clock to {600, top}; stuck at 600 then ties the clock's time,
    // and the larger counter, top, has no successor.
    const Timestamp named{500, 2, 50}, renamed{600, top - 1, 50}, stuck{600, 0, 51};
    const VersionId version{named};
    std::vector<VersionEvent> events{
        {version, named, version_change::Named{"Take one", covers_with({})}},
        {version, named, version_change::Named{"Ignored copy", {}}},
        {version, renamed, version_change::Renamed{"Take two"}},
        {version, stuck, version_change::Renamed{"Never"}},  // the counter at 600 ran out with the one before
    };
    EXPECT_EQ(merge_version_events(history, events, 100), std::vector{stuck});
    // The refused stamp left the clock where renamed put it.
    EXPECT_EQ(history.event_clock, (EventClock{600, top}));
    ASSERT_EQ(history.version_events.size(), 2u);
    const auto bookmarks = list_bookmarks(history);
    ASSERT_EQ(bookmarks.size(), 1u);
    // The one bookmark bears the later name, so the rename was applied.
    EXPECT_EQ(bookmarks[0].name, "Take two");
}

// --- What another party lacks ---------------------------------------------

TEST(TransactionsSince, GivesWhatTheUpperCoversHoldAndTheKnownLack) {
    StoredPart stored = fresh_stored();
    // A1 and a2 are computer 50's, b1 is 60's and c1 is 70's.
    const Timestamp a1{1, 0, 50}, a2{3, 0, 50}, b1{2, 0, 60}, c1{4, 0, 70};
    for (const auto& id : {a1, a2, b1, c1}) add_to_journal(stored, bare(id));
    // Raising by a1 and then a2 gives the same covers as a2 alone.
    EXPECT_EQ(journal_covers(stored), covers_with({a2, b1, c1}));

    const Covers upper = covers_with({a2, b1});  // nothing of 70's
    // Stamp order gives a1 (time 1), b1 (2), a2 (3); c1 lies outside upper.
    EXPECT_EQ(ids_of(transactions_since(stored, upper, {})), (std::vector{a1, b1, a2}));
    EXPECT_EQ(ids_of(transactions_since(stored, upper, covers_with({a1}))), (std::vector{b1, a2}));
    // When known holds all of upper, nothing is missing.
    EXPECT_TRUE(transactions_since(stored, upper, covers_with({a2, b1, c1})).empty());
    EXPECT_TRUE(journal_covers(fresh_stored()).entries.empty());
}

}  // namespace
}  // namespace morvalet::versioning
