// What the scenes do to the interface before the first frame: the track
// they select and the edits they make.
#include <gtest/gtest.h>

#include "application/snapshot/scenes.hpp"

#include <chrono>
#include <memory>

#include "application/snapshot/example_data.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "units/rational.hpp"
#include "views/view_model/import_state.hpp"

namespace morvalet::snapshot {
namespace scenes_test {

// The take scene waits for its analysis by the studio's clock, which the
// fixture holds still: here each sleep moves it on.
void let_time_pass(studio::Studio& studio) {
    // Reads the clock once into a shared cell that both lambdas below hold, so the monotonic
    // reading and the sleep work on one instant that outlives this function.
    auto now = std::make_shared<studio::Instant>(studio.clocks.monotonic());
    // From here on the monotonic clock returns only what the cell holds, so no real time passes
    // between two readings.
    studio.clocks.monotonic = [now] { return *now; };
    // A sleep adds its duration to the cell instead of blocking: after a 20 ms sleep the next
    // reading is exactly 20 ms later, so a wait made of sleeps ends as soon as its sleeps add up.
    studio.clocks.sleep = [now](std::chrono::milliseconds time) { *now += time; };
}

}  // namespace scenes_test

// Each case gets a fresh fixture, so no scene's selection or edits carry into the next one.
TEST(SnapshotScenes, SelectTheTrackTheirSceneShows) {
    struct Case {
        const char* scene;
        const char* track;  // none: the selection is left as it was
        // Set only for the steps scene, which also selects the "Beat" clip and opens it in the
        // note editor.
        bool with_clip = false;
    };
    for (const auto& c : {Case{"focus", "Keys"}, Case{"synth", "Keys"}, Case{"audio", "Voice"}, Case{"take", "Voice"},
                          Case{"drums", "Drums"}, Case{"steps", "Drums", true}, Case{"inspector", "Keys"},
                          Case{"studio", nullptr}, Case{"readings", nullptr}}) {
        studio::testing::InterfaceFixture interface;
        studio::StudioUi& ui = *interface.ui;
        // Done for every case because the take scene's wait for its analysis must advance through
        // its own sleeps rather than through a clock the fixture holds still.
        scenes_test::let_time_pass(*ui.studio);
        // A copy taken before the scene, so cases without a track can compare the whole place and
        // the others the editor clip.
        const auto before = ui.place;
        ASSERT_TRUE(prepare_scene(ui, c.scene)) << c.scene;
        // A null track means the scene must leave the place exactly as it found it.
        if (!c.track) {
            EXPECT_EQ(ui.place, before) << c.scene;
            continue;
        }
        // A set of exactly one id: the scene must select the named track alone, not add it to an
        // earlier selection.
        EXPECT_EQ(ui.place.tracks, studio::IdSet{interface.track_named(c.track)}) << c.scene;
        // Only the steps case expects a clip selected; for every other case the clip selection
        // must be empty.
        EXPECT_EQ(ui.place.clips, c.with_clip ? studio::IdSet{interface.clip_named("Beat")} : studio::IdSet{})
            << c.scene;
        if (c.with_clip)
            EXPECT_EQ(ui.place.editor_clip, interface.clip_named("Beat")) << c.scene << ": the note editor shows it";
        else
            EXPECT_EQ(ui.place.editor_clip, before.editor_clip) << c.scene << ": the note editor stays where it was";
    }
}

// Three scenes, each on its own fixture, so the effects chain is checked from the demo song and
// not on top of the chain scene's edits.
TEST(SnapshotScenes, ChainAndEffectsMakeTheirEditsAndReadingsShowTheirNumbers) {
    studio::testing::InterfaceFixture interface;
    studio::StudioUi& ui = *interface.ui;
    ASSERT_TRUE(prepare_scene(ui, "chain"));
    // The devices in chain order on the Keys track; the chain scene must end with exactly three,
    // the first being the one whose cutoff is read below.
    auto devices = model::devices_on_track(*ui.studio->song(), interface.track_named("Keys"));
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1]->kind, model::DeviceKind::reverb);
    EXPECT_TRUE(devices[1]->enabled);
    EXPECT_EQ(devices[2]->kind, model::DeviceKind::reverb);
    EXPECT_FALSE(devices[2]->enabled);
    // The synth's cutoff is automated, so the scene shows a lane with a curve.
    const auto points =
        model::curve_points(*ui.studio->song(), {devices[0]->id, model::ParameterName::builtin("cutoff")});
    // Four points whose positions are turned into beats: 300 held from beat 0 to beat 8, a rise to
    // 6000 at beat 16, then 900 at beat 24.
    ASSERT_EQ(points.size(), 4u);
    const std::pair<double, double> expected[] = {{0, 300}, {8, 300}, {16, 6000}, {24, 900}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Compared with exact equality, so each point's position must come out as a whole beat
        // count with no rounding.
        EXPECT_EQ(rational::to_beats(points[i].at), expected[i].first) << i;
        EXPECT_EQ(points[i].value, expected[i].second) << i;
    }

    // The effects scene shapes its equaliser: band 1 on at 90 Hz, band 4
    // raised at 2400 Hz.
    studio::testing::InterfaceFixture effects;
    ASSERT_TRUE(prepare_scene(*effects.ui, "effects"));
    const auto chain = model::devices_on_track(*effects.ui->studio->song(), effects.track_named("Keys"));
    // Five devices: the one at index 0 goes unchecked, then the equaliser, a compressor, a ducker
    // and a delay.
    ASSERT_EQ(chain.size(), 5u);
    const model::DeviceRecord& equalizer = *chain[1];
    ASSERT_EQ(equalizer.kind, model::DeviceKind::equalizer);
    // Copies the parameter into an optional, so a parameter the equaliser lacks compares as
    // nullopt and fails the expectation instead of being dereferenced as null.
    const auto value = [&](const char* name) {
        const model::ParameterValue* held = device::parameter(equalizer, model::ParameterName::builtin(name));
        return held ? std::optional<model::ParameterValue>(*held) : std::nullopt;
    };
    // The switch is compared as a toggle and the frequencies, gain and width as numbers, so a
    // value of the wrong kind fails even when it reads the same.
    EXPECT_EQ(value("band-1-on"), model::ParameterValue::toggle(true));
    EXPECT_EQ(value("band-1-frequency"), model::ParameterValue::number(90));
    EXPECT_EQ(value("band-4-frequency"), model::ParameterValue::number(2400));
    EXPECT_EQ(value("band-4-gain"), model::ParameterValue::number(7));
    EXPECT_EQ(value("band-4-width"), model::ParameterValue::number(1));
    EXPECT_EQ(chain[2]->kind, model::DeviceKind::compressor);
    EXPECT_EQ(chain[3]->kind, model::DeviceKind::ducker);
    EXPECT_EQ(chain[4]->kind, model::DeviceKind::delay);

    // The readings scene turns on the technical details and fixes the memory and frame-rate
    // readings, so the picture shows these numbers.
    studio::testing::InterfaceFixture readings;
    ASSERT_TRUE(prepare_scene(*readings.ui, "readings"));
    EXPECT_TRUE(readings.ui->studio->settings.technical_details);
    EXPECT_EQ(readings.ui->readings.memory, 184'300'000u);
    EXPECT_EQ(readings.ui->readings.frames_per_second, 60u);
}

