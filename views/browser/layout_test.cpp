#include "views/browser/layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "localization/localizer.hpp"
#include "views/browser/rows.hpp"
#include "views/browser/view.hpp"

namespace morvalet::browser {
namespace layout_test {

using views::BrowserState;
using views::BrowserTab;

TEST(BrowserLayout, PartsFollowThePane) {
    BrowserState state;
    BrowserLayout samples = browser_layout(state, {10, 20, 208, 600});
    EXPECT_EQ(samples.header, (Rect{10, 20, 208, 36}));
    EXPECT_EQ(samples.search_icon, (Rect{18, 32, 12, 12}));
    EXPECT_EQ(samples.search_field, (Rect{38, 20, 172, 36}));
    EXPECT_EQ(samples.tabs[0], (Rect{14, 60, 64, 20}));  // 64 until measured
    EXPECT_EQ(samples.tabs[1], (Rect{79, 60, 64, 20}));
    EXPECT_EQ(samples.separator, (Rect{10, 84, 208, 1}));
    EXPECT_EQ(samples.load_button, (Rect{18, 89, 192, 24}));
    EXPECT_EQ(samples.library_link, (Rect{18, 117, 192, 24}));
    EXPECT_EQ(samples.list, (Rect{10, 145, 208, 451}));
    EXPECT_EQ(samples.footer, (Rect{10, 596, 208, 24}));
    // Without the library's address there is no link to offer.
    const BrowserLayout unlinked = browser_layout(state, {10, 20, 208, 600}, false);
    EXPECT_FALSE(unlinked.library_link);
    EXPECT_EQ(unlinked.list, (Rect{10, 117, 208, 479}));

    state.tab = BrowserTab::Project;
    state.tab_widths = {70.5f, 61};
    BrowserLayout project = browser_layout(state, {10, 20, 208, 600});
    EXPECT_EQ(project.tabs[1], (Rect{85.5f, 60, 61, 20}));
    EXPECT_FALSE(project.load_button);
    EXPECT_FALSE(project.library_link);
    EXPECT_EQ(project.list, (Rect{10, 89, 208, 507}));

    // A pane too small for its parts: the list has no height, the footer
    // stays under the tabs, nothing is negative.
    BrowserLayout tiny = browser_layout(state, {0, 0, 10, 30});
    EXPECT_EQ(tiny.header, (Rect{0, 0, 10, 30}));
    EXPECT_EQ(tiny.search_field.width, 0);
    EXPECT_EQ(tiny.list, (Rect{0, 63, 10, 0}));
    EXPECT_EQ(tiny.footer, (Rect{0, 63, 10, 24}));
    state.tab = BrowserTab::Samples;
    tiny = browser_layout(state, {0, 0, 10, 30});
    EXPECT_EQ(tiny.load_button->width, 0);
    EXPECT_EQ(tiny.list, (Rect{0, 119, 10, 0}));
}

TEST(BrowserLayout, RowsUnderAPointLieInTheListAndItsRows) {
    const BrowserLayout layout = browser_layout(BrowserState{}, {0, 0, 208, 600});  // list from 125
    struct Case {
        float offset;
        float y;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {0, 125, 0}, {0, 148.9f, 0}, {0, 149, 1}, {0, 124.9f, std::nullopt}, {0, 125 + 24 * 3, std::nullopt},
        {30, 125, 1}, {30, 140, 1}, {10, 575, std::nullopt}, {NAN, 130, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(row_at(layout, c.offset, 3, 100, c.y), c.row) << c.offset << " " << c.y;
    EXPECT_FALSE(row_at(layout, 0, 3, 208, 130));  // the right edge is outside
    EXPECT_EQ(row_rect(layout, 30, 2), (Rect{0, 143, 208, 24}));
}

TEST(BrowserRows, TempoIsWrittenWithOneDecimalAtMost) {
    const std::pair<double, const char*> cases[] = {
        {120, "120"}, {92.5, "92.5"}, {92.54, "92.5"}, {99.96, "100"}, {0.04, "0"}, {140.25, "140.2"}, {60.1, "60.1"}};
    for (const auto& [bpm, text] : cases) EXPECT_EQ(tempo_number(bpm), text) << bpm;
}

TEST(BrowserRows, DetailJoinsTheTempoAndTheFoundKey) {
    const localization::Localizer localizer(localization::bundles_for_language("en"));
    views::SampleRow row{std::nullopt, "Take", {}, 1};
    const SampleAnalysis found{93.0, "F major"};
    EXPECT_EQ(sample_detail(row, std::nullopt, localizer), "");
    EXPECT_EQ(sample_detail(row, SampleAnalysis{}, localizer), "");
    EXPECT_EQ(sample_detail(row, found, localizer), "93 BPM \u00b7 F major");
    EXPECT_EQ(sample_detail(row, SampleAnalysis{std::nullopt, "E\u266d minor"}, localizer), "E\u266d minor");
    // The recording's own tempo comes first; the key still comes from the analysis.
    row.tempo = 120.0;
    EXPECT_EQ(sample_detail(row, std::nullopt, localizer), "120 BPM");
    EXPECT_EQ(sample_detail(row, found, localizer), "120 BPM \u00b7 F major");
    // A tempo no recording has counts as none.
    row.tempo = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(sample_detail(row, found, localizer), "93 BPM \u00b7 F major");
    row.tempo = -4;
    EXPECT_EQ(sample_detail(row, SampleAnalysis{INFINITY, std::nullopt}, localizer), "");
}

TEST(BrowserRows, TheDetailShowsOnlyWhereTheNameKeepsMoreThanSixtyPixels) {
    // The name starts at x + 26; the count ends 8 px from the right, the
    // detail 6 px before the count and 8 px after the name: in 208 px the
    // count and the detail together must stay under 100 px.
    struct Case {
        Rect row;
        float count;
        float detail;
        bool fits;
    };
    const Case cases[] = {
        {{0, 0, 208, 24}, 10, 89.5f, true},  {{0, 0, 208, 24}, 10, 90, false},
        {{40, 9, 208, 24}, 10, 89.5f, true}, {{0, 0, 150, 24}, 10, 31.5f, true},
        {{0, 0, 150, 24}, 10, 32, false},    {{0, 0, 60, 24}, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail_fits(c.row, c.count, c.detail), c.fits) << c.row.width << " " << c.detail;
}

TEST(BrowserRows, AnEmptyListSaysWhy) {
    const localization::Localizer localizer(localization::bundles_for_language("en"));
    BrowserState state;
    EXPECT_EQ(empty_list_text(state, localizer), "Audio files you load appear here. WAV, MP3, FLAC and OGG work.");
    state.search.text = "  \t ";  // blanks match everything: nothing was searched for
    EXPECT_EQ(empty_list_text(state, localizer), "Audio files you load appear here. WAV, MP3, FLAC and OGG work.");
    state.search.text = " kick ";  // quoted as typed
    EXPECT_EQ(empty_list_text(state, localizer), "No sample matches \u201c kick \u201d.");
    state.tab = BrowserTab::Project;
    EXPECT_EQ(empty_list_text(state, localizer), "No tracks yet.");
}

}  // namespace layout_test
}  // namespace morvalet::browser
