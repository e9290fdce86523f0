// The mixer's meter panel in the bottom panel of the real studio, on a
// studio whose sound goes to a device that takes it at real time.
#include <gtest/gtest.h>

#include "studio/testing/scripted_studio.hpp"

namespace mixer_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the 1600 × 1000 window at scale 1 with the project maker's
// song: the Mixer tab and, in the meter panel right of the master strip,
// the line "Loudness now".
constexpr Point mixer_tab{78, 674};
constexpr Box panel_body{0, 690, 1600, 290};
constexpr Box loudness_now{324, 714, 174, 16};

}  // namespace mixer_test

TEST(Mixer, LoudnessNowOfSilenceReadsAsNoMeasurementAgain) {
    using namespace mixer_test;
    using morvalet::scripted::changed_pixels;
    morvalet::scripted::StartOptions options;
    options.paced_output = true;
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";
    (*studio)->click(mixer_tab);
    // Nothing measured yet: a middle dot before the unit.
    const auto shown = (*studio)->wait_for_change(*before, panel_body, 1000);
    ASSERT_TRUE(shown) << "no mixer in the panel; " << (*studio)->keep("mixer-tab", &*before);

    (*studio)->key("space");
    const auto measured =
        (*studio)->wait_until([&](const Image& now) { return changed_pixels(now, *shown, loudness_now) > 20; });
    EXPECT_TRUE(measured) << "the song was not measured; " << (*studio)->keep("playing", &*shown);
    (*studio)->key("space");
    // Once the last three seconds hold only silence, the line reads as it
    // did before anything was measured, not as a figure far below the floor.
    const auto silent = (*studio)->wait_for_return(*shown, loudness_now);
    EXPECT_TRUE(silent) << "silence reads as a figure; " << (*studio)->keep("silent", &*shown);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
