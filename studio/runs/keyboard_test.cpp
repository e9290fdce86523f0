// The bottom panel's keyboard played with the pointer on a studio whose
// sound goes to ALSA's null device.
#include <gtest/gtest.h>

#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace keyboard_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the 1600 × 1000 window at scale 1.
constexpr Point keyboard_tab{138, 674};
constexpr Box panel_body{0, 690, 1600, 290};
constexpr Box piano{8, 740, 1584, 230};
constexpr Point middle_of_piano{800, 930};  // low on a white key
constexpr Box status_bar{0, 980, 1600, 20};

}  // namespace keyboard_test

TEST(Keyboard, AClickedPianoKeySoundsAndIsPerformed) {
    using namespace keyboard_test;
    // ALSA's own configuration for this run only: the null device is the
    // default one, so the studio opens a real stream without a sound card.
    morvalet::base::testing::TemporaryFolder folder;
    const auto configuration = folder.path() / "asound.conf";
    std::ofstream(configuration) << "pcm.!default { type null }\n";
    morvalet::scripted::StartOptions options;
    options.environment = {"ALSA_CONFIG_PATH=" + configuration.string()};
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->click(keyboard_tab);
    const auto shown = (*studio)->wait_for_change(*before, panel_body, 5000);
    ASSERT_TRUE(shown) << "no keyboard in the panel; " << (*studio)->keep("keyboard-tab", &*before);

    // The key lights while it is held, and playing opens the audio device,
    // which the status bar shows.
    (*studio)->press(middle_of_piano);
    const auto held = (*studio)->wait_for_change(*shown, piano, 50);
    EXPECT_TRUE(held) << "the key did not light; " << (*studio)->keep("key-held", &*shown);
    (*studio)->release(middle_of_piano);
    const auto sounding = (*studio)->wait_until([&](const Image& now) {
        return morvalet::scripted::changed_pixels(now, *shown, status_bar) > 0 &&
               morvalet::scripted::changed_pixels(now, *shown, piano) == 0;
    });
    EXPECT_TRUE(sounding) << "the audio did not open or the key stayed lit; " << (*studio)->keep("key-released", &*shown);

    EXPECT_EQ((*studio)->journal().find("not performed"), std::string::npos) << (*studio)->journal();
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