// The scene must leave exactly one waiting report, with its message, its fixed occurrence time and
// four stack frames, and a dialog open over it.
TEST(SnapshotScenes, CrashReportSceneAsksAboutTheExampleReport) {
    studio::testing::InterfaceFixture interface;
    studio::StudioUi& ui = *interface.ui;
    ASSERT_TRUE(prepare_scene(ui, "crash-report"));
    ASSERT_EQ(ui.studio->crash_reports.waiting.size(), 1u);
    const auto& stored = ui.studio->crash_reports.waiting[0];
    EXPECT_EQ(stored.report.message, "index out of bounds: the length is 3 but the index is 7");
    EXPECT_EQ(stored.report.occurred, "2026-10-10T12:00:00Z");
    EXPECT_EQ(stored.report.stack.size(), 4u);
    // Looks in the report's stored text, so the frame's source location must appear in the written
    // form and not only in the stack list.
    EXPECT_NE(stored.text.find("views/src/mixer:412:17"), std::string::npos);
    EXPECT_NE(ui.dialog, nullptr);
}

TEST(SnapshotScenes, TakeNeedsAnAudioTrackAndOthersFillTheirExampleData) {
    studio::testing::InterfaceFixture take;
    scenes_test::let_time_pass(*take.ui->studio);
    // The deletion must succeed; otherwise the Voice track would still be there and the failure
    // below would not be reached.
    ASSERT_TRUE(take.ui->studio->apply_edit(command::edit::DeleteTrack{{take.track_named("Voice")}}));
    // The whole result is compared, so both the failure and its exact one-line text are fixed.
    EXPECT_EQ(prepare_scene(*take.ui, "take"),
              (std::expected<void, std::string>{std::unexpect, "the take scene needs an audio track"}));

    studio::testing::InterfaceFixture account;
    // The wrong-code scene leaves the sign-in at the code-sent phase with a wrong-code trouble,
    // three tries left and a dialog open.
    ASSERT_TRUE(prepare_scene(*account.ui, "account-wrong-code"));
    const studio::SignInState& sign_in = account.ui->studio->account->sign_in;
    EXPECT_EQ(sign_in.phase, studio::SignInPhase::code_sent);
    ASSERT_TRUE(sign_in.trouble);
    // The trouble is a variant; get_if yields null when it holds another alternative, and the
    // assertion then stops before tries_left is read.
    const auto* wrong = std::get_if<studio::account_trouble::WrongCode>(&*sign_in.trouble);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->tries_left, 3u);
    EXPECT_NE(account.ui->dialog, nullptr);

    studio::testing::InterfaceFixture import;
    // The import scene leaves an import at its report stage holding four read tracks, with no
    // request to show it and a dialog open.
    ASSERT_TRUE(prepare_scene(*import.ui, "import-report"));
    ASSERT_TRUE(import.ui->studio->import);
    EXPECT_EQ(import.ui->studio->import->stage, studio::ImportStage::report);
    EXPECT_EQ(import.ui->studio->import->read.song.tracks.size(), 4u);
    EXPECT_FALSE(import.ui->studio->import->show_requested);
    EXPECT_NE(import.ui->dialog, nullptr);

}

