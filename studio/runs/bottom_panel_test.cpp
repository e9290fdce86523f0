// The bottom panel's tabs, clicked as a person clicks them.
#include <gtest/gtest.h>

#include "studio/testing/scripted_studio.hpp"

namespace bottom_panel_test {

using morvalet::scripted::Box;
using morvalet::scripted::Point;

// The panel's tab strip and body in the 1600 × 1000 window at scale 1.
constexpr Box panel_body{0, 690, 1600, 290};

}  // namespace bottom_panel_test

TEST(BottomPanel, AClickOnATabShowsItsPanelWithNoFurtherInput) {
    using namespace bottom_panel_test;
    auto studio = morvalet::scripted::ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    const struct {
        const char* tab;
        Point at;
    } tabs[] = {{"Mixer", {79, 674}}, {"Keyboard", {138, 674}}, {"Notes", {29, 674}}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        (*studio)->click(tab.at);
        auto after = (*studio)->wait_for_change(*shown, panel_body, 5000);
        ASSERT_TRUE(after) << "the panel did not change; " << (*studio)->keep(tab.tab, &*shown);
        shown = std::move(after);
    }
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
