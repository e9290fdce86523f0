// The studio program on a machine without a Vulkan driver: its window draws
// over OpenGL ES, and a person's key works on it as on Vulkan.
#include <gtest/gtest.h>

#include "studio/testing/scripted_studio.hpp"

namespace opengl_es_test {

using morvalet::scripted::Box;

// The track headers and lanes below the project's first two tracks, where
// the third, "Reverb", shows.
constexpr Box third_track{180, 175, 900, 60};

}  // namespace opengl_es_test

TEST(StudioOnOpenGlEs, WithoutVulkanTheWindowDrawsAndTheUndoKeyShowsItsEffect) {
    using namespace opengl_es_test;
    morvalet::scripted::StartOptions options;
    options.environment = {"VK_ICD_FILENAMES=/nonexistent.json"};
    auto studio = morvalet::scripted::ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    const std::string journal = (*studio)->journal();
    EXPECT_NE(journal.find(" (Gl, Cpu, the software fallback)\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("first frame drawn"), std::string::npos) << journal;

    (*studio)->key("ctrl+z");
    const auto undone = (*studio)->wait_for_change(*shown, third_track, 1000);
    EXPECT_TRUE(undone) << (*studio)->keep("undo over OpenGL ES", &*shown);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
