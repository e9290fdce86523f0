/*
 * Tests theme listing, loading, resolving and applying against real files in temporary folders,
 * plus the light or dark choice drawn from the settings and the desktop. Expected colours are
 * produced by the same parser the code under test uses.
 */
#include "application/home/themes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::application {
namespace themes_test {


// Makes the parent folders so that nested paths such as themes/sub/deep.toml can be written; the
// binary mode writes the text byte for byte.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

render::Color hex(std::uint32_t rgb) {
    // Colours are kept as linear floats; the built-in theme's parse is the
    // judge of what "#rrggbb" becomes, so a one-token document stands in.
    char text[64];
    std::snprintf(text, sizeof text, "[dark.color]\naccent = \"#%06x\"\n", rgb);
    auto parsed = render::theme::parse_document(text);
    render::Theme theme{};
    // Applied over a zeroed theme, with only the accent read back, so no other token affects the
    // result.
    render::theme::apply_tokens(*parsed, theme, render::ThemeSide::Dark);
    return theme.accent;
}

}  // namespace themes_test

TEST(Themes, BuiltInsComeFirstThenTheFolderSortedWithoutRegardToCase) {
    using themes_test::write_text;
    base::testing::TemporaryFolder folder;
    // "a.txt" lacks the extension and is expected to be absent from the list.
    for (const char* name : {"b.toml", "Zed.toml", "gruvbox.toml", "Ärger.toml", "a.txt"})
        write_text(folder / name, "");
    studio::ThemeState state;
    state.folder = folder.path();
    list_themes(state);
    std::vector<std::string> ids;
    for (const auto& entry : state.themes) ids.push_back(entry.id);
    // The four built-in ids come in their own order, then the files by their case-blind key, with
    // "Ärger.toml" sorting after the ASCII names.
    EXPECT_EQ(ids, (std::vector<std::string>{"morvalet", "catppuccin", "solarized", "gruvbox", "b.toml",
                                             "gruvbox.toml", "Zed.toml", "Ärger.toml"}));
    // Index 5 is the file "gruvbox.toml", shown by its stem, which is distinct from the built-in
    // id "gruvbox" at index 3.
    EXPECT_EQ(state.themes[5].name, "gruvbox");

    // Without a folder, only the four built-in themes remain.
    state.folder.reset();
    list_themes(state);
    EXPECT_EQ(state.themes.size(), 4u);
}

