/*
 * Checks the status list's limit and its journal copy, and the localised wording of refusals and
 * edit kinds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "diagnostics/journal.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::studio {
namespace status_test {

std::string journal_text(const std::filesystem::path& folder) {
    std::ifstream in(folder / "journal.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StatusList, KeepsTheNewest50AndJournalsEveryMessage) {
    // The counts fall just below, at and just above the limit of 50, and far beyond it.
    for (const std::size_t pushes : {49u, 50u, 51u, 10'000u}) {
        SCOPED_TRACE(pushes);
        testing::StudioFixture fixture;
        const auto journal = fixture.folder / "journal";
        ASSERT_TRUE(journal::open(journal, 64 << 20, 2));
        auto studio = fixture.open();
        for (std::size_t i = 0; i < pushes; ++i) studio->push_status("message " + std::to_string(i));

        // For 51 pushes, 50 are kept, starting at message 1.
        const std::size_t kept = std::min<std::size_t>(pushes, 50);
        ASSERT_EQ(studio->status.size(), kept);
        for (std::size_t i = 0; i < kept; ++i)
            EXPECT_EQ(studio->status[i], "message " + std::to_string(pushes - kept + i));
        const std::string written = journal_text(journal);
        // The journal keeps the messages the list dropped: for 10000 pushes it checks messages 0,
        // 5000 and 9999.
        for (const std::size_t i : {std::size_t{0}, pushes / 2, pushes - 1})
            EXPECT_NE(written.find(" I studio: message " + std::to_string(i) + "\n"), std::string::npos) << i;
        // The fixture's clock does not move between the last push and this reading, so the stamp
        // equals its reading now.
        EXPECT_EQ(studio->last_status_at, fixture.environment().clocks.monotonic());
    }
}

TEST(StatusList, RefusalsAndEditKindsAreWordedInTheStudiosLanguage) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    studio->report_refusal(versioning::VersioningError{
        versioning::VersioningError::Session{session::SessionError::gesture_open()}});
    push_edit_status(*studio, "status-last-edit", command::EditKind::set_volume);
    ASSERT_EQ(studio->status.size(), 2u);
    // The refusal's diagnostic rendering is placed inside the localised message.
    EXPECT_EQ(studio->status[0], "That was refused: Session(GestureOpen)");
    EXPECT_EQ(studio->status[1], "Last edit: Set volume");
}

}  // namespace status_test
}  // namespace morvalet::studio
