// The transport bar across the top of the window, used with the pointer.
#include <gtest/gtest.h>

#include "studio/testing/scripted_studio.hpp"

namespace transport_bar_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the bar of the 1600 × 1000 window at scale 1, for a song at
// 120.00 BPM in 4/4: the controls sit at fixed places up to the time
// signature, whose text is the last width before undo.
constexpr Point menu_button{27, 17};
constexpr Point metronome{189, 17};
constexpr Box metronome_box{177, 6, 24, 24};
constexpr Point undo{551, 17};
constexpr Box below_undo{420, 30, 500, 160};
constexpr Box left_of_window{0, 36, 400, 500};
constexpr Box middle_of_window{400, 150, 800, 700};
constexpr Point resting{700, 400};

}  // namespace transport_bar_test

TEST(TransportBar, UndoButtonTakesBackAnEditAndExplainsItself) {
    using namespace transport_bar_test;
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->click(metronome);
    const auto edited = (*studio)->wait_for_change(*before, metronome_box, 20);
    ASSERT_TRUE(edited) << "the metronome button did not change; " << (*studio)->keep("metronome", &*before);

    // Resting on undo shows its help under it.
    (*studio)->move(undo);
    const auto helped = (*studio)->wait_for_change(*edited, below_undo, 200);
    EXPECT_TRUE(helped) << "no help under undo; " << (*studio)->keep("undo-help", &*edited);

    (*studio)->click(undo);
    const auto undone = (*studio)->wait_until(
        [&](const Image& now) { return morvalet::scripted::changed_pixels(now, *before, metronome_box) == 0; });
    EXPECT_TRUE(undone) << "the metronome did not come back; " << (*studio)->keep("undone", &*before);
    EXPECT_EQ((*studio)->journal().find("is not built yet"), std::string::npos) << (*studio)->journal();
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

TEST(TransportBar, AToolTipGoesOnceThePointerHasLeft) {
    using namespace transport_bar_test;
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->move(undo);
    const auto helped = (*studio)->wait_for_change(*before, below_undo, 200);
    ASSERT_TRUE(helped) << "no help under undo; " << (*studio)->keep("undo-help", &*before);
    // Nothing more happens after the pointer leaves: the window wakes by
    // itself to take the help away once its short grace has passed.
    (*studio)->move(resting);
    const auto gone = (*studio)->wait_for_return(*before, below_undo, 20);
    EXPECT_TRUE(gone) << "the help stayed after the pointer left; " << (*studio)->keep("help-stayed", &*before);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

TEST(TransportBar, ProjectMenuOpensSettings) {
    using namespace transport_bar_test;
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->click(menu_button);
    const auto opened = (*studio)->wait_for_change(*before, left_of_window, 20000);
    ASSERT_TRUE(opened) << "no project menu; " << (*studio)->keep("project-menu", &*before);

    // Settings is the last item: scroll the menu to its end and choose it.
    (*studio)->wheel({120, 200}, 10);
    const auto scrolled = (*studio)->wait_for_change(*opened, left_of_window, 1000);
    ASSERT_TRUE(scrolled) << "the menu did not scroll; " << (*studio)->keep("menu-scrolled", &*opened);
    (*studio)->click({120, 330});
    const auto settings = (*studio)->wait_for_change(*scrolled, middle_of_window, 50000);
    EXPECT_TRUE(settings) << "no settings dialog; " << (*studio)->keep("settings", &*scrolled);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
