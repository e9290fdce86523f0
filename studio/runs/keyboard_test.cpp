// The bottom panel's keyboard played with the pointer on a studio whose
// sound goes to a device that takes it at real time, as a sound card does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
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
    // The studio opens a real stream without a sound card.
    morvalet::scripted::StartOptions options;
    options.paced_output = true;
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->click(keyboard_tab);
    const auto shown = (*studio)->wait_for_change(*before, panel_body, 5000);
    ASSERT_TRUE(shown) << "no keyboard in the panel; " << (*studio)->keep("keyboard-tab", &*before);

    // The key lights while it is held, and playing opens the audio device,
    // which the status bar shows. While the key sounds the picture does not
    // come to rest, so the light is waited for alone.
    (*studio)->press(middle_of_piano);
    const auto held = (*studio)->wait_until(
        [&](const Image& now) { return morvalet::scripted::changed_pixels(now, *shown, piano) > 50; });
    EXPECT_TRUE(held) << "the key did not light; " << (*studio)->keep("key-held", &*shown);
    (*studio)->release(middle_of_piano);
    const auto sounding = (*studio)->wait_until([&](const Image& now) {
        return morvalet::scripted::changed_pixels(now, *shown, status_bar) > 0 &&
               morvalet::scripted::changed_pixels(now, *shown, piano) == 0;
    });
    EXPECT_TRUE(sounding) << "the audio did not open or the key stayed lit; " << (*studio)->keep("key-released", &*shown);

    // Pressed again on the open device and held, the note reaches it.
    (*studio)->press(middle_of_piano);
    std::vector<float> played;
    EXPECT_TRUE(morvalet::base::testing::eventually([&] {
        const auto seen = static_cast<std::ptrdiff_t>(played.size());
        (*studio)->take_played(played, std::chrono::milliseconds(50));
        return std::any_of(played.begin() + seen, played.end(), [](float sample) { return sample != 0.0f; });
    })) << "only silence was played: " << played.size() << " samples";
    (*studio)->release(middle_of_piano);

    EXPECT_EQ((*studio)->journal().find("not performed"), std::string::npos) << (*studio)->journal();
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
