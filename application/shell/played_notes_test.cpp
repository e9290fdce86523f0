// Notes played on the real editor panel's keyboard reach the studio: they
// sound, a running note take records them, and outside a take they can be
// kept as a clip.
#include <gtest/gtest.h>

#include "application/shell/studio_views.hpp"
#include "application/shell/views_host.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "model/project.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::shell {
namespace played_notes_test {

// The studio over the real views, with an output that is open and a tap
// on what it sends the engine, musical typing on and the Keys clip in the
// note editor.
struct PlayingStudio {
    studio::testing::InterfaceFixture interface{true};
    studio::StudioUi& ui = *interface.ui;
    studio::Studio& studio = *ui.studio;
    StudioViews views;
    studio::testing::EngineTap engine;
    model::ObjectId keys = interface.track_named("Keys");

    PlayingStudio() {
        studio.view_services = &views;
        ui.views.clear();
        ui.window = {0, 0, 1600, 1000};
        build_views(ui, views.host);
        EXPECT_TRUE(audio::open_output(*studio.output));
        engine = studio::testing::tap_engine(studio);
        ui.place.editor_clip = interface.clip_named("Chords");
        ui.place.tracks = {keys};
        ui.toggle_note_input();
        ui.handle_view_actions();
        EXPECT_TRUE(ui.keyboard_kept);
    }
    // The audio side's report of where the song is, standing still.
    void report_position(double beats) {
        audio::MeterSnapshot& snapshot = studio.output->output->snapshot;
        snapshot.position = beats;
        snapshot.instant.reset();
    }
    void type(const char* code, bool pressed) { ui.handle_key(views::RawKeyEvent{code, pressed}, 1.0); }
    // The pitches of the one clip on Keys whose name starts so; a failure
    // with the newest status message when there is not exactly one.
    std::vector<std::int32_t> pitches_of_clip(const std::string& prefix) const {
        std::vector<const model::ClipRecord*> found;
        for (const auto& [id, clip] : studio.song()->clips)
            if (clip.track == keys && clip.name.starts_with(prefix)) found.push_back(&clip);
        std::vector<std::int32_t> pitches;
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " clips named " << prefix << "; "
                          << (studio.status.empty() ? "" : studio.status.back());
            return pitches;
        }
        const auto content = studio.song()->contents.find(found[0]->content);
        if (content == studio.song()->contents.end() || !content->second.notes()) return pitches;
        for (const auto& [id, note] : *content->second.notes()) pitches.push_back(note.pitch);
        return pitches;
    }
};

TEST(PlayedNotes, TypedDuringANoteTakeTheyBecomeItsClip) {
    PlayingStudio s;
    s.studio.armed_track = s.keys;
    s.studio.handle_transport_request({studio::TransportRequest::Play{}});
    ASSERT_TRUE(s.studio.note_take);
    s.engine.taken();

    // Q plays C4 from the default octave.
    s.report_position(1);
    s.type("KeyQ", true);
    s.report_position(2);
    s.type("KeyQ", false);
    EXPECT_EQ(s.engine.taken(), (std::vector<std::string>{"kind 10", "kind 11"}));
    s.studio.handle_transport_request({studio::TransportRequest::Stop{}});

    EXPECT_EQ(s.pitches_of_clip("Take"), std::vector<std::int32_t>{6000});
}

TEST(PlayedNotes, TypedOutsideATakeTheyCanBeKept) {
    PlayingStudio s;
    s.type("KeyZ", true);
    s.type("KeyZ", false);
    EXPECT_EQ(s.engine.taken(), (std::vector<std::string>{"kind 10", "kind 11"}));
    s.studio.capture_played_notes(s.ui.place);
    EXPECT_EQ(s.pitches_of_clip("Capture"), std::vector<std::int32_t>{4800});
}

TEST(PlayedNotes, WhatIsHeldIsLetGoWhenADialogOrMenuTakesTheKeysOrThePanelCloses) {
    PlayingStudio s;
    s.type("KeyZ", true);
    s.type("Tab", true);
    s.engine.taken();
    s.ui.open_overlay({studio::OverlayKind::Shortcuts, std::monostate{}});
    ASSERT_TRUE(s.ui.dialog);
    EXPECT_EQ(s.engine.taken(), (std::vector<std::string>{"kind 11", "kind 12"}));

    s.ui.dialog.reset();
    s.type("KeyX", true);
    open_menu(s.ui, s.views.host, studio::PopupMenu{}, 1.0);
    EXPECT_EQ(s.engine.taken(), (std::vector<std::string>{"kind 10", "kind 11"}));
    // Musical typing stays on.
    s.ui.menu.reset();
    s.ui.handle_view_actions();
    EXPECT_TRUE(s.ui.keyboard_kept);

    // Closing the panel that shows the keyboard lets go too.
    s.type("KeyC", true);
    set_panel_open(s.ui, s.views.host, "editor", false);
    EXPECT_EQ(s.engine.taken(), (std::vector<std::string>{"kind 10", "kind 11"}));
}

}  // namespace played_notes_test
}  // namespace morvalet::shell
