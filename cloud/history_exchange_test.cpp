/*
 * Checks both functions on in-memory song histories. A pull is built the way pull_batches builds
 * one, and is then merged or collected with a fixed clock, so that edits stamped two hours later
 * count as too far ahead.
 */
#include "cloud/history_exchange.hpp"

#include <gtest/gtest.h>

#include "cloud/cloud_link.hpp"
#include "commands/edit_command.hpp"
#include "cloud/song_history_for_tests.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::cloud {
namespace history_exchange_test {

namespace edit = command::edit;
using commands::Timestamp;

constexpr std::uint64_t now = 1'800'000'000'000;
// Two hours in the clock's milliseconds: 2 × 3600 × 1000.
constexpr std::uint64_t two_hours = 7'200'000;

using testing::song_history;

// Uses cursor 7, and derives covers and version stamps from the given transactions and versions,
// as a real pull would.
PulledHistory pulled_from(const std::vector<session::Transaction>& transactions,
                          const std::vector<versioning::VersionEvent>& versions, std::uint64_t creator = 1) {
    PulledHistory pulled{transactions, versions, creator, 7, {}, {}};
    for (const auto& transaction : transactions) commands::raise_covers(pulled.covers, transaction.id);
    for (const auto& version : versions) pulled.version_stamps.push_back(version.stamp);
    return pulled;
}

const model::ProjectRecord& song(const versioning::History& history) { return versioning::current_project(history); }

TEST(MergingPulledHistory, TakesInWhatItCanAndListsWhatItHoldsBack) {
    versioning::History there = song_history(2);
    ASSERT_TRUE(versioning::perform_command(there, edit::SetTempo{133}, now));
    // An empty Known counts nothing as sent, so the one SetTempo edit is collected.
    const UnsentHistory sent = collect_document_transactions(there, {});
    ASSERT_EQ(sent.transactions.size(), 1U);

    versioning::History here = song_history(3);
    // Another song's history is not touched.
    auto other = merge_pulled_history(pulled_from(sent.transactions, {}, 8), here, now);
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(describe_error(other.error()), "the cloud's project is another song");
    EXPECT_TRUE(here.main.covers.entries.empty());

    // The default creator, 1, is accepted; after the merge both histories hold the same single
    // edit.
    auto merged = merge_pulled_history(pulled_from(sent.transactions, {}), here, now);
    ASSERT_TRUE(merged.has_value()) << describe_error(merged.error());
    EXPECT_EQ(merged->report.added, 1U);
    EXPECT_FALSE(merged->holds_back());
    EXPECT_EQ(merged->cursor, 7U);
    EXPECT_EQ(merged->covers, pulled_from(sent.transactions, {}).covers);
    EXPECT_TRUE(song(here) == song(there));
    // The same edits again: nothing new and nothing held back.
    auto again = merge_pulled_history(pulled_from(sent.transactions, {}), here, now);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->report.added, 0U);
    EXPECT_FALSE(again->holds_back());
    EXPECT_TRUE(again->report.refused.empty());

    // An edit and a version event two hours ahead of this clock wait.
    versioning::History ahead = song_history(4);
    // Stamped at now + 2h but merged with the clock at now: the edit goes to too_far_ahead and the
    // version to versions_ahead, and holds_back() turns true.
    ASSERT_TRUE(versioning::perform_command(ahead, edit::SetTempo{77}, now + two_hours));
    const versioning::VersionEvent later{{{now + two_hours, 0, 4}}, {now + two_hours, 1, 4},
                                         versioning::version_change::Named{"Later", {}}};
    auto held = merge_pulled_history(pulled_from(collect_document_transactions(ahead, {}).transactions, {later}),
                                     here, now);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->report.too_far_ahead.size(), 1U);
    EXPECT_EQ(held->versions_ahead, std::vector<Timestamp>{later.stamp});
    EXPECT_TRUE(held->holds_back());
    // The song still equals `there`, which lacks the tempo 77 edit.
    EXPECT_TRUE(song(here) == song(there)) << "the edit ahead is not applied";
}

TEST(CollectingUnsentHistory, SendsAVersionOnceTheMainLineHoldsWhatItNames) {
    versioning::History there = song_history(2);
    ASSERT_TRUE(versioning::perform_command(there, edit::SetTempo{133}, now));
    const UnsentHistory edits_there = collect_document_transactions(there, {});
    ASSERT_EQ(edits_there.transactions.size(), 1U);
    const Timestamp edit_there = edits_there.transactions[0].id;

    // A version naming the song with that edit in it, and a renaming,
    // arrive before the edit itself.
    commands::Covers with_edit;
    // Covers holding only the edit made on `there`.
    commands::raise_covers(with_edit, edit_there);
    const versioning::VersionId version{{now + 10, 0, 2}};
    const versioning::VersionEvent named{version, {now + 10, 0, 2}, versioning::version_change::Named{"Take", with_edit}};
    const versioning::VersionEvent renamed{version, {now + 20, 0, 2}, versioning::version_change::Renamed{"Take 2"}};
    versioning::History here = song_history(3);
    // The version events are merged first, before the edit they name exists here.
    ASSERT_TRUE(merge_pulled_history(pulled_from({}, {named, renamed}), here, now).has_value());
    // Stamped now - 5, earlier than `edit_there` (now), which is why it comes first once both are
    // on the main line.
    ASSERT_TRUE(versioning::perform_command(here, edit::RenameProject{"Here"}, now - 5));
    UnsentHistory unsent = collect_document_transactions(here, {});
    EXPECT_EQ(unsent.transactions.size(), 1U);
    // The renaming carries no covers, yet it is held too, because the version as a whole is not
    // sendable yet.
    EXPECT_TRUE(unsent.versions.empty()) << "the naming covers an edit the main line lacks";

    // Once the edit is in, the naming and its renaming go, and the edits
    // of both computers in stamp order.
    ASSERT_TRUE(merge_pulled_history(pulled_from(edits_there.transactions, {}), here, now).has_value());
    unsent = collect_document_transactions(here, {});
    ASSERT_EQ(unsent.transactions.size(), 2U);
    EXPECT_LT(unsent.transactions[0].id, unsent.transactions[1].id);
    EXPECT_EQ(unsent.transactions[1].id, edit_there);
    // Both events of the version are sent, in the order of the history's version events.
    EXPECT_EQ(unsent.versions, (std::vector<versioning::VersionEvent>{named, renamed}));

    // What the service is known to hold is not sent again.
    Known known;
    // The naming's stamp is known, so only the renaming remains.
    known.versions = {named.stamp};
    unsent = collect_document_transactions(here, known);
    EXPECT_EQ(unsent.versions, std::vector<versioning::VersionEvent>{renamed});
    // With every main-line edit and both stamps known, nothing is left to send.
    known.edits = here.main.covers;
    known.versions = {named.stamp, renamed.stamp};
    unsent = collect_document_transactions(here, known);
    EXPECT_TRUE(unsent.transactions.empty());
    EXPECT_TRUE(unsent.versions.empty());
}

}  // namespace history_exchange_test
}  // namespace morvalet::cloud
