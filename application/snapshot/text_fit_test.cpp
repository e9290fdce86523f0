// Every text the studio lays out in its main scenes, in each of the sixteen
// languages, stays inside the box it was drawn in, and none is cut to a stub
// nobody can read. The painter reports each text with its box and its width
// as laid out, so every view, bar, dialog and widget is held to the same
// rule without any of them being asked.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "application/snapshot/scenes.hpp"
#include "application/snapshot/snapshot_writer.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "commands/edit_command.hpp"
#include "hardware/device_error.hpp"
#include "hardware/midi_ports.hpp"
#include "localization/language.hpp"
#include "model/project.hpp"
#include "playback/midi_inputs.hpp"
#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::snapshot {
namespace text_fit_test {

constexpr std::string_view ellipsis = "\u2026";

// What went wrong with the texts of one frame.
class Watch final : public render::TextWatch {
public:
    std::string where;
    std::vector<std::string> problems;

    void laid_out(std::string_view text, render::Rect rect, render::Rect box, float width) override {
        // A text scrolled partly out of its view, above, below or to the
        // left, is cut by its view's edge, as the person expects.
        if (box.height < rect.height - 0.5f || box.x > rect.x + 0.5f) return;
        const float right = rect.x + width;
        if (right > box.right() + 0.75f)
            problems.push_back(fmt::format("{}: \u201c{}\u201d runs {:.1f} px past its box", where, text,
                                           right - box.right()));
        if (text.ends_with(ellipsis) && widgets::readable_letters(text) < widgets::readable_at_least)
            problems.push_back(fmt::format("{}: \u201c{}\u201d is cut to a stub", where, text));
    }
    void shortened(std::string_view whole, std::string_view shown) override {
        if (!shown.empty() && widgets::readable_letters(shown) < widgets::readable_at_least)
            problems.push_back(fmt::format("{}: \u201c{}\u201d is cut to \u201c{}\u201d", where, whole, shown));
    }
};

// MIDI that the system will not list, as a broken sequencer answers.
class BrokenMidi final : public hardware::MidiPorts {
public:
    std::expected<std::vector<hardware::MidiPort>, hardware::DeviceError> list_ports() override {
        return std::unexpected(hardware::system_problem("MIDI support could not be initialized"));
    }
    std::expected<std::unique_ptr<hardware::MidiConnection>, hardware::DeviceError> connect(
        const hardware::MidiPort&, hardware::MidiEventCallback) override {
        return std::unexpected(hardware::no_device());
    }
};

// One scene as the person meets it: a snapshot scene, and what the test does
// to the studio before the first frame.
struct Scene {
    const char* name;
    const char* snapshot;
    void (*prepare)(studio::StudioUi& ui) = nullptr;
};

void select_track(studio::StudioUi& ui, model::ObjectId track) {
    studio::InterfacePlace place = ui.place;
    place.tracks = {track};
    place.clips.clear();
    place.notes.clear();
    ui.place = std::move(place);
}

void master(studio::StudioUi& ui) { select_track(ui, ui.studio->song()->master); }

void group(studio::StudioUi& ui) {
    const model::ProjectRecord& song = *ui.studio->song();
    std::vector<model::ObjectId> tracks;
    for (const auto* track : model::tracks_in_order(song))
        if (track->id != song.master && tracks.size() < 2) tracks.push_back(track->id);
    command::edit::GroupTracks grouping;
    grouping.tracks = {tracks.begin(), tracks.end()};
    grouping.name = "Rhythm section";
    ASSERT_TRUE(ui.studio->apply_edit(command::EditCommand{grouping}));
    const model::ProjectRecord& grouped = *ui.studio->song();
    for (const auto* track : model::tracks_in_order(grouped))
        if (!model::child_tracks(grouped, track->id).empty() && track->id != grouped.master)
            return select_track(ui, track->id);
    ADD_FAILURE() << "no group was made";
}

void tab(studio::StudioUi& ui, int index) { click_editor_tab(ui, index); }
void note_editor(studio::StudioUi& ui) { tab(ui, 0); }
void mixer(studio::StudioUi& ui) { tab(ui, 1); }

// The keyboard tab while MIDI input cannot be listed, with a long status
// message of a plug-in file the scan skipped.
void midi_problem(studio::StudioUi& ui) {
    studio::Studio& studio = *ui.studio;
    studio.midi_input = midi::open_inputs(std::make_unique<BrokenMidi>(), studio.clocks.monotonic);
    studio.midi_input->last_error = hardware::describe(hardware::system_problem("MIDI support could not be initialized"));
    studio.midi_input->last_scan = studio.clocks.monotonic();
    studio.push_problem(studio.format(
        "status-plugin-file-skipped",
        {{"path", "Spectral Granular Delay.clap"},
         {"reason", "The plugin did not answer in time, so it was stopped and left out of the list."}}));
}

const Scene scenes[] = {
    {"studio, note editor", "studio", note_editor},
    {"studio, mixer", "mixer"},
    {"studio, keyboard with a MIDI problem", "keyboard", midi_problem},
    {"inspector of a synth track", "synth"},
    {"inspector of a drum track", "drums"},
    {"inspector of a sampled instrument's track", "inspector"},
    {"inspector of an audio track", "audio"},
    {"inspector of a group", "studio", group},
    {"inspector of the master", "studio", master},
    {"inspector of a chain of effects", "effects"},
    {"export dialog", "export"},
    {"crash report dialog", "crash-report"},
    {"import dialog", "import"},
    {"import report", "import-report"},
    {"settings dialog", "settings"},
    {"settings, account", "account-offline"},
};

// The account, announcement and presence services of the studio tests.
struct Outside {
    studio::testing::FakeAccount account;
    studio::testing::FakeAnnouncements announcements;
    studio::testing::FakePresence presence;
    Outside() {
        auto log = std::make_shared<studio::testing::ServiceLog>();
        account.log = announcements.log = presence.log = log;
    }
    OutsideServices services() { return {&account, &announcements, &presence}; }
};

class EveryLanguage : public ::testing::TestWithParam<std::string> {};

}  // namespace text_fit_test

using namespace text_fit_test;

TEST_P(EveryLanguage, TextsFitTheirBoxesInTheMainScenes) {
    const std::string& code = GetParam();
    for (const Scene& scene : scenes) {
        Outside outside;
        SnapshotOptions options;
        options.width = 1600;
        options.height = 1000;
        options.scale = 1;
        options.scene = scene.snapshot;
        options.system_language = code;
        auto made = SceneStudio::make(options, outside.services());
        ASSERT_TRUE(made) << scene.name << ": " << made.error();
        SceneStudio& studio = **made;
        if (scene.prepare) scene.prepare(studio.ui());

        std::vector<render::Instance> instances;
        render::Painter painter{{0, 0, 1600, 1000}, instances, render::testing::shared_text_system(), 1};
        studio.draw(painter);
        studio.give_scene_input();
        Watch watch;
        watch.where = code + " " + scene.name;
        instances.clear();
        painter.clip = {0, 0, 1600, 1000};
        painter.text_watch = &watch;
        studio.draw(painter);
        for (const std::string& problem : watch.problems) ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Studio, EveryLanguage, ::testing::ValuesIn([] {
                             std::vector<std::string> codes;
                             for (const localization::Language& language : localization::languages())
                                 codes.emplace_back(language.code);
                             return codes;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace morvalet::snapshot
