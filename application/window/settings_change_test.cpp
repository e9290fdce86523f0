/*
 * Checks apply_change and the settings.change command against an InterfaceFixture studio, whose
 * home services record each settings write and whose window services record calls. Each case
 * builds a fresh fixture, so saves are counted from zero. Directions are packed into the value
 * byte with step. The last test opens a full Studio with StudioWindowServices and runs the command
 * by name, so the handler and its system language come from find_command.
 */
#include "application/window/settings_change.hpp"

#include <gtest/gtest.h>

#include "application/home/themes.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "application/window/studio_window_services.hpp"
#include "localization/localizer.hpp"

namespace settings_change_test {

using morvalet::settings::apply_change;
using morvalet::studio::SettingsChange;
using morvalet::studio::testing::InterfaceFixture;

// Packs a signed direction into the unsigned value byte: −1 becomes 255, which direction_of reads
// back as −1.
std::uint8_t step(int direction) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(direction)); }

}  // namespace settings_change_test

TEST(SettingsChange, ZoomStepsStayOnTheScaleSteps) {
    using namespace settings_change_test;
    struct Case {
        float from;
        int direction;
        float to;
    };
    // Covers both bounds (1.5 up and 0.9 down stay put), resets by direction 0, ordinary steps,
    // and 1.17, which is off the steps and so counts as 1.0 before the step, giving 1.05.
    const std::vector<Case> cases{{1.5f, 1, 1.5f},  {0.9f, -1, 0.9f},  {1.3f, 0, 1.0f},  {0.95f, 0, 1.0f},
                                  {1.17f, 1, 1.05f}, {1.0f, 1, 1.05f}, {1.0f, -1, 0.95f}, {1.45f, 1, 1.5f}};
    for (const Case& c : cases) {
        InterfaceFixture state;
        auto& settings = state.ui->studio->settings;
        settings.interface_scale = c.from;
        apply_change(*state.ui, SettingsChange{0, step(c.direction), 0}, "en");
        EXPECT_FLOAT_EQ(settings.interface_scale, c.to) << c.from << " by " << c.direction;
        // Every zoom change writes the settings exactly once, even when the scale stays put.
        ASSERT_EQ(state.fixture.home_services.saved_settings.size(), 1u) << "written even when nothing changed";
        EXPECT_FLOAT_EQ(state.fixture.home_services.saved_settings.back().interface_scale, c.to);
    }
    InterfaceFixture state;
    // Kind 1 carries its scale in the float field; 2.7 lies outside the zoom steps yet is stored.
    apply_change(*state.ui, SettingsChange{1, 0, 2.7f}, "en");
    EXPECT_FLOAT_EQ(state.ui->studio->settings.interface_scale, 2.7f) << "the float is taken unchecked";
}

TEST(SettingsChange, FlagsReadTheLowestBitAndTheChatActivityRecordsTheAnswer) {
    using namespace settings_change_test;
    InterfaceFixture state;
    auto& settings = state.ui->studio->settings;
    // Value 2 has its lowest bit clear, so the flag goes off; 3 sets it.
    apply_change(*state.ui, SettingsChange{3, 2, 0}, "en");
    EXPECT_FALSE(settings.technical_details);
    apply_change(*state.ui, SettingsChange{3, 3, 0}, "en");
    EXPECT_TRUE(settings.technical_details);
    ASSERT_FALSE(settings.discord_offer_answered);
    apply_change(*state.ui, SettingsChange{8, 1, 0}, "en");
    EXPECT_TRUE(settings.show_activity_in_discord);
    EXPECT_TRUE(settings.discord_offer_answered);
    apply_change(*state.ui, SettingsChange{2, 2, 0}, "en");
    EXPECT_EQ(settings.animations, 2);
    // One write for each of the four changes above.
    EXPECT_EQ(state.fixture.home_services.saved_settings.size(), 4u);
}

TEST(SettingsChange, LanguageStepsWrapThroughTheSystemsLanguage) {
    using namespace settings_change_test;
    struct Case {
        std::optional<std::string> from;
        int direction;
        std::optional<std::string> to;
    };
    // vi is the last entry, so forward wraps to the system (unset); unset stepped back wraps to
    // vi; an unknown code counts as the system and forward goes to en; direction 0 keeps pt-BR.
    const std::vector<Case> cases{{"vi", 1, std::nullopt}, {std::nullopt, -1, "vi"}, {"de", 1, "es"},
                                  {"en", -1, std::nullopt}, {"xx", 1, "en"},         {"pt-BR", 0, "pt-BR"}};
    for (const Case& c : cases) {
        InterfaceFixture state;
        auto& s = *state.ui->studio;
        s.settings.language = c.from;
        // The system language is de, so an unset result must leave the interface speaking German.
        apply_change(*state.ui, SettingsChange{12, step(c.direction), 0}, "de");
        EXPECT_EQ(s.settings.language, c.to) << c.from.value_or("system") << " by " << c.direction;
        const auto expected = morvalet::localization::bundles_for_language(c.to.value_or("de"));
        // Formats one message both ways to compare the active localizer with bundles built
        // directly for the expected language.
        EXPECT_EQ(s.format("status-needs-telling", {{"name", std::string("x")}}),
                  morvalet::localization::format_message(expected, "status-needs-telling",
                                                         {{{"name", std::string("x")}}}))
            << "the interface speaks the chosen language";
    }
}

