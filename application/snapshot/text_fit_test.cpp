// Every text the studio lays out in its main scenes, in each of the sixteen
// languages, stays inside the box it was drawn in, and none is cut to a stub
// nobody can read. The painter reports each text with its box and its width
// as laid out, so every view, bar, dialog and widget is held to the same
// rule without any of them being asked.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/shell/studio_views.hpp"
#include "application/snapshot/scenes.hpp"
#include "application/snapshot/snapshot_writer.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/window/studio_window_services.hpp"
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

// One text as the painter laid it out, logical px.
struct LaidText {
    std::string text;
    render::Rect rect;   // where it was drawn
    render::Rect box;    // the part of `rect` inside the clip
    render::Rect clip;   // the painter's clip at the time
    float width = 0;     // how far it reaches from `rect`'s left edge
    std::string whole;   // what it was cut from; empty when it was not cut
    float whole_width = 0;

    // The part of the text one can see, as a span of x.
    float left() const { return std::max(rect.x, box.x); }
    float right() const { return std::min(rect.x + width, box.right()); }
    bool cut_by_its_view() const { return box.height < rect.height - 0.5f || box.x > rect.x + 0.5f; }
};

// What one frame drew: every text with its box, every icon.
class Watch final : public render::TextWatch {
public:
    const render::Painter* painter = nullptr;
    std::vector<LaidText> texts;
    std::vector<render::Rect> icons;

    void laid_out(std::string_view text, render::Rect rect, render::Rect box, float width) override {
        LaidText laid{std::string(text), rect, box, {}, width, {}, 0};
        if (painter) {
            const float s = painter->scale;
            laid.clip = {painter->clip.x / s, painter->clip.y / s, painter->clip.width / s, painter->clip.height / s};
        }
        if (cut && cut->shown == text) {
            laid.whole = std::move(cut->whole);
            laid.whole_width = cut->width;
        }
        cut.reset();
        texts.push_back(std::move(laid));
    }
    void shortened(std::string_view whole, std::string_view shown, float whole_width) override {
        cut = Cut{std::string(whole), std::string(shown), whole_width};
        if (!shown.empty() && widgets::readable_letters(shown) < widgets::readable_at_least)
            problems.push_back(fmt::format("\u201c{}\u201d is cut to \u201c{}\u201d", whole, shown));
    }
    void icon_drawn(render::Rect, render::Rect box) override { icons.push_back(box); }

    std::vector<std::string> problems;

private:
    struct Cut {
        std::string whole;
        std::string shown;
        float width;
    };
    std::optional<Cut> cut;
};

bool same_line(render::Rect a, render::Rect b) {
    return std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > 2;
}

// The free stretch of its line around a text: up to the nearest text or
// icon beside it, or the edge of its clip.
struct Free {
    float from;
    float to;
};

Free free_room(const LaidText& text, const Watch& watch) {
    const float left = text.left(), right = text.right();
    Free free{text.clip.x, text.clip.right()};
    const render::Rect band{left, text.box.y, right - left, text.box.height};
    auto bound = [&](float a, float b) {
        if (b <= left + 0.5f)
            free.from = std::max(free.from, b);
        else if (a >= right - 0.5f)
            free.to = std::min(free.to, a);
    };
    for (const LaidText& other : watch.texts) {
        if (&other == &text || other.right() <= other.left()) continue;
        if (same_line(band, {other.left(), other.box.y, other.right() - other.left(), other.box.height}))
            bound(other.left(), other.right());
    }
    for (const render::Rect& icon : watch.icons)
        if (icon.width > 0 && same_line(band, icon)) bound(icon.x, icon.right());
    return free;
}

// Whether the whole text would have fitted where it stands. A text laid
// out in a box wider than itself starts at the box's left and grows to the
// right, and needs 8 px before what follows. One drawn in a box of its own
// width may be centred or set against something on either side, so it had
// room only when it could have grown whichever way it is set, with 4 px to
// spare.
bool had_room(const LaidText& text, const Watch& watch) {
    const Free free = free_room(text, watch);
    const float w = text.whole_width;
    if (text.rect.width > text.width + 2.5f) return text.left() + w + 8 <= free.to;
    const float centre = (text.left() + text.right()) / 2;
    const bool centred = centre - w / 2 - 4 >= free.from && centre + w / 2 + 4 <= free.to;
    const bool from_left = text.left() + w + 4 <= free.to;
    const bool from_right = text.right() - w - 4 >= free.from;
    return centred && from_left && from_right;
}

