/*
 * Checks both scene-input functions against a studio fixture whose window services record each
 * event they are given. The first test runs an unknown scene, then "focus", then "import-sounds"
 * on one window, and checks that events pile up in that order. The second test checks that an
 * absent import stays absent, and that an existing one has its remarks replaced.
 */
#include "application/snapshot/scene_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "views/view_model/project_import.hpp"

namespace morvalet::snapshot {
namespace scene_input_test {

TEST(SceneInput, FocusPressesTabTwiceAndImportSoundsClicksBesideTheMiddle) {
    studio::testing::StudioFixture fixture;
    studio::StudioUi ui(fixture.open(), 1.0f, 1.0f);
    ui.window = render::Rect{0, 0, 1280, 800};
    auto& window = fixture.window_services;

    // "take" is no input scene, so nothing is recorded, which shows that other scene names are
    // ignored.
    simulate_scene_input(ui, "take");
    EXPECT_TRUE(window.keys.empty());
    EXPECT_TRUE(window.pointers.empty());

    simulate_scene_input(ui, "focus");
    const views::KeyEvent tab{views::Key::Tab, false, false, false};
    EXPECT_EQ(window.keys, (std::vector<views::KeyEvent>{tab, tab}));
    EXPECT_TRUE(window.pointers.empty());

    // With the window set 1280 wide, the expected x is 1280 / 2 + 170 = 810.
    simulate_scene_input(ui, "import-sounds");
    ASSERT_EQ(window.pointers.size(), 2u);
    EXPECT_EQ(window.pointers[0].kind, views::PointerKind::Press);
    EXPECT_EQ(window.pointers[1].kind, views::PointerKind::Release);
    for (const views::PointerEvent& event : window.pointers) {
        EXPECT_EQ(event.x, 810.0f);
        EXPECT_EQ(event.y, 195.0f);
        // The events are built with default modifiers, so none should be set.
        EXPECT_FALSE(event.shift || event.alt || event.primary);
    }
    // The two Tab events from "focus" are still recorded: the click only adds pointer events.
    EXPECT_EQ(window.keys.size(), 2u);
}

TEST(SceneInput, TheImportChoiceBecomesAReportOfOneClipLeftOut) {
    studio::testing::StudioFixture fixture;
    auto studio = fixture.open();
    fill_import_choice(*studio);
    // Shows that `fill_import_choice` does not create an import when none is in progress.
    EXPECT_FALSE(studio->import.has_value());

    studio::ImportState state;
    document::ImportRemark earlier;
    earlier.kind = document::ImportRemarkKind::lyrics;
    // Two earlier remarks make sure the later check proves that they were replaced, not added to.
    state.remarks = {earlier, earlier};
    studio->import = state;
    fill_import_choice(*studio);
    ASSERT_TRUE(studio->import.has_value());
    EXPECT_EQ(studio->import->stage, studio::ImportStage::report);
    const auto data = studio->import_view_data();
    ASSERT_TRUE(data.has_value());
    // The one remark becomes one line naming the part and the clip.
    EXPECT_EQ(data->lines, std::vector<std::string>{"Keys: the clip Bridge could not be placed and was left out."});
}

}  // namespace scene_input_test
}  // namespace morvalet::snapshot
