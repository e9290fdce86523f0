#include "application/palette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "application/command_table.hpp"
#include "localization/localizer.hpp"

namespace morvalet::application {
namespace palette_test {

const studio::PaletteEntry* row_of(const std::vector<studio::PaletteEntry>& entries, std::string_view id) {
    for (const auto& entry : entries)
        if (entry.command_id == id) return &entry;
    return nullptr;
}

// The palette's own filter: every typed word within the name, a blank and
// the group, lower-cased.
std::vector<std::string> matching(const std::vector<studio::PaletteEntry>& entries, const std::string& query) {
    std::vector<std::string> ids;
    for (const auto& entry : entries) {
        std::string text = entry.label + " " + entry.group;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        std::istringstream words(query);
        bool all = true;
        for (std::string word; words >> word;) all = all && text.find(word) != std::string::npos;
        if (all) ids.push_back(entry.command_id);
    }
    return ids;
}

TEST(Palette, ListsTheBuiltCommandsWithoutArgumentsInTableOrder) {
    const auto entries = palette_entries(localization::bundles_for_language("en"));
    std::vector<std::string> expected;
    for (const CommandSpec& spec : command_table())
        if (!spec.takes_argument && !std::holds_alternative<NotBuilt>(spec.handler)) expected.emplace_back(spec.id);
    std::vector<std::string> listed;
    for (const auto& entry : entries) listed.push_back(entry.command_id);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.front(), "transport.toggle");
    EXPECT_EQ(listed.back(), "idea.back-to-song");
    for (const auto id : {"transport.seek", "track.add", "process.cancel", "settings.change"})
        EXPECT_EQ(row_of(entries, id), nullptr) << id;
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.group.starts_with("command-group-")) << entry.command_id << " has no group message";
        EXPECT_FALSE(entry.label.starts_with("command-")) << entry.command_id << " has no name message";
    }
}

TEST(Palette, UndoAndSaveShareTheirGroupSoTwoWordsFindUndo) {
    const auto entries = palette_entries(localization::bundles_for_language("en"));
    ASSERT_NE(row_of(entries, "history.undo"), nullptr);
    EXPECT_EQ(*row_of(entries, "history.undo"), (studio::PaletteEntry{"history.undo", "Undo", "Project"}));
    EXPECT_EQ(row_of(entries, "project.save")->group, "Project");
    EXPECT_EQ(matching(entries, "project undo"), std::vector<std::string>{"history.undo"});
}

TEST(Palette, FollowsTheLanguageInForce) {
    const auto english = palette_entries(localization::bundles_for_language("en"));
    const auto german = palette_entries(localization::bundles_for_language("de"));
    ASSERT_EQ(german.size(), english.size());
    const auto* play = row_of(german, "transport.toggle");
    ASSERT_NE(play, nullptr);
    EXPECT_NE(play->label, row_of(english, "transport.toggle")->label);
}

}  // namespace palette_test
}  // namespace morvalet::application
