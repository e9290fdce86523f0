/*
 * Tests palette::search against the real command table and catalogues. The checks cover the row
 * count, the first and last rows, the skipped commands, names and groups in English and German,
 * and the palette dialog's own matching. Each test builds a fresh list; row_of finds a row by
 * command id.
 */
#include "application/palette.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "application/command_table.hpp"
#include "localization/localizer.hpp"
#include "views/dialogs/palette_dialog.hpp"

namespace morvalet::palette {
namespace palette_test {

// Returns a pointer into entries, or null when no row has the id. The pointer is valid only while
// entries lives unchanged.
const studio::PaletteEntry* row_of(const std::vector<studio::PaletteEntry>& entries, std::string_view id) {
    for (const auto& entry : entries)
        if (entry.command_id == id) return &entry;
    return nullptr;
}

// The ids of the rows the palette dialog itself keeps for a typed query.
std::vector<std::string> found_by_palette(const std::vector<studio::PaletteEntry>& entries, std::string_view query) {
    const auto rows = dialogs::palette_rows(entries);
    std::vector<std::string> ids;
    // The matches are indices into rows, which line up one for one with entries, so each index
    // maps back to a command id.
    for (const std::size_t index : dialogs::palette_matches(rows, query)) ids.push_back(entries.at(index).command_id);
    return ids;
}

TEST(Palette, ListsTheEightyNineCommandsWithoutArgumentsFromToggleToBackToSong) {
    const auto entries = search(localization::bundles_for_language("en"));
    // 89 is the number of built commands that take no argument. The first and last rows follow
    // table order.
    ASSERT_EQ(entries.size(), 89u);
    EXPECT_EQ(entries.front().command_id, "transport.toggle");
    EXPECT_EQ(entries.back().command_id, "idea.back-to-song");
    // These are argument-taking or unbuilt commands; each must be missing from the list.
    for (const auto id : {"transport.seek", "track.add", "process.cancel", "settings.change", "project.rename-listed",
                          "account.send-code"})
        EXPECT_EQ(row_of(entries, id), nullptr) << id;
    std::set<std::string> ids;
    for (const auto& entry : entries) {
        EXPECT_TRUE(ids.insert(entry.command_id).second) << entry.command_id << " is listed twice";
        const auto* spec = application::find_spec(entry.command_id);
        ASSERT_NE(spec, nullptr) << entry.command_id;
        // A label equal to the message id means the English catalogue lacked the message and the
        // id was shown as it is.
        EXPECT_NE(entry.label, spec->message_id) << entry.command_id << " has no name message";
    }
}

TEST(Palette, EveryGroupShowsItsEnglishName) {
    const auto entries = search(localization::bundles_for_language("en"));
    struct Case {
        std::string_view id;
        std::string_view group;
    };
    // Every case names a command and the English group its row must show. history.undo and
    // idea.back-to-song belong to Project.
    for (const Case c : {Case{"transport.toggle", "Transport"}, Case{"history.undo", "Project"},
                         Case{"project.save", "Project"}, Case{"track.add.synth", "Track"},
                         Case{"clip.split", "Clip"}, Case{"edit.copy", "Edit"}, Case{"note.quantize", "Notes"},
                         Case{"view.forward", "View"}, Case{"note-input.toggle", "Keyboard"},
                         Case{"marker.add", "Markers"}, Case{"mixer.mono", "Mixer"},
                         Case{"idea.back-to-song", "Project"}, Case{"help.licences", "Help"},
                         Case{"account.disconnect", "Account"}}) {
        const auto* row = row_of(entries, c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->group, c.group) << c.id;
    }
    const std::set<std::string> groups{"Transport", "Project", "Track", "Clip",   "Edit", "Notes",
                                       "View",      "Keyboard", "Markers", "Mixer", "Help", "Account"};
    // Every row's group must be one of these twelve names.
    for (const auto& entry : entries) EXPECT_TRUE(groups.contains(entry.group)) << entry.command_id << ": " << entry.group;
}

TEST(Palette, TypingProjectAndUndoFindsOnlyUndo) {
    const auto entries = search(localization::bundles_for_language("en"));
    ASSERT_NE(row_of(entries, "history.undo"), nullptr);
    EXPECT_EQ(*row_of(entries, "history.undo"), (studio::PaletteEntry{"history.undo", "Undo", "Project"}));
    // The query's words match across the group ("project") and the label ("undo"), and only undo
    // matches both.
    EXPECT_EQ(found_by_palette(entries, "project undo"), std::vector<std::string>{"history.undo"});
    // An empty query keeps every row.
    EXPECT_EQ(found_by_palette(entries, "").size(), entries.size());
}

TEST(Palette, FollowsTheLanguageInForce) {
    const auto english = search(localization::bundles_for_language("en"));
    const auto german = search(localization::bundles_for_language("de"));
    // Switching language changes the texts but never which commands are listed.
    ASSERT_EQ(german.size(), english.size());
    const auto* play = row_of(german, "transport.toggle");
    ASSERT_NE(play, nullptr);
    EXPECT_NE(play->label, row_of(english, "transport.toggle")->label);
    EXPECT_EQ(row_of(german, "history.undo")->group, "Projekt");
    EXPECT_EQ(row_of(german, "idea.back-to-song")->group, "Projekt");
}

}  // namespace palette_test
}  // namespace morvalet::palette
