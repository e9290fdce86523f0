// Edits made with the pointer as a person makes them: a clip dragged along
// the arrangement, a tempo drag given up with Escape, a track renamed by
// typing.
#include <gtest/gtest.h>

#include "studio/testing/scripted_studio.hpp"

namespace editing_test {

using morvalet::scripted::Box;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the 1600 × 1000 window at scale 1 with the project maker's song.
constexpr Point tempo{383, 17};
constexpr Box tempo_box{300, 4, 140, 26};
constexpr Box arrangement{335, 60, 820, 170};
constexpr Point chords_clip{600, 110};
constexpr Point drums_name{243, 149};
constexpr Box headers{185, 60, 150, 170};
constexpr Point empty_lane{700, 400};
constexpr Point browser{90, 300};
// The third track's row, which the project's last edit added.
constexpr Box third_track{180, 175, 900, 60};

// A started studio and its first settled picture; none, with the test
// failed, when either is missing.
struct Started {
    std::unique_ptr<ScriptedStudio> studio;
    morvalet::scripted::Image shown;
};
std::optional<Started> started() {
    auto studio = ScriptedStudio::start();
    if (!studio) {
        ADD_FAILURE() << studio.error();
        return std::nullopt;
    }
    auto shown = (*studio)->wait_for_quiet();
    if (!shown) {
        ADD_FAILURE() << "the first frames did not settle";
        return std::nullopt;
    }
    return Started{std::move(*studio), std::move(*shown)};
}

}  // namespace editing_test

TEST(Editing, AClipDraggedAlongTheArrangementMovesAndOneUndoBringsItBack) {
    using namespace editing_test;
    auto run = started();
    ASSERT_TRUE(run);
    auto& studio = run->studio;
    const auto before = std::optional(run->shown);
    studio->drag(chords_clip, {chords_clip.x + 176, chords_clip.y}, 16);
    const auto moved = studio->wait_for_change(*before, arrangement, 2000);
    ASSERT_TRUE(moved) << "the clip did not move; " << studio->keep("clip-move", &*before);
    // Off the clip, so its hover shows as it did before.
    studio->move(empty_lane);
    studio->key("ctrl+z");
    const auto back = studio->wait_for_return(*before, arrangement, 200);
    EXPECT_TRUE(back) << "one undo did not bring the clip back; " << studio->keep("clip-undo", &*before);
    EXPECT_EQ(studio->stop(), 0) << studio->errors();
}

TEST(Editing, EscapeDuringATempoDragLeavesTheTempoAsItWas) {
    using namespace editing_test;
    auto run = started();
    ASSERT_TRUE(run);
    auto& studio = run->studio;
    const auto before = std::optional(run->shown);
    studio->drag(tempo, {tempo.x, tempo.y + 60}, 12, false);
    const auto dragged = studio->wait_for_change(*before, tempo_box);
    ASSERT_TRUE(dragged) << "the drag did not change the tempo; " << studio->keep("tempo-drag", &*before);
    studio->key("Escape");
    studio->release({tempo.x, tempo.y + 60});
    studio->move(browser);
    const auto kept = studio->wait_for_return(*before, tempo_box);
    EXPECT_TRUE(kept) << "the tempo did not go back; " << studio->keep("tempo-escape", &*before);
    // Nothing of the drag is left to undo: the undo takes back the
    // project's own last edit.
    const auto settled = studio->wait_for_quiet();
    ASSERT_TRUE(settled);
    studio->key("ctrl+z");
    EXPECT_TRUE(studio->wait_for_change(*settled, third_track, 1000)) << studio->keep("tempo-undo", &*settled);
    EXPECT_EQ(morvalet::scripted::changed_pixels(*before, studio->capture(), tempo_box), 0)
        << studio->keep("tempo-after-undo", &*before);
    EXPECT_EQ(studio->stop(), 0) << studio->errors();
}

TEST(Editing, ATrackNameTypedAndLeftByAClickElsewhereOrTabRenamesTheTrack) {
    using namespace editing_test;
    auto run = started();
    ASSERT_TRUE(run);
    auto& studio = run->studio;
    // The track selected first, so that only its name differs later.
    const auto shown = std::optional(run->shown);
    studio->click(drums_name);
    studio->move(empty_lane);
    ASSERT_TRUE(studio->wait_for_change(*shown, headers)) << studio->keep("rename-select", &*shown);
    const auto before = studio->wait_for_quiet();
    ASSERT_TRUE(before);
    const struct {
        const char* route;
        std::function<void()> leave;
    } routes[] = {{"click", [&] { studio->click(browser); }}, {"tab", [&] { studio->key("Tab"); }}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        studio->double_click(drums_name);
        ASSERT_TRUE(studio->wait_for_change(*before, headers, 20)) << studio->keep(std::string("rename-open-") + route.route, &*before);
        studio->type("Bass");
        route.leave();
        studio->move(empty_lane);
        const auto renamed = studio->wait_for_quiet();
        ASSERT_TRUE(renamed);
        EXPECT_GT(morvalet::scripted::changed_pixels(*before, *renamed, headers), 20)
            << studio->keep(std::string("rename-left-") + route.route, &*before);
        // The rename is one edit: one undo gives the old name back.
        studio->key("ctrl+z");
        const auto back = studio->wait_for_return(*before, headers, 20);
        EXPECT_TRUE(back) << "the undo did not give the name back; " << studio->keep(std::string("rename-undo-") + route.route, &*before);
    }
    EXPECT_EQ(studio->stop(), 0) << studio->errors();
}