// The example data is checked on its own, without an interface: account, devices, storage, the
// read song and the sign-in scenes.
TEST(SnapshotExampleData, HoldsTheFiguresTheScenesShow) {
    const DemoAccount account = demo_account();
    ASSERT_TRUE(account.sign_in.summary);
    // Used and allowed bytes: 4,294,967,296 is 4 × 2^30 and 32,212,254,720 is 30 × 2^30.
    EXPECT_EQ(account.sign_in.summary->bytes_used, 4'294'967'296u);
    EXPECT_EQ(account.sign_in.summary->bytes_allowed, 32'212'254'720u);
    ASSERT_EQ(account.projects.size(), 3u);
    EXPECT_EQ(account.projects[0].id, "00000000000000000000000000000f3c");
    EXPECT_EQ(account.projects[1].name, "Harbour, take two");
    // 380 × 1,048,576 gives 398,458,880 bytes, the third project's size.
    EXPECT_EQ(account.projects[2].bytes, 380u * 1'048'576u);
    EXPECT_EQ(account.downloading, account.projects[1].id);

    const auto devices = demo_devices();
    ASSERT_EQ(devices.size(), 5u);
    EXPECT_EQ(devices[0].identifier, "scarlett 2i2 usb");
    EXPECT_EQ(devices[3].channels, "1 channel");
    EXPECT_EQ(devices[4].kind, studio::DeviceEntry::midi_input);
    EXPECT_TRUE(devices[4].current);

    const auto storage = demo_storage();
    ASSERT_EQ(storage.size(), studio::kept_data_kind_count);
    // One entry per kept data kind, in kind order: entry i must hold kind i.
    for (std::size_t i = 0; i < storage.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(storage[i].kind), i);
    EXPECT_EQ(storage[0].place, "~/.local/share/org.morvalet.Morvalet/projects");
    EXPECT_EQ(storage[6].bytes, 3'870'000'000u);

    const auto read = example_midi_import(false);
    ASSERT_EQ(read.song.tracks.size(), 4u);
    EXPECT_EQ(document::note_count(read.song.tracks[1]), 1048u);
    EXPECT_EQ(read.song.tempo, 96.0);
    EXPECT_EQ(read.song.remarks.size(), 3u);
    // With true the read song grows to twenty tracks and forty-three remarks, the last remark on
    // the clip "Bridge 39".
    const auto many = example_midi_import(true);
    ASSERT_EQ(many.song.tracks.size(), 20u);
    EXPECT_EQ(many.song.tracks[19].name, "Horn section 16");
    EXPECT_EQ(many.song.remarks.size(), 43u);
    EXPECT_EQ(many.song.remarks.back().clip, "Bridge 39");

    const auto refused = sign_in_scene("account-address-refused");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->address, "alex@example");
    // An unknown scene name yields an empty optional rather than sign-in data.
    EXPECT_FALSE(sign_in_scene("account-nothing"));
}

}  // namespace morvalet::snapshot
