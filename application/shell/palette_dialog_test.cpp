// The command palette's filtering and its keys.
#include <gtest/gtest.h>

#include "application/shell/palette_dialog.hpp"
#include "application/studio/action.hpp"
#include "application/studio/view_model.hpp"

namespace morvalet::shell {
namespace palette_dialog_test {

// Four entries, one with a German label and group, so the cases can check that non-ASCII text is
// lower-cased too.
studio::CommandPaletteData three_commands() {
    studio::CommandPaletteData data;
    data.entries = {{"transport.toggle", "Play or stop", "Transport"},
                    {"track.add.synth", "Add a synth track", "Track"},
                    {"view.browser", "Show or hide the browser", "View"},
                    {"view.overview", "Übersicht", "Ansicht"}};
    data.texts = {"palette-placeholder", "palette-no-match", "palette-count", "palette-count-more", "palette-run"};
    return data;
}

// Each case lists the rows that must stay. "synthtrack" finds nothing because the label has a
// blank between the two words. "e t" keeps rows 2 and 3 because neither of the first two holds an
// e.
TEST(PaletteDialog, RowsStayWhenTheirNameAndGroupHoldEveryWord) {
    const auto data = three_commands();
    const std::pair<std::string, std::vector<std::size_t>> cases[] = {
        {"", {0, 1, 2, 3}},     {"   ", {0, 1, 2, 3}},  {"PLAY", {0}},        {"track synth", {1}},
        {"synth  track", {1}},  {"or", {0, 2}},      {"view show", {2}},   {"stop transport", {0}},
        {"synthtrack", {}},     {"ÜBER", {3}},       {"über view", {}},     {"e t", {2, 3}},     {"r a", {0, 1, 3}},     {"k s", {1}},
    };
    for (const auto& [query, kept] : cases) EXPECT_EQ(palette_matches(data.entries, query), kept) << query;
}

TEST(PaletteDialog, TypingNarrowsTheRowsAndEnterRunsTheHighlightedOneAndCloses) {
    PaletteDialog palette(three_commands());
    const studio::ViewModel model;
    views::Actions actions;
    EXPECT_TRUE(palette.key(model, {views::Key::ArrowDown}, actions));
    EXPECT_EQ(palette.highlight, 1u);
    // Only rows 0 and 2 hold an "o", so the second ArrowDown below stops at 1.
    palette.ime(model, {views::TextInput::Kind::Typed, "o"}, actions);
    EXPECT_EQ(palette.highlight, 0u);  // a new query starts at its first row
    palette.key(model, {views::Key::ArrowDown}, actions);
    palette.key(model, {views::Key::ArrowDown}, actions);  // no third row with "o"
    EXPECT_EQ(palette.highlight, 1u);
    EXPECT_TRUE(actions.empty());
    palette.key(model, {views::Key::Enter}, actions);
    // Enter pushes the close first and the command second, which is why the command is at index 1.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(studio::describe(actions[1]), "Command view.browser");

    // Nothing matches: Enter does nothing; Escape closes.
    PaletteDialog empty(three_commands());
    views::Actions none;
    empty.ime(model, {views::TextInput::Kind::Typed, "zzz"}, none);
    // With no match `run` returns before pushing anything, so Enter does not close the palette
    // either.
    empty.key(model, {views::Key::Enter}, none);
    EXPECT_TRUE(none.empty());
    empty.key(model, {views::Key::Escape}, none);
    EXPECT_EQ(none.size(), 1u);
}

}  // namespace palette_dialog_test
}  // namespace morvalet::shell
