// What the scenes do to the interface before the first frame: the track
// they select and the edits they make.
#include <gtest/gtest.h>

#include "application/snapshot/scenes.hpp"
#include "application/studio/studio.hpp"
#include "application/studio/studio_ui_fixture_for_tests.hpp"
#include "model/device.hpp"

namespace morvalet::snapshot {

TEST(SnapshotScenes, SelectTheTrackTheirSceneShows) {
    struct Case {
        const char* scene;
        const char* track;  // none: the selection is left as it was
        bool with_clip = false;
    };
    for (const auto& c : {Case{"focus", "Keys"}, Case{"synth", "Keys"}, Case{"audio", "Voice"}, Case{"take", "Voice"},
                          Case{"drums", "Drums"}, Case{"steps", "Drums", true}, Case{"inspector", "Keys"},
                          Case{"studio", nullptr}, Case{"readings", nullptr}}) {
        studio::testing::InterfaceFixture interface;
        studio::StudioUi& ui = *interface.ui;
        const auto before = ui.place;
        ASSERT_TRUE(prepare_scene(ui, c.scene)) << c.scene;
        if (!c.track) {
            EXPECT_EQ(ui.place, before) << c.scene;
            continue;
        }
        EXPECT_EQ(ui.place.tracks, studio::IdSet{interface.track_named(c.track)}) << c.scene;
        EXPECT_EQ(ui.place.clips, c.with_clip ? studio::IdSet{interface.clip_named("Beat")} : studio::IdSet{})
            << c.scene;
    }
}

TEST(SnapshotScenes, ChainAddsTwoReverbsAndBypassesTheLastAndReadingsShowTheirNumbers) {
    studio::testing::InterfaceFixture interface;
    studio::StudioUi& ui = *interface.ui;
    ASSERT_TRUE(prepare_scene(ui, "chain"));
    auto devices = model::devices_on_track(*ui.studio->song(), interface.track_named("Keys"));
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1]->kind, model::DeviceKind::reverb);
    EXPECT_TRUE(devices[1]->enabled);
    EXPECT_EQ(devices[2]->kind, model::DeviceKind::reverb);
    EXPECT_FALSE(devices[2]->enabled);

    studio::testing::InterfaceFixture readings;
    ASSERT_TRUE(prepare_scene(*readings.ui, "readings"));
    EXPECT_TRUE(readings.ui->studio->settings.technical_details);
    EXPECT_EQ(readings.ui->readings.memory, 184'300'000u);
    EXPECT_EQ(readings.ui->readings.frames_per_second, 60u);
}

TEST(SnapshotScenes, CrashReportSceneAsksAboutTheExampleReport) {
    studio::testing::InterfaceFixture interface;
    studio::StudioUi& ui = *interface.ui;
    ASSERT_TRUE(prepare_scene(ui, "crash-report"));
    ASSERT_EQ(ui.studio->crash_reports.waiting.size(), 1u);
    const auto& stored = ui.studio->crash_reports.waiting[0];
    EXPECT_EQ(stored.report.message, "index out of bounds: the length is 3 but the index is 7");
    EXPECT_EQ(stored.report.occurred, "2026-10-10T12:00:00Z");
    EXPECT_EQ(stored.report.stack.size(), 4u);
    EXPECT_NE(stored.text.find("views/src/mixer:412:17"), std::string::npos);
    EXPECT_NE(ui.dialog, nullptr);
}

}  // namespace morvalet::snapshot
