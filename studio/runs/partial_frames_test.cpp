// The studio draws again only what changed since a window image last
// showed a frame: after playback moved the playhead, the pointer hovered
// and the arrangement scrolled, what the window shows is what a frame drawn
// whole shows, which a resize, making every image anew, brings.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "studio/testing/scripted_studio.hpp"

namespace partial_frames_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;
using namespace std::chrono_literals;

// Places in the 1600 × 1000 window at scale 1: the arrangement, where the
// playhead runs, a track's header and the track area.
constexpr Box arrangement{335, 36, 1265, 600};
constexpr Point track_header{250, 110};
constexpr Point track_area{900, 300};

}  // namespace partial_frames_test

TEST(PartialFrames, WhatShowsAfterPlayHoverAndScrollIsTheWholeFrame) {
    using namespace partial_frames_test;
    using morvalet::scripted::changed_pixels;
    morvalet::scripted::StartOptions options;
    options.paced_output = true;
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->key("space");
    const auto playing =
        (*studio)->wait_until([&](const Image& now) { return changed_pixels(now, *before, arrangement) > 0; });
    ASSERT_TRUE(playing) << "the playhead did not move; " << (*studio)->keep("playing", &*before);
    // While the playhead runs, the pointer rests on a header, then scrolls
    // the tracks.
    (*studio)->move(track_header);
    std::this_thread::sleep_for(500ms);
    (*studio)->wheel(track_area, 1, true);
    std::this_thread::sleep_for(1s);
    const Image moving = (*studio)->capture();
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(changed_pixels((*studio)->capture(), moving, arrangement), 0)
        << "the playhead stood still; " << (*studio)->keep("moving", &moving);
    (*studio)->key("space");
    (*studio)->move(track_header);
    const auto composed = (*studio)->wait_for_quiet(1500ms);
    ASSERT_TRUE(composed) << "the picture did not come to rest after stop";

    // Every image of the window is made anew at each size, so the first
    // frame at the old size again is drawn whole.
    const int width = (*studio)->width(), height = (*studio)->height();
    (*studio)->resize(width - 200, height - 100);
    ASSERT_TRUE((*studio)->wait_for_quiet()) << "no frame at the smaller size";
    (*studio)->resize(width, height);
    const auto whole = (*studio)->wait_for_quiet();
    ASSERT_TRUE(whole) << "no frame at the first size again";
    EXPECT_EQ(changed_pixels(*whole, *composed), 0) << (*studio)->keep("whole", &*composed);
    EXPECT_GT(changed_pixels(*composed, *before, arrangement), 0) << "the tracks did not scroll";
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