// Each text inside its box and readable; a text that was cut, cut only for
// want of room, and its whole form in the hover help of where it stands
// (where the pointer can reach it: inside the open dialog, if any).
void judge(const Watch& watch, std::optional<render::Rect> dialog,
           const std::function<std::optional<views::HoverHelp>(float, float)>& help_at,
           std::vector<std::string>& problems) {
    for (const std::string& problem : watch.problems) problems.push_back(problem);
    for (const LaidText& text : watch.texts) {
        // A text scrolled partly out of its view, above, below or to the
        // left, is cut by its view's edge, as the person expects.
        if (text.cut_by_its_view()) continue;
        if (text.rect.x + text.width > text.box.right() + 0.75f)
            problems.push_back(fmt::format("\u201c{}\u201d runs {:.1f} px past its box", text.text,
                                           text.rect.x + text.width - text.box.right()));
        if (text.text.ends_with(ellipsis) && widgets::readable_letters(text.text) < widgets::readable_at_least)
            problems.push_back(fmt::format("\u201c{}\u201d is cut to a stub", text.text));
        if (text.whole.empty()) continue;
        if (had_room(text, watch)) {
            const Free free = free_room(text, watch);
            problems.push_back(fmt::format("\u201c{}\u201d ({:.0f} px) is cut to \u201c{}\u201d at {:.0f} to {:.0f} "
                                           "though its line is free from {:.0f} to {:.0f}",
                                           text.whole, text.whole_width, text.text, text.left(), text.right(),
                                           free.from, free.to));
        }
        const float x = (text.left() + text.right()) / 2, y = text.box.y + text.box.height / 2;
        if (dialog && !render::Rect::contains(*dialog, x, y)) continue;
        const std::optional<views::HoverHelp> help = help_at(x, y);
        const bool told = help && ((help->title && help->title->find(text.whole) != std::string::npos) ||
                                   (help->description && help->description->find(text.whole) != std::string::npos));
        if (!told)
            problems.push_back(fmt::format("\u201c{}\u201d is cut to \u201c{}\u201d and its hover help does not "
                                           "show it whole",
                                           text.whole, text.text));
    }
}

// A dialog's texts stand inside the dialog.
void judge_dialog(const Watch& watch, render::Rect dialog, std::vector<std::string>& problems) {
    for (const LaidText& text : watch.texts) {
        if (text.right() <= text.left() || text.box.height <= 0) continue;
        if (text.left() < dialog.x - 0.5f || text.right() > dialog.right() + 0.5f)
            problems.push_back(fmt::format("\u201c{}\u201d stands outside its dialog ({:.0f} to {:.0f} of {:.0f} to "
                                           "{:.0f})",
                                           text.text, text.left(), text.right(), dialog.x, dialog.right()));
    }
}

// MIDI that the system will not list, as a broken sequencer answers.
class BrokenMidi final : public hardware::MidiPorts {
public:
    std::expected<std::vector<hardware::MidiPort>, hardware::DeviceError> list_ports() override {
        return std::unexpected(hardware::midi_unavailable());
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

// The mixer with a track named after the instrument it plays, a name
// longer than a strip is wide.
void long_strip_name(studio::StudioUi& ui) {
    const model::ProjectRecord& song = *ui.studio->song();
    for (const auto* track : model::tracks_in_order(song)) {
        if (track->id == song.master) continue;
        command::edit::RenameTrack rename;
        rename.track = track->id;
        rename.name = "Electric Keys";
        ASSERT_TRUE(ui.studio->apply_edit(command::EditCommand{rename}));
        return;
    }
}

// The keyboard tab while MIDI input cannot be listed, with a long status
// message of a plug-in file the scan skipped.
void midi_problem(studio::StudioUi& ui) {
    studio::Studio& studio = *ui.studio;
    studio.midi_input = midi::open_inputs(std::make_unique<BrokenMidi>(), studio.clocks.monotonic);
    studio.midi_input->last_error = midi::MidiInputError{{}, hardware::midi_unavailable()};
    studio.midi_input->last_scan = studio.clocks.monotonic();
    studio.push_problem(studio.format(
        "status-plugin-file-skipped",
        {{"path", "Spectral Granular Delay.clap"},
         {"reason", "The plugin did not answer in time, so it was stopped and left out of the list."}}));
}

const Scene scenes[] = {
    {"studio, note editor", "studio", note_editor},
    {"studio, mixer", "mixer", long_strip_name},
    {"studio, a refused import", "import-refused"},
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
        studio::StudioUi& ui = studio.ui();
        if (scene.prepare) scene.prepare(ui);

        std::vector<render::Instance> instances;
        render::Painter painter{{0, 0, 1600, 1000}, instances, render::testing::shared_text_system(), 1};
        studio.draw(painter);
        studio.give_scene_input();
        Watch watch;
        watch.painter = &painter;
        instances.clear();
        painter.clip = {0, 0, 1600, 1000};
        painter.text_watch = &watch;
        studio.draw(painter);
        painter.text_watch = nullptr;

        // What a dialog draws, on its own.
        Watch dialog_watch;
        if (ui.dialog) {
            dialog_watch.painter = &painter;
            painter.text_watch = &dialog_watch;
            ui.dialog->draw(ui.view_context(0), painter, ui.settled_dialog_box);
            painter.text_watch = nullptr;
        }

        // The hover help of a point, as the window asks for it on a move.
        auto* window = dynamic_cast<window::StudioWindowServices*>(ui.studio->window_services);
        ASSERT_NE(window, nullptr);
        const auto help_at = [&](float x, float y) -> std::optional<views::HoverHelp> {
            views::PointerEvent move;
            move.x = x;
            move.y = y;
            window->pointer_event(ui, move);
            const shell::ViewsHost* host = shell::views_host(ui);
            return host ? host->hover_help : std::nullopt;
        };
        std::vector<std::string> problems;
        judge(watch, ui.dialog ? std::optional(ui.settled_dialog_box) : std::nullopt, help_at, problems);
        judge_dialog(dialog_watch, ui.settled_dialog_box, problems);
        for (const std::string& problem : problems) ADD_FAILURE() << code << " " << scene.name << ": " << problem;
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
