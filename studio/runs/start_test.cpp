// The studio program's start, a key and its end, as the other runs rely on
// them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "studio/testing/scripted_studio.hpp"

namespace start_test {

using morvalet::scripted::Box;

// The track headers and lanes below the project's first two tracks, where
// the third, "Reverb", shows.
constexpr Box third_track{180, 175, 900, 60};

}  // namespace start_test

TEST(StudioStart, TheProjectShowsAndTheUndoKeyTakesBackItsLastEditOnScreen) {
    using namespace start_test;
    auto studio = morvalet::scripted::ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    EXPECT_EQ((*studio)->width(), 1600);
    EXPECT_EQ((*studio)->height(), 1000);
    // The desktop finds the program's entry by the window's class.
    using namespace std::string_literals;
    EXPECT_EQ((*studio)->window_class(), "morvalet\0org.morvalet.Morvalet\0"s);
    // Its icon, in the sizes window managers pick from, is the picture the
    // install puts in the desktop's icon theme.
    const auto icon = (*studio)->window_icon();
    std::vector<std::uint32_t> sides;
    for (const auto& picture : icon) sides.push_back(picture.width);
    EXPECT_EQ(sides, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 128}));
    const auto installed = morvalet::render::testing::read_png(MORVALET_ICON_THEME "/48x48/apps/org.morvalet.Morvalet.png");
    ASSERT_TRUE(installed) << installed.error();
    if (icon.size() > 3) {
        EXPECT_EQ(icon[3].pixels, installed->pixels) << "the 48-pixel icon";
    }
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    EXPECT_NE((*studio)->journal().find("first frame drawn"), std::string::npos) << (*studio)->journal();

    // The project maker's last edit adds the shared reverb's track.
    (*studio)->key("ctrl+z");
    const auto undone = (*studio)->wait_for_change(*shown, third_track, 1000);
    EXPECT_TRUE(undone) << (*studio)->keep("undo", &*shown);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

// On a machine without a Vulkan driver the window draws over OpenGL ES, and
// a key works on it as on Vulkan.
TEST(StudioStart, WithoutVulkanTheWindowDrawsOverOpenGlEsAndTheUndoKeyShowsItsEffect) {
    using namespace start_test;
    morvalet::scripted::StartOptions options;
    options.environment = {"VK_ICD_FILENAMES=/nonexistent.json"};
    auto studio = morvalet::scripted::ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    const std::string journal = (*studio)->journal();
    EXPECT_NE(journal.find(" (Gl, Cpu, the software fallback)\n"), std::string::npos) << journal;

    (*studio)->key("ctrl+z");
    const auto undone = (*studio)->wait_for_change(*shown, third_track, 1000);
    EXPECT_TRUE(undone) << (*studio)->keep("undo over OpenGL ES", &*shown);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

// The pointer rests where the window appears, or a window manager places
// the new window under a pointer at rest, and the person clicks without
// moving it: the click lands on what lies under the pointer now ("New
// project" on the start screen), though no motion told the studio where
// that is.
TEST(StudioStart, AClickUnderAPointerAtRestLandsWhereItIsMade) {
    using morvalet::scripted::Point;
    struct Case {
        const char* name;
        Point pointer;                 // on the screen, before the studio starts
        std::optional<Point> placed;   // where the window is then moved
    };
    // The second pointer lies right of the start screen's column until the
    // window moves under it.
    for (const Case& c : {Case{"where the window appeared", {800, 288}, std::nullopt},
                          Case{"where the window was placed", {1100, 388}, Point{300, 100}}}) {
        morvalet::scripted::StartOptions options;
        options.project = false;
        options.pointer_at = c.pointer;
        auto studio = morvalet::scripted::ScriptedStudio::start(options);
        ASSERT_TRUE(studio) << studio.error();
        ASSERT_TRUE((*studio)->wait_for_quiet()) << c.name << ": the start screen did not settle";
        if (c.placed) (*studio)->place(*c.placed);
        const auto shown = (*studio)->wait_for_quiet();
        ASSERT_TRUE(shown) << c.name << ": the start screen did not settle";

        (*studio)->click_in_place();
        // The new project's arrangement fills the window where the start
        // screen's column stood.
        const auto opened =
            (*studio)->wait_for_change(*shown, morvalet::scripted::Box{0, 40, 1600, 900}, 200'000);
        EXPECT_TRUE(opened) << c.name << ": " << (*studio)->keep(c.name, &*shown);
        EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
    }
}
