// A studio left alone costs nothing: once what it shows stops changing it
// draws no frames, even with its audio output open after playing, and input
// counts by when it was made rather than when the studio got to it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "studio/testing/scripted_studio.hpp"

namespace rest_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::ScriptedStudio;
using namespace std::chrono_literals;

// The arrangement of the 1600 × 1000 window at scale 1, where the playhead
// runs.
constexpr Box arrangement{335, 36, 1265, 600};

}  // namespace rest_test

TEST(Rest, AfterPlayAndStopTheStudioDrawsNothingAndUsesNextToNoProcessorTime) {
    using namespace rest_test;
    morvalet::scripted::StartOptions options;
    options.paced_output = true;
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->key("space");
    const auto playing = (*studio)->wait_until(
        [&](const Image& now) { return morvalet::scripted::changed_pixels(now, *before, arrangement) > 0; });
    ASSERT_TRUE(playing) << "the playhead did not move; " << (*studio)->keep("playing", &*before);
    std::this_thread::sleep_for(1s);
    (*studio)->key("space");

    // The meters fall and the picture comes to rest, and the loudness of
    // the last three seconds, which the mixer shows, falls silent; from then
    // on the output stays open and the studio waits.
    const auto stopped = (*studio)->wait_for_quiet(1500ms);
    ASSERT_TRUE(stopped) << "the picture did not come to rest after stop";
    std::this_thread::sleep_for(3s);
    // The open output's own threads go on rendering silence at real time,
    // which a sanitised build pays for; everything else waits.
    const std::vector<std::string> audio_threads{"audio output", "engine "};
    const auto used_before = (*studio)->processor_time(audio_threads);
    const auto all_before = (*studio)->processor_time();
    ASSERT_TRUE(used_before && all_before);
    std::this_thread::sleep_for(1s);
    const Image first = (*studio)->capture();
    std::this_thread::sleep_for(1s);
    const Image second = (*studio)->capture();
    EXPECT_EQ(morvalet::scripted::changed_pixels(first, second), 0) << (*studio)->keep("resting", &first);
    std::this_thread::sleep_for(8s);
    const auto used_after = (*studio)->processor_time(audio_threads);
    const auto all_after = (*studio)->processor_time();
    ASSERT_TRUE(used_after && all_after);
    // Thirty ticks of the kernel's hundred a second: a wake-up a second for
    // the open output, and no frames.
    EXPECT_LT(*used_after - *used_before, 300ms)
        << "ten seconds at rest used " << (*used_after - *used_before).count() << " ms beside the audio, "
        << (*all_after - *all_before).count() << " ms in all";
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

TEST(Rest, ADoubleClickHandedOnLateStillCountsByWhenItWasMade) {
    using namespace rest_test;
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    // An empty cell of the note grid in the bottom panel, in the first bar
    // between the Chords clip's notes, and the cells around it.
    constexpr morvalet::scripted::Point empty_cell{150, 806};
    constexpr Box around_cell{100, 795, 120, 22};
    (*studio)->move(empty_cell);
    // The first click is handled at once; the second was made 80 ms after
    // it but reaches the studio 600 ms later, as after a slow frame on a busy
    // machine.
    const std::uint32_t made = (*studio)->server_time();
    (*studio)->click_made_at(empty_cell, made);
    std::this_thread::sleep_for(600ms);
    (*studio)->click_made_at(empty_cell, made + 80);
    const auto added = (*studio)->wait_for_change(*before, around_cell, 40);
    EXPECT_TRUE(added) << "the double-click added no note; " << (*studio)->keep("double-click", &*before);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

TEST(Rest, APressAfterThePointerRestedShowsWhatItChangedWithNoFurtherInput) {
    using namespace rest_test;
    using morvalet::scripted::Point;
    struct Case {
        const char* what;
        Point at;
        Box shows;
        std::chrono::milliseconds rest;
        bool held;  // pressed and held, else clicked
    };
    // The project menu and the time signature's menu open under their
    // buttons when clicked; a piano key of the Keyboard tab lights while it
    // is held.
    const Case cases[] = {
        {"the project menu", {27, 17}, {0, 36, 400, 500}, 300ms, false},
        {"the time signature's menu", {491, 17}, {380, 36, 300, 400}, 1200ms, false},
        {"a piano key", {800, 930}, {8, 740, 1584, 230}, 2000ms, true},
    };
    morvalet::scripted::StartOptions options;
    options.paced_output = true;  // the key's note opens the output
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    ASSERT_TRUE((*studio)->wait_for_quiet()) << "the first frames did not settle";
    for (const Case& c : cases) {
        if (c.held) {
            const Image panel = (*studio)->capture();
            (*studio)->click({138, 674});  // the Keyboard tab
            ASSERT_TRUE((*studio)->wait_for_change(panel, Box{0, 690, 1600, 290}, 5000)) << "no keyboard";
        }
        (*studio)->move(c.at);
        std::this_thread::sleep_for(c.rest);
        const Image rested = (*studio)->capture();
        if (c.held)
            (*studio)->press(c.at);
        else
            (*studio)->click(c.at);
        const auto shown = (*studio)->wait_until(
            [&](const Image& now) { return morvalet::scripted::changed_pixels(now, rested, c.shows) > 200; });
        EXPECT_TRUE(shown) << c.what << " did not show; " << (*studio)->keep(c.what, &rested);
        if (c.held) (*studio)->release(c.at);
        (*studio)->key("Escape");
        ASSERT_TRUE((*studio)->wait_for_quiet()) << "no rest after " << c.what;
    }
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
