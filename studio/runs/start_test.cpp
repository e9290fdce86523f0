// The studio program's start, a key and its end, as the other runs rely on
// them.
#include <gtest/gtest.h>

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
