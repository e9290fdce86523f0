/*
 * Checks how the interface follows the open project. Closing the project builds the start screen
 * once, focused on the first recent row whose folder exists, and drops the menu, the pointer drag,
 * the queued actions and the hover target. Opening a project removes the start screen, moves to
 * the initial place and opens the note to self. Further tests cover the import report, which opens
 * once from its own request and only at the report stage, and the devices dialog, which lists
 * audio outputs and inputs per device and then the MIDI inputs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "hardware/device_error.hpp"
#include "playback/audio_output.hpp"
#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::studio {
namespace overlay_refresh_test {

using Interface = testing::InterfaceFixture;

// Returns the contents of the open dialog when it was built by the test view services, else null,
// so a test can assert on a missing or foreign dialog.
const DialogContents* shown(const StudioUi& ui) {
    const auto* built = dynamic_cast<const testing::BuiltDialog*>(ui.dialog.get());
    return built ? &built->contents : nullptr;
}

// Each case creates folders only for the rows marked present. The other rows stay missing, so
// focus lands on the first true index, or on none when no row is present or the list is empty.
TEST(StartScreen, LeavingTheProjectBuildsItOverTheFirstRowThatStillHoldsOne) {
    struct Case {
        const char* name;
        std::vector<bool> present;
        std::optional<std::size_t> focused;
    };
    const Case cases[] = {
        {"the second row", {false, true, true}, 1},
        {"the first row", {true, false}, 0},
        {"no row", {false, false}, std::nullopt},
        {"no recent project", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interface state;
        Studio& studio = *state.ui->studio;
        // Row i gets folder recent<i> under the fixture folder. For {false, true, true} only
        // recent1 and recent2 exist, so the expected focus is 1.
        for (std::size_t i = 0; i < c.present.size(); ++i) {
            const auto folder = state.fixture.folder / ("recent" + std::to_string(i));
            if (c.present[i]) std::filesystem::create_directories(folder);
            studio.recent_projects.push_back({folder, "Song " + std::to_string(i), i});
        }
        // These are leftovers of the project that is about to leave, and the refresh must drop all
        // three.
        state.ui->menu = PopupMenu{};
        state.ui->pointer_drag = PointerDrag{"arrangement"};
        state.ui->actions = {Action{Action::Window{3}}};
        // Closing the project is what takes refresh_overlay into its start-screen branch.
        studio.project.open.reset();

        state.ui->refresh_overlay();
        const auto* screen = dynamic_cast<const testing::BuiltStartScreen*>(state.ui->start_screen.get());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->rows.size(), c.present.size());
        EXPECT_EQ(screen->focused, c.focused);
        EXPECT_FALSE(state.ui->menu);
        EXPECT_FALSE(state.ui->pointer_drag);
        EXPECT_TRUE(state.ui->actions.empty()) << "what the panes queued is dropped";
        // The refresh must make exactly one hover change, and it must be to no target.
        EXPECT_EQ(state.fixture.window_services.calls, std::vector<std::string>{"hover none"});

        // A second refresh finds a start screen already present, so that branch is skipped and the
        // count stays at one.
        state.ui->refresh_overlay();
        EXPECT_EQ(state.fixture.view_services.start_screens_made, 1) << "built once while no project is open";
    }
}

// The studio opens without a project and then gets one. A single refresh must swap the start
// screen for the project's initial place and its note.
TEST(StartScreen, OpeningAProjectLeavesItForTheInitialPlaceAndTheNote) {
    testing::StudioFixture fixture;
    fixture.with_project = false;
    StudioUi ui(fixture.open(), 1.0f, 1.0f);
    ASSERT_NE(ui.start_screen, nullptr) << "the interface starts on the start screen without a project";
    Studio& studio = *ui.studio;

    // The project is opened directly on the studio, so the interface keeps showing the start
    // screen until refresh_overlay runs.
    studio.project.open = document::OpenProject::create(
        std::make_unique<document::VersionedHistory>(testing::small_song()), fixture.folder / "song", studio.processes);
    model::ObjectId chords{};
    for (const auto& [id, clip] : studio.song()->clips)
        if (clip.name == "Chords") chords = id;
    // A note in the Chords clip makes it the clip the initial place picks for the editor. The
    // written note to self is what the dialog must carry.
    ASSERT_TRUE(studio.apply_edit(command::edit::AddNoteToClip{chords, {rational::exact(0, 1), rational::exact(1, 1)}}));
    ASSERT_TRUE(studio.apply_edit(command::edit::WriteNote{"Call the drummer"}));
    ui.menu = PopupMenu{};
    // This dialog must be replaced, because the refresh resets the old dialog before the note
    // dialog opens.
    ui.dialog = std::make_unique<testing::BuiltDialog>(DialogContents{OpenProjectDialogData{}});

    ui.refresh_overlay();
    EXPECT_EQ(ui.start_screen, nullptr);
    EXPECT_FALSE(ui.menu);
    EXPECT_EQ(ui.place.editor_clip, chords) << "the first synth clip holding a note";
    const DialogContents* contents = shown(ui);
    ASSERT_NE(contents, nullptr);
    ASSERT_TRUE(std::holds_alternative<NoteDialogData>(contents->value));
    EXPECT_EQ(std::get<NoteDialogData>(contents->value).note, "Call the drummer");

    // With the start screen gone, a later refresh takes neither branch, so the note does not
    // reopen.
    ui.dialog.reset();
    ui.refresh_overlay();
    EXPECT_EQ(ui.dialog, nullptr) << "the note opens with the project, not on every refresh";
}

// show_import_report only asks for the report. Handling view actions is where the requested report
// opens and the flag is cleared.
TEST(ImportReport, OpensOnceWhenAskedForAndOnlyAfterAnImport) {
    Interface state;
    Studio& studio = *state.ui->studio;
    // No import exists yet, so the request becomes a status line instead of a flag.
    studio.show_import_report();
    EXPECT_EQ(state.status(),
              std::vector<std::string>{"No project has been imported since the studio started."});

    studio.import = ImportState{};
    studio.import->show_requested = true;
    state.ui->handle_view_actions();
    const DialogContents* contents = shown(*state.ui);
    ASSERT_NE(contents, nullptr) << "the import's own request opens its dialog";
    EXPECT_TRUE(std::holds_alternative<ImportReportData>(contents->value));
    EXPECT_FALSE(studio.import->show_requested);
    state.ui->dialog.reset();
    state.ui->handle_view_actions();
    EXPECT_EQ(state.ui->dialog, nullptr) << "once";

    // A default ImportState is not at the report stage, so this call adds a second status line and
    // sets nothing.
    studio.show_import_report();
    EXPECT_EQ(state.status().size(), 2u) << "an import still choosing has no report";
    // Once the import is at the report stage, the request sets the flag. The next pass then opens
    // the report without adding a status line.
    studio.import->stage = ImportStage::report;
    studio.show_import_report();
    state.ui->handle_view_actions();
    EXPECT_NE(shown(*state.ui), nullptr);
    EXPECT_EQ(state.status().size(), 2u);
}

// A studio with an output over the fake device table and the MIDI inputs
// connected, or with no audio hardware at all.
struct DevicesStudio {
    // with_output decides whether the studio has an audio output at all. The two MIDI ports are
    // polled once so they appear as connected inputs in every case.
    explicit DevicesStudio(bool hardware) {
        fixture.with_output = hardware;
        fixture.midi_ports.set_ports({"Keystation", "Pads"});
        studio = fixture.open();
        studio->poll_midi_input(std::nullopt);
    }
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio;
    // Copies the status lines so tests can compare them as a vector.
    std::vector<std::string> status() const { return {studio->status.begin(), studio->status.end()}; }
};

// The current input is set to card, so only a device with that identifier gets its input entry
// marked current.
TEST(DevicesDialog, ListsOutputsThenInputsPerDeviceThenTheMidiInputs) {
    const std::vector<DeviceEntry> midi = {{"Keystation", "Keystation", "", true, DeviceEntry::midi_input},
                                           {"Pads", "Pads", "", true, DeviceEntry::midi_input}};
    struct Case {
        const char* name;
        std::vector<hardware::ListedDevice> listed;
        bool playing;  // the output is open on the default device
        std::vector<DeviceEntry> audio;
    };
    // In each listed device, the number after the description is its input channel count and the
    // last number is its output channel count. So card has two inputs and no output, and default
    // has one input and two outputs.
    const Case cases[] = {
        {"two inputs and no outputs", {{{"card", "Card"}, 2, false, 0}}, false,
         {{"card", "Card", "2 channels", true, DeviceEntry::audio_input}}},
        {"both ways, output first",
         {{{"default", "Default Audio Device"}, 1, true, 2}, {{"hdmi", "Screen"}, 0, false, 8}}, false,
         {{"default", "Default Audio Device", "2 channels", false, DeviceEntry::audio_output},
          {"default", "Default Audio Device", "1 channel", false, DeviceEntry::audio_input},
          {"hdmi", "Screen", "8 channels", false, DeviceEntry::audio_output}}},
        // A device in use by this studio may refuse to be opened again to
        // count its channels; it is still the one playing.
        {"the open output, busy when counted", {{{"default", "Default Audio Device"}, 0, true, 0}}, true,
         {{"default", "Default Audio Device", "", true, DeviceEntry::audio_output}}},
        {"the open output is current",
         {{{"default", "Default Audio Device"}, 0, true, 2}, {{"hdmi", "Screen"}, 0, false, 8}}, true,
         {{"default", "Default Audio Device", "2 channels", true, DeviceEntry::audio_output},
          {"hdmi", "Screen", "8 channels", false, DeviceEntry::audio_output}}},
        // Marked by the name of the device its stream runs on.
        {"the open output under the system's own name for it",
         {{{"default", "Speakers"}, 0, true, 2}, {{"hdmi", "Screen"}, 0, false, 8}}, true,
         {{"default", "Speakers", "2 channels", true, DeviceEntry::audio_output},
          {"hdmi", "Screen", "8 channels", false, DeviceEntry::audio_output}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevicesStudio with(true);
        with.fixture.devices->devices = c.listed;
        // Opening the output makes the transport report it open. A listed device whose display
        // name matches is then marked current, even with zero counted channels.
        if (c.playing) {
            ASSERT_TRUE(audio::open_output(*with.studio->output));
        }
        with.studio->settings.input_device = InputDevice{"card", "Card"};
        // The MIDI inputs, Keystation then Pads, are expected after every audio entry.
        std::vector<DeviceEntry> expected = c.audio;
        expected.insert(expected.end(), midi.begin(), midi.end());
        EXPECT_EQ(with.studio->devices_dialog_data(), expected);
        EXPECT_TRUE(with.status().empty());
    }

    // Without an output no device listing happens, so only the MIDI inputs remain.
    DevicesStudio without(false);
    EXPECT_EQ(without.studio->devices_dialog_data(), midi) << "without audio hardware only the MIDI inputs";

    // A listing error is reported once as a problem, and the MIDI inputs are still listed after
    // it.
    DevicesStudio failing(true);
    failing.fixture.devices->list_error = hardware::no_device();
    EXPECT_EQ(failing.studio->devices_dialog_data(), midi);
    EXPECT_EQ(failing.status(), std::vector<std::string>{"The devices could not be listed: no device is connected"});
}

}  // namespace overlay_refresh_test
}  // namespace morvalet::studio
