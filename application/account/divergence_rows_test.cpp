/*
 * Builds two song histories that set different tempos, merges the other's journal into this one so
 * that one contest arises, and checks the row's wording and sides. It also runs capitalize_first
 * on plain text, a letter that grows, empty text and a leading digit.
 */
#include "application/account/divergence_rows.hpp"

#include <gtest/gtest.h>

#include "cloud/song_history_for_tests.hpp"
#include "commands/edit_command.hpp"
#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "model/records.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/merge.hpp"

namespace morvalet::cloud {
namespace divergence_rows_test {

using testing::song_history;

TEST(DivergenceRows, SayWhichSideTheSongKeptAndWhere) {
    versioning::History here = song_history(2);
    versioning::History there = song_history(3);
    const std::uint64_t now = 1'800'000'000'000;
    ASSERT_TRUE(versioning::perform_command(here, command::edit::SetTempo{90}, now));
    // The other history's change is stamped 5 ms later.
    ASSERT_TRUE(versioning::perform_command(there, command::edit::SetTempo{140}, now + 5));
    std::vector<session::Transaction> theirs;
    // Every transaction in the other journal is merged, not only the tempo change.
    for (const auto& [stamp, transaction] : there.stored.journal) theirs.push_back(transaction);
    ASSERT_TRUE(versioning::merge_transactions(here, theirs, now + 10));
    const auto rows = divergence_rows(here, localization::bundles_for_language("en"));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_FALSE(rows[0].subject.empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(rows[0].subject[0]))) << rows[0].subject;
    // The kept side reads as another computer's, and the other side as this computer's.
    EXPECT_NE(rows[0].kept.find("another computer"), std::string::npos) << rows[0].kept;
    EXPECT_NE(rows[0].other.find("this computer"), std::string::npos) << rows[0].other;
    EXPECT_TRUE(rows[0].can_bring_back);
    // Making the rows again gives the same id.
    EXPECT_EQ(divergence_rows(here, localization::bundles_for_language("en"))[0].id, rows[0].id);
}

TEST(DivergenceRows, CapitalizeTheFirstCharacterByTheFullRule) {
    EXPECT_EQ(capitalize_first("tempo"), "Tempo");
    EXPECT_EQ(capitalize_first("\xC3\x9F" "a"), "SSa");  // one letter becomes two
    EXPECT_EQ(capitalize_first(""), "");
    // A leading digit has no upper case, so the text stays as it was.
    EXPECT_EQ(capitalize_first("1 bar"), "1 bar");
}

}  // namespace divergence_rows_test
}  // namespace morvalet::cloud
