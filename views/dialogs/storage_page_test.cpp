/*
 * Tests the Storage page in two parts. The free functions come first: the size text picks its
 * decimal unit before rounding, the totals stop at the largest value instead of wrapping, and the
 * usage bar keeps small groups visible. Then a settings fixture with four kept rows checks the
 * page as drawn: Clear, Show and Export all send their actions, hover picks its pointer, and each
 * row's position follows how many lines the row above wraps to.
 */
#include "views/dialogs/storage_page.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "views/dialogs/settings_fixture_for_tests.hpp"

namespace morvalet::dialogs {
namespace storage_page_test {

using testing::change;
using views::PointerShape;
using views::testing::ActionsAre;
using Kind = studio::KeptDataKind;

TEST(StorageSizes, DecimalUnitsChosenBeforeRounding) {
    // 9999 stays in KB and rounds to 10.0, and 999999 gives 1000 KB rather than 1.0 MB, because
    // the unit is fixed before rounding. 12500 and 13500 show ties going to even (12 and 14), and
    // the largest value still ends in TB.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "0 bytes"},          {999, "999 bytes"},       {1000, "1.0 KB"},
        {9999, "10.0 KB"},       {12500, "12 KB"},         {13500, "14 KB"},
        {999999, "1000 KB"},     {4500000, "4.5 MB"},      {12345678, "12 MB"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744 TB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(storage_size_text(bytes), text) << bytes;
}

TEST(StorageSizes, TotalsSaturateAndTheBarKeepsSmallGroupsVisible) {
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Journal (10) and plugin list (7) both count as other, giving 17. Adding them to most - 5
    // would wrap, so the total stays at the largest value.
    std::vector<KeptRow> rows{{{std::nullopt, most - 5, Kind::Projects}, {}, 2},
                              {{std::nullopt, 10, Kind::Journal}, {}, 2},
                              {{std::nullopt, 7, Kind::PluginList}, {}, 2},
                              {{std::nullopt, 3, Kind::Instruments}, {}, 2}};
    const StorageTotals totals = storage_totals(rows);
    EXPECT_EQ(totals.projects, most - 5);
    EXPECT_EQ(totals.other, 17u);
    EXPECT_EQ(totals.total, most);

    // In 300 px the instruments and other groups would be a tiny share, so each is raised to 3 px
    // and projects gives up those 6 px: 300 - 3 - 3 = 294.
    const auto segments = usage_segments(totals, 300);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1].group, 1);
    EXPECT_EQ(segments[1].width, 3);
    EXPECT_EQ(segments[2].width, 3);
    EXPECT_FLOAT_EQ(segments[0].width, 294) << "the widest gives up the excess";

    // Three tiny groups in a bar of 7 px: the widest shrinks by the 2 px.
    const auto narrow = usage_segments({1, 1, 1, 3}, 7);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_FLOAT_EQ(narrow[0].width + narrow[1].width + narrow[2].width, 7);
    // Totals that are all zero hold no data in any group, so no segment is produced.
    EXPECT_TRUE(usage_segments({0, 0, 0, 0}, 300).empty());
}

// Four rows: projects (5000 bytes, with a place in its sentence), journal (2048), crash reports
// (0) and instruments (900). The trailing 2 is each row's starting line count, which the row
// layout multiplies by 14.
struct StoragePage : testing::SettingsFixture {
    StoragePage() {
        dialog.category = SettingsCategory::storage;
        for (const auto& [bytes, kind] : std::initializer_list<std::pair<std::uint64_t, Kind>>{
                 {5000, Kind::Projects}, {2048, Kind::Journal}, {0, Kind::CrashReports}, {900, Kind::Instruments}})
            dialog.kept.push_back({{kind == Kind::Projects ? std::optional<std::string>("~/Music") : std::nullopt, bytes, kind}, {}, 2});
    }
    // The Clear button is taken to sit at the page's right edge, 64 by 24, 2 px below the row's
    // top.
    render::Rect clear_of(std::size_t row) {
        const SettingsLayout laid = layout();
        return {laid.right() - 64, laid.kept_rows[row] + 2, 64, 24};
    }
};

TEST_F(StoragePage, ClearSendsTheKindAndShowsTheRowEmptyAtOnce) {
    // Clearing the journal row sends one change and sets the row's bytes to 0 straight away,
    // without waiting for the studio to report back.
    EXPECT_THAT(click(clear_of(1)), ActionsAre(std::vector{change(16, 1)}));
    EXPECT_EQ(dialog.kept[1].data.bytes, 0u);
    EXPECT_TRUE(click(clear_of(1)).empty()) << "a cleared row's button is disabled";
    EXPECT_TRUE(click(clear_of(2)).empty()) << "an empty row has nothing to clear";
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect(), clear_of(2).x + 4, clear_of(2).y + 4).pointer,
              PointerShape::Arrow);
}

// Export all closes the overlay before the export command is sent, so the two actions arrive in
// that order.
TEST_F(StoragePage, ProjectsAreShownAndExportedNotCleared) {
    EXPECT_THAT(click(*button(SettingsButton::storage_show)),
                ActionsAre(std::vector{std::string("Command project.show-projects")}));
    EXPECT_THAT(click(*button(SettingsButton::storage_export_all)),
                ActionsAre(std::vector<std::string>{"Overlay closed", "Command project.export-all"}));
    const auto show = *button(SettingsButton::storage_show);
    const views::HoverHelp help = dialog.hover_help(fixture.model(), rect(), show.x + 4, show.y + 4);
    EXPECT_EQ(help.title, "Show");
    EXPECT_EQ(help.manual_anchor, "getting-started#projects");
    EXPECT_EQ(help.pointer, PointerShape::Hand);
}

TEST_F(StoragePage, RowsFollowTheirDescriptionsLines) {
    const SettingsLayout before = layout();
    ASSERT_EQ(before.kept_rows.size(), 4u);
    // Rows start 76 below the content top, and each row takes 14 per description line plus 42;
    // with the starting 2 lines the next row sits 76 + 28 + 42 below the top.
    EXPECT_EQ(before.kept_rows[0], before.top + 76);
    EXPECT_EQ(before.kept_rows[1], before.top + 76 + 14 * 2 + 42);
    // A 420-wide window makes draw measure the descriptions again. The projects sentence then
    // wraps past 2 lines and pushes the rows below it down.
    window = {0, 0, 420, 2000};
    draw();
    EXPECT_GT(dialog.kept[0].lines, 2) << "the projects' sentence with its place wraps in a narrow page";
    const SettingsLayout after = layout();
    EXPECT_EQ(after.kept_rows[1], after.top + 76 + 14 * dialog.kept[0].lines + 42);
    // The bottom is measured from the page top: the last row's offset, plus 30, plus 14 per line
    // of that row, plus 8.
    EXPECT_EQ(after.bottom, after.kept_rows[3] - after.top + 30 + 14 * dialog.kept[3].lines + 8);
}

}  // namespace storage_page_test
}  // namespace morvalet::dialogs