TEST(SettingsChange, ThemeStepsWrapAtBothEnds) {
    using namespace settings_change_test;
    // A throwaway fixture lists the themes to learn their ids and order; at least two are needed
    // so that themes[1] exists.
    InterfaceFixture probe;
    morvalet::application::list_themes(probe.ui->studio->theme);
    const auto themes = probe.ui->studio->theme.themes;
    ASSERT_GE(themes.size(), 2u);
    struct Case {
        std::string from;
        int direction;
        std::string to;
    };
    // The unknown id counts as index 0, so forward picks the second theme.
    const std::vector<Case> cases{{themes.back().id, 1, themes.front().id},
                                  {themes.front().id, -1, themes.back().id},
                                  {"no such theme", 1, themes[1].id}};
    for (const Case& c : cases) {
        InterfaceFixture state;
        state.ui->studio->settings.theme = c.from;
        apply_change(*state.ui, SettingsChange{10, step(c.direction), 0}, "en");
        EXPECT_EQ(state.ui->studio->settings.theme, c.to) << c.from << " by " << c.direction;
        EXPECT_EQ(state.fixture.home_services.saved_settings.size(), 1u);
    }
}

TEST(SettingsChange, AppearanceDecidesThePalette) {
    using namespace settings_change_test;
    InterfaceFixture state;
    auto& s = *state.ui->studio;
    // Value 1 asks for light, stored as 2; value 2 asks for dark, stored as 1.
    apply_change(*state.ui, SettingsChange{11, 1, 0}, "en");
    EXPECT_EQ(s.settings.appearance, 2) << "light";
    EXPECT_FALSE(s.dark);
    apply_change(*state.ui, SettingsChange{11, 2, 0}, "en");
    EXPECT_EQ(s.settings.appearance, 1) << "dark";
    EXPECT_TRUE(s.dark);
    apply_change(*state.ui, SettingsChange{11, 0, 0}, "en");
    EXPECT_EQ(s.settings.appearance, 0);
    EXPECT_FALSE(s.dark) << "a desktop that says nothing counts as light";
    // Once the desktop reports dark, following the system turns the palette dark.
    s.desktop_appearance->store(morvalet::studio::DesktopAppearance::dark);
    apply_change(*state.ui, SettingsChange{11, 0, 0}, "en");
    EXPECT_TRUE(s.dark) << "following a dark desktop";
}

TEST(SettingsChange, FailuresAndMissingArgumentsBecomeStatusMessages) {
    using namespace settings_change_test;
    InterfaceFixture state;
    auto& s = *state.ui->studio;
    // Without a folder, the failure reason is shown in the status line.
    s.theme.folder.reset();
    apply_change(*state.ui, SettingsChange{13, 0, 0}, "en");
    EXPECT_EQ(state.status().back(), "The themes folder could not be opened: this studio keeps no themes folder");

    s.theme.folder = state.fixture.folder / "themes" / "inner";
    apply_change(*state.ui, SettingsChange{13, 0, 0}, "en");
    EXPECT_TRUE(std::filesystem::is_directory(*s.theme.folder)) << "made with its parents";
    // The recording window services log the show request with the folder's path.
    EXPECT_EQ(state.fixture.window_services.calls.back(), "show " + s.theme.folder->string());

    // No argument at all ends in the nothing-given status message.
    morvalet::window::run_settings_change(*state.ui, std::nullopt, "en");
    EXPECT_EQ(state.status().back(), "settings.change: nothing was given to act on");
}

TEST(SettingsChange, TheCommandRunsThroughTheWindowServicesWithTheInterface) {
    // Builds the studio with real StudioWindowServices as its window, so the command is found and
    // run through the same path as in the application.
    morvalet::studio::testing::StudioFixture fixture;
    morvalet::window::StudioWindowServices services;
    services.system_language = "de";
    auto environment = fixture.environment();
    environment.window = &services;
    auto opened = morvalet::studio::Studio::open({}, environment);
    ASSERT_TRUE(opened);
    morvalet::studio::StudioUi ui(std::move(*opened), 1.0f, 1.0f);
    ui.run_command("settings.change", morvalet::studio::CommandArgument{morvalet::studio::SettingsChange{3, 1, 0}});
    EXPECT_TRUE(ui.studio->settings.technical_details);
    // Value 3 is a forward step; from the unset system language it lands on en.
    ui.run_command("settings.change", morvalet::studio::CommandArgument{morvalet::studio::SettingsChange{12, 3, 0}});
    EXPECT_EQ(ui.studio->settings.language, "en") << "one step on from the system's language";
    ui.studio->settings.language = "vi";
    // vi stepped forward wraps to unset, so the services' system language, de, takes over.
    ui.run_command("settings.change", morvalet::studio::CommandArgument{morvalet::studio::SettingsChange{12, 1, 0}});
    EXPECT_EQ(ui.studio->settings.language, std::nullopt);
    const auto german = morvalet::localization::bundles_for_language("de");
    EXPECT_EQ(ui.studio->format("status-needs-telling", {{"name", std::string("x")}}),
              morvalet::localization::format_message(german, "status-needs-telling", {{{"name", std::string("x")}}}))
        << "the services' system language is spoken";
}