TEST(Themes, LoadingSaysWhyAThemeIsNotShown) {
    using themes_test::write_text;
    base::testing::TemporaryFolder folder;
    const std::filesystem::path themes = folder / "themes";
    write_text(themes / "newer.toml", "format = 2\n");
    write_text(themes / "broken.toml", "\n\n\n\n\n\n[dark.color\n");
    write_text(themes / "mine.toml", "[dark.color]\naccent = \"#ff0000\"\nsparkle = \"#00ff00\"\n");
    // Lies beside the themes folder and is reachable only through "..", which the file-name check
    // refuses.
    write_text(folder / "outside.toml", "[dark.color]\naccent = \"#ff0000\"\n");
    write_text(themes / "sub" / "deep.toml", "[dark.color]\naccent = \"#ff0000\"\n");

    struct Case {
        const char* id;
        studio::ThemeOutcome::Kind kind;
        std::uint64_t line;
        bool document;
    };
    // Each case gives the expected kind, the error line and whether a document survives;
    // `outcome.id` must equal the asked id even on failure.
    const Case cases[] = {
        {"gruvbox", studio::ThemeOutcome::Kind::built_in, 0, true},     {"mine.toml", studio::ThemeOutcome::Kind::loaded, 0, true},
        {"newer.toml", studio::ThemeOutcome::Kind::newer, 0, false},    {"broken.toml", studio::ThemeOutcome::Kind::not_toml, 7, false},
        {"gone.toml", studio::ThemeOutcome::Kind::missing, 0, false},   {"../outside.toml", studio::ThemeOutcome::Kind::missing, 0, false},
        {"sub/deep.toml", studio::ThemeOutcome::Kind::missing, 0, false}, {"..", studio::ThemeOutcome::Kind::missing, 0, false},
        {"mine", studio::ThemeOutcome::Kind::missing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        studio::ThemeState state;
        state.folder = themes;
        load_theme(state, c.id);
        EXPECT_EQ(state.outcome.kind, c.kind);
        EXPECT_EQ(state.outcome.id, c.id);
        EXPECT_EQ(state.outcome.line, c.line);
        // An empty document is judged by its dark and shared parts only.
        EXPECT_EQ(state.document.dark.empty() && state.document.shared.empty(), !c.document);
    }
    studio::ThemeState state;
    state.folder = themes;
    load_theme(state, "mine.toml");
    // The unknown token "sparkle" is reported by its full path while the known accent still
    // applies.
    EXPECT_EQ(state.outcome.not_applied, std::vector<std::string>{"dark.color.sparkle"});
}

TEST(Themes, ACommunityThemeColoursTheSideOverTheBaseSizes) {
    studio::ThemeState state;
    load_theme(state, "gruvbox");
    const render::Theme light = resolve_theme(state, true);
    const render::Theme& base = render::theme::builtin(render::ThemeSide::Light);
    // Gruvbox colours each side on its own, while sizes and unset colours come from the base
    // theme.
    EXPECT_EQ(light.surface_window, themes_test::hex(0xebdbb2));
    EXPECT_EQ(light.accent, themes_test::hex(0xb57614));
    EXPECT_EQ(light.text_body, base.text_body);
    EXPECT_EQ(light.radius_overlay, base.radius_overlay);
    EXPECT_EQ(resolve_theme(state, false).surface_window, themes_test::hex(0x1d2021));
}

TEST(Themes, AFileThemeEditedOrRemovedOnDiskShowsOnTheNextFocus) {
    using themes_test::write_text;
    studio::testing::StudioFixture fixture;
    auto studio = fixture.open();
    const std::filesystem::path themes = fixture.folder / "themes";
    write_text(themes / "mine.toml", "[dark.color]\naccent = \"#ff0000\"\n");
    studio->theme.folder = themes;
    studio->settings.theme = "mine.toml";
    // Appearance 1 is expected to give the dark side, which is where mine.toml's token lies.
    studio->settings.appearance = 1;
    apply_theme(*studio, true);
    EXPECT_EQ(studio->resolved_theme.accent, themes_test::hex(0xff0000));
    EXPECT_TRUE(studio->dark);

    write_text(themes / "mine.toml", "[dark.color]\naccent = \"#00ff00\"\n");
    write_text(themes / "new.toml", "");
    // A file theme is read again: the accent follows the edit, and the list grows to 4 built-ins
    // plus mine.toml and new.toml.
    reload_user_theme(*studio);
    EXPECT_EQ(studio->resolved_theme.accent, themes_test::hex(0x00ff00));
    EXPECT_EQ(studio->theme.themes.size(), 6u);

    std::filesystem::remove(themes / "mine.toml");
    reload_user_theme(*studio);
    EXPECT_EQ(studio->theme.outcome.kind, studio::ThemeOutcome::Kind::missing);
    // Once the file is gone, the empty document leaves the built-in dark theme exactly as it is.
    EXPECT_EQ(studio->resolved_theme, render::theme::builtin(render::ThemeSide::Dark));
}

TEST(Themes, TheSystemAppearanceShowsLightUntilTheDesktopSaysDark) {
    studio::testing::StudioFixture fixture;
    auto studio = fixture.open();
    studio->settings.appearance = 0;
    // Appearance 0 follows the desktop and shows light for unknown; appearance 2 stays light even
    // when the desktop says dark.
    studio->desktop_appearance->store(studio::DesktopAppearance::unknown);
    EXPECT_TRUE(wants_light(*studio));
    studio->desktop_appearance->store(studio::DesktopAppearance::light);
    EXPECT_TRUE(wants_light(*studio));
    studio->desktop_appearance->store(studio::DesktopAppearance::dark);
    EXPECT_FALSE(wants_light(*studio));
    studio->settings.appearance = 1;
    EXPECT_FALSE(wants_light(*studio));
    studio->settings.appearance = 2;
    studio->desktop_appearance->store(studio::DesktopAppearance::dark);
    EXPECT_TRUE(wants_light(*studio));
}

}  // namespace morvalet::application
