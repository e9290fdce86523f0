// Computers that edit one song apart and swap their work in any order and
// any batches end with the same song and the same divergences.
#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "versioning/contests.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/lines_fixture.hpp"
#include "versioning/materialize.hpp"
#include "versioning/merge.hpp"

namespace morvalet::versioning {
namespace convergence_test {

using namespace lines_testing;

struct Computer {
    History history;
    std::uint64_t clock = 0;  // its own wall clock, milliseconds
};

std::vector<Computer> computers(std::size_t count, std::mt19937_64& random) {
    std::vector<Computer> result;
    for (std::size_t n = 0; n < count; ++n) {
        auto assembled = assemble_history(fresh_stored(), 20 + n, {}, {}, {}, {});
        EXPECT_TRUE(assembled);
        // Wall clocks that disagree by up to a few seconds.
        result.push_back(Computer{std::move(*assembled), 1'000'000 + random() % 5000});
    }
    return result;
}

command::EditCommand random_command(std::mt19937_64& random) {
    const ObjectId tracks[] = {track_a, track_b, track_e};
    const ObjectId track = tracks[random() % 3];
    const auto small = static_cast<std::int64_t>(random() % 16);
    switch (random() % 14) {
        case 0:
        case 1: return edit::SetVolume{track, -static_cast<float>(random() % 24)};
        case 2: return edit::SetPan{track, static_cast<float>(static_cast<int>(random() % 21) - 10) / 10};
        case 3: return edit::RenameTrack{track, "Track " + std::to_string(random() % 9)};
        case 4: return edit::SetSwing{static_cast<std::uint8_t>(random() % 101)};
        case 5: return edit::RenameMarker{marker, "Part " + std::to_string(random() % 9)};
        case 6: return edit::MoveMarker{marker, beats(small)};
        case 7: return edit::SetSendLevel{send, -static_cast<float>(random() % 30)};
        case 8: return edit::TransposeNotes{notes, {note_1}, static_cast<std::int32_t>(random() % 5) - 2};
        case 9: return edit::RenameClip{clip_a, "Clip " + std::to_string(random() % 9)};
        case 10: return edit::AddMarker{beats(small), "Added"};
        case 11: return edit::DeleteTrack{{track_e}};
        case 12: return edit::DeleteClip{{clip_b}};
        default: return edit::RemoveMarker{marker};
    }
}

// One step of a person's work through the history's ordinary calls: an edit,
// an undo, or a drag left open for the next merge to close. Refused edits
// (of something deleted meanwhile) are part of the script.
void work(Computer& computer, std::mt19937_64& random) {
    computer.clock += 1 + random() % 50;
    History& history = computer.history;
    const auto choice = random() % 10;
    if (choice == 0) {
        (void)session::undo(line_in_use(history).session, computer.clock);
        note_edit(history);
    } else if (choice == 1) {
        ASSERT_TRUE(begin_gesture(history, computer.clock));
        (void)session::update_gesture(line_in_use(history).session,
                                      edit::SetVolume{track_b, -static_cast<float>(random() % 24)});
    } else {
        (void)perform_command(history, random_command(random), computer.clock);
    }
}

// Sends what the receiver lacks, shuffled, in random batches, some of them
// twice and in any order.
void exchange(Computer& from, Computer& to, std::mt19937_64& random) {
    auto sent = transactions_since(from.history.stored, from.history.main.covers, journal_covers(to.history.stored));
    std::ranges::shuffle(sent, random);
    std::vector<std::vector<Transaction>> batches;
    while (!sent.empty()) {
        const std::size_t size = std::min<std::size_t>(sent.size(), 1 + random() % 4);
        batches.emplace_back(std::make_move_iterator(sent.end() - size), std::make_move_iterator(sent.end()));
        sent.resize(sent.size() - size);
    }
    if (!batches.empty() && random() % 3 == 0) batches.push_back(batches[random() % batches.size()]);
    std::ranges::shuffle(batches, random);
    for (auto& batch : batches) {
        to.clock += random() % 3;
        const auto report = merge_transactions(to.history, std::move(batch), to.clock);
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->refused.empty());
        EXPECT_TRUE(report->too_far_ahead.empty());
    }
}

// Everyone closes the drag left open (an empty merge does that), then sends
// to everyone until every computer has everything.
void exchange_all(std::vector<Computer>& all, std::mt19937_64& random) {
    for (auto& computer : all) ASSERT_TRUE(merge_transactions(computer.history, {}, ++computer.clock));
    for (int round = 0; round < 2; ++round)
        for (auto& from : all)
            for (auto& to : all)
                if (&from != &to) exchange(from, to, random);
}

void expect_converged(const std::vector<Computer>& all, std::uint64_t seed) {
    const History& first = all.front().history;
    const auto expected = materialize_state(first.stored, first.main.covers);
    for (const auto& computer : all) {
        const History& history = computer.history;
        EXPECT_TRUE(history.waiting.empty()) << "seed " << seed;
        EXPECT_FALSE(history.main.session.gesture) << "seed " << seed;
        EXPECT_EQ(history.main.covers, first.main.covers) << "seed " << seed;
        EXPECT_EQ(history.stored.journal.size(), first.stored.journal.size()) << "seed " << seed;
        EXPECT_TRUE(history.main.session.state == expected.state) << "seed " << seed;
        EXPECT_TRUE(history.main.divergences == expected.divergences) << "seed " << seed;
        expect_all_journalled(history);
    }
}

// Whether the computers ended with divergences to compare.
bool run_scripts(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random{seed};
    auto all = computers(count, random);
    for (int step = 0; step < 120; ++step) {
        work(all[random() % count], random);
        if (random() % 4 == 0) {
            const auto from = random() % count;
            const auto to = (from + 1 + random() % (count - 1)) % count;
            exchange(all[from], all[to], random);
        }
    }
    exchange_all(all, random);
    expect_converged(all, seed);
    return !all.front().history.main.divergences.empty();
}

// Without divergences in many of the runs the comparison would prove little.
TEST(Convergence, TwoComputersEndAlike) {
    int with_divergences = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) with_divergences += run_scripts(2, seed);
    EXPECT_GE(with_divergences, 3);
}

TEST(Convergence, ThreeComputersEndAlike) {
    int with_divergences = 0;
    for (std::uint64_t seed = 100; seed <= 108; ++seed) with_divergences += run_scripts(3, seed);
    EXPECT_GE(with_divergences, 3);
}

TEST(Convergence, KeepingADivergenceOnOneSideSettlesItOnBoth) {
    int settled = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        std::mt19937_64 random{seed};
        auto all = computers(2, random);
        for (int step = 0; step < 120; ++step) {
            work(all[random() % 2], random);
            if (random() % 4 == 0) {
                const auto from = random() % 2;
                exchange(all[from], all[1 - from], random);
            }
        }
        exchange_all(all, random);
        const auto listed = list_contests(all[0].history);
        if (listed.empty()) continue;

        const Divergence& chosen = listed[random() % listed.size()];
        const auto kept = keep_as_is(all[1].history, chosen, ++all[1].clock);
        ASSERT_TRUE(kept) << "seed " << seed;
        if (!*kept) continue;  // nothing to record for this kind
        exchange_all(all, random);
        for (const auto& computer : all) {
            const auto after = list_contests(computer.history);
            EXPECT_TRUE(std::ranges::find(after, chosen) == after.end()) << "seed " << seed;
            EXPECT_EQ(after.size(), listed.size() - 1) << "seed " << seed;
        }
        expect_converged(all, seed);
        ++settled;
    }
    EXPECT_GE(settled, 3);
}

}  // namespace
}  // namespace morvalet::versioning
