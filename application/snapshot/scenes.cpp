#include "application/snapshot/scenes.hpp"

#include <array>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "application/home/project_life.hpp"
#include "application/snapshot/divergence_scene.hpp"
#include "application/studio/action.hpp"
#include "application/studio/start_screen.hpp"
#include "application/studio/studio.hpp"
#include "application/studio/studio_ui.hpp"
#include "application/window/studio_window_services.hpp"
#include "commands/edit_command.hpp"
#include "diagnostics/crash_hook.hpp"
#include "diagnostics/crash_json.hpp"
#include "diagnostics/crash_store.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/interface/events.hpp"

namespace morvalet::snapshot {
namespace scenes {

constexpr std::array<std::string_view, 12> sign_in_scenes = {
    "account-address", "account-address-refused", "account-offline", "account-too-many-requests",
    "account-sending", "account-code",           "account-wrong-code", "account-expired",
    "account-too-many-tries", "account-just-sent", "account-checking", "account-device-limit"};

// Every other name the snapshots know, with no argument.
constexpr std::array<std::string_view, 38> plain_scenes = {
    "studio", "inspector", "synth", "drums", "steps", "audio", "chain", "take", "mixer", "keyboard",
    "menu", "add-track", "instruments", "palette", "settings", "shortcuts", "export", "open", "divergences",
    "crash-report", "crash-report-text", "devices", "storage", "divergences-bar", "tooltip", "focus", "start",
    "start-account", "start-empty", "import", "import-sounds", "import-many", "import-report", "import-refused",
    "carry", "effects", "readings", "discord-offer"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    for (auto known : names)
        if (known == name) return true;
    return false;
}

enum class InstrumentKind { None, Synth, Drums, Sampled };

InstrumentKind instrument_kind(const model::ProjectRecord& song, model::ObjectId track) {
    auto settings = model::track_instrument_settings(song, track);
    if (!settings) return InstrumentKind::None;
    if (std::holds_alternative<model::InstrumentSettings::Synth>(settings->value)) return InstrumentKind::Synth;
    if (std::holds_alternative<model::InstrumentSettings::Drums>(settings->value)) return InstrumentKind::Drums;
    return InstrumentKind::Sampled;
}

std::optional<model::ObjectId> first_track_with(const model::ProjectRecord& song, InstrumentKind kind) {
    for (const auto* track : model::tracks_in_order(song))
        if (instrument_kind(song, track->id) == kind) return track->id;
    return std::nullopt;
}

void send_pointer(studio::StudioUi& ui, views::PointerKind kind, float x, float y) {
    studio::WindowServices* window = ui.studio->window_services;
    if (!window) return;
    views::PointerEvent event;
    event.kind = kind;
    event.clicks = kind == views::PointerKind::Press ? 1 : 0;
    event.x = x;
    event.y = y;
    window->pointer_event(ui, event);
}

// The track the scene selects, or none to leave the selection as it is.
void select_scene_track(studio::StudioUi& ui, std::string_view scene) {
    const model::ProjectRecord* song = ui.studio->song();
    if (!song) return;
    for (std::string_view unchanged : {"studio", "start", "start-empty", "start-account", "tooltip", "readings",
                                       "discord-offer"})
        if (scene == unchanged) return;
    std::optional<model::ObjectId> track;
    if (scene == "take" || scene == "audio" || scene == "carry")
        track = first_track_with(*song, InstrumentKind::None);
    else if (scene == "synth" || scene == "focus" || scene == "chain" || scene == "effects")
        track = first_track_with(*song, InstrumentKind::Synth);
    else if (scene == "drums" || scene == "steps")
        track = find_drum_track(ui);
    else {
        track = first_track_with(*song, InstrumentKind::Sampled);
        if (!track) track = first_track_with(*song, InstrumentKind::Synth);
        if (!track) track = first_track_with(*song, InstrumentKind::Drums);
    }
    if (!track) return;
    studio::InterfacePlace place = ui.place;
    place.tracks = {*track};
    place.clips.clear();
    place.notes.clear();
    if (scene == "steps") {
        auto clips = model::clips_on_track(*song, *track);
        if (!clips.empty()) place.clips = {clips.front()->id};
    }
    ui.place = std::move(place);
}

// The track's effects after its instrument: built-in effects and plug-ins
// that are no instrument, in chain order.
std::vector<model::ObjectId> scene_effects(const model::ProjectRecord& song, model::ObjectId track) {
    std::vector<model::ObjectId> effects;
    for (const auto* device : model::devices_on_track(song, track)) {
        bool instrument = device->kind == model::DeviceKind::synth || device->kind == model::DeviceKind::drums ||
                          device->kind == model::DeviceKind::sampler ||
                          (device->plugin && device->plugin->instrument);
        if (!instrument) effects.push_back(device->id);
    }
    return effects;
}

void add_scene_devices(studio::Studio& studio, model::ObjectId track,
                       std::initializer_list<model::DeviceKind> kinds) {
    for (model::DeviceKind kind : kinds) {
        command::edit::AddDevice add;
        add.track = track;
        add.placement = command::Placement::last();
        add.device_kind = static_cast<std::uint8_t>(kind);
        studio.apply_edit(add);
    }
}

// Only when a synth track was selected: its chain grows by the scene's
// effects; a refused edit stays in the status list and the scene goes on.
void prepare_chain_scene(studio::StudioUi& ui, bool effects) {
    const model::ProjectRecord* song = ui.studio->song();
    if (!song || ui.place.tracks.size() != 1) return;
    model::ObjectId track = *ui.place.tracks.begin();
    if (instrument_kind(*song, track) != InstrumentKind::Synth) return;
    if (effects) {
        add_scene_devices(*ui.studio, track,
                          {model::DeviceKind::equalizer, model::DeviceKind::compressor, model::DeviceKind::ducker,
                           model::DeviceKind::delay});
        return;
    }
    add_scene_devices(*ui.studio, track, {model::DeviceKind::reverb, model::DeviceKind::reverb});
    song = ui.studio->song();
    if (!song) return;
    auto chain = scene_effects(*song, track);
    if (!chain.empty()) ui.studio->apply_edit(command::edit::BypassDevice{chain.back(), false});
}

// The start screen's example list: four projects, one of them missing.
std::vector<studio::RecentProjectRow> example_recent_projects() {
    struct Row {
        const char* name;
        const char* age;
        bool missing;
    };
    std::vector<studio::RecentProjectRow> rows;
    for (const Row& row : {Row{"Nightline", "2 hours ago", false}, Row{"Harbour lights", "1 day ago", false},
                           Row{"Lost tape", "12 days ago", true}, Row{"Slow morning", "30 days ago", false}})
        rows.push_back({row.name, fmt::format("/songs/{}", row.name), "", row.age, row.missing});
    return rows;
}

// The example report of a stop in the mixer, with a fixed time.
diagnostics::StoredReport example_crash_report() {
    diagnostics::PanicFacts facts;
    facts.message = "index out of bounds: the length is 3 but the index is 7";
    facts.location = "views/src/mixer:412:17";
    facts.thread = "main";
    for (std::uint64_t offset : {1715004u, 1714704u, 1700034u, 1697024u})
        facts.stack.push_back({"morvalet", "0123456789abcdef0123456789abcdef01234567", offset});
    diagnostics::System system;
    system.os = "linux";
    system.os_version = "ubuntu 24.04";
    system.architecture = "x86_64";
    system.graphics = "Intel(R) Graphics (ADL GT2)";
    auto report = crash::report_from_panic(
        facts, {"0.1.0", "a1b2c3d4e5f6", "x86_64-unknown-linux-gnu", "deb", "release"}, system, 1834);
    report.occurred = "2026-10-10T12:00:00Z";
    diagnostics::StoredReport stored;
    stored.report = report;
    if (auto text = crash::report_text(report)) stored.text = std::move(*text);
    return stored;
}

}  // namespace scenes

void click_at(studio::StudioUi& ui, float x, float y) {
    scenes::send_pointer(ui, views::PointerKind::Move, x, y);
    scenes::send_pointer(ui, views::PointerKind::Press, x, y);
    scenes::send_pointer(ui, views::PointerKind::Release, x, y);
}

void click_editor_tab(studio::StudioUi& ui, int index) {
    if (!ui.studio->view_services) return;
    for (const auto& pane : ui.studio->view_services->laid_out_panes(ui))
        if (pane.view == "editor") {
            click_at(ui, pane.rect.x + 36 + 64.0f * static_cast<float>(index), pane.rect.y + 16);
            return;
        }
}

void run_command(studio::StudioUi& ui, std::string_view command_id) {
    studio::Action action;
    action.value = studio::Action::Command{std::string(command_id)};
    ui.actions.push_back(std::move(action));
    ui.handle_view_actions();
}

std::optional<model::ObjectId> find_drum_track(const studio::StudioUi& ui) {
    const model::ProjectRecord* song = ui.studio->song();
    if (!song) return std::nullopt;
    return scenes::first_track_with(*song, scenes::InstrumentKind::Drums);
}

std::expected<void, std::string> prepare_scene(studio::StudioUi& ui, std::string_view scene) {
    const bool known = scenes::among(scenes::plain_scenes, scene) || scenes::among(scenes::sign_in_scenes, scene) ||
                       scene.starts_with("import:") || scene.starts_with("imported:");
    if (!known) {
        if (scene.starts_with("account-"))
            return std::unexpected(fmt::format("no scene `{}` among the sign-in ones", scene));
        return std::unexpected(fmt::format(
            "no scene `{}`: studio, inspector, synth, drums, steps, audio, chain, take, mixer, keyboard, menu, "
            "add-track, instruments, palette, settings, shortcuts, export, open, divergences, crash-report, "
            "crash-report-text, devices, storage, divergences-bar, tooltip, focus, start, start-account, "
            "start-empty, account-address, account-address-refused, account-offline, account-too-many-requests, "
            "account-sending, account-code, account-wrong-code, account-expired, account-too-many-tries, "
            "account-just-sent, account-checking, account-device-limit, import, import-sounds, import-many, "
            "import-report, import-refused, import:<file>, imported:<file>",
            scene));
    }
    scenes::select_scene_track(ui, scene);
    const float right = ui.window.x + ui.window.width;
    if (scene == "chain" || scene == "effects") {
        scenes::prepare_chain_scene(ui, scene == "effects");
    } else if (scene == "mixer") {
        click_editor_tab(ui, 1);
    } else if (scene == "keyboard") {
        click_editor_tab(ui, 2);
        run_command(ui, "note-input.toggle");
    } else if (scene == "menu") {
        click_at(ui, 20, 18);
    } else if (scene == "add-track") {
        click_at(ui, 366, 54);
    } else if (scene == "instruments") {
        click_at(ui, right - 24, 90);
    } else if (scene == "focus") {
        click_at(ui, right - 40, 166);
    } else if (scene == "tooltip") {
        // At event time -1 the hover counts as resting long enough for its
        // tooltip by the first frame.
        auto* window = dynamic_cast<window::StudioWindowServices*>(ui.studio->window_services);
        if (window) {
            auto kept = std::exchange(window->seconds_since_start, [] { return -1.0; });
            views::PointerEvent move;
            move.x = 133;
            move.y = 17;
            window->pointer_event(ui, move);
            window->seconds_since_start = std::move(kept);
        }
    } else if (scene == "open" || scene == "export" || scene == "palette" || scene == "settings" ||
               scene == "shortcuts") {
        static constexpr std::pair<std::string_view, std::string_view> commands[] = {
            {"open", "project.open"},       {"export", "project.export"},    {"palette", "view.palette"},
            {"settings", "view.settings"}, {"shortcuts", "view.shortcuts"}};
        for (const auto& [name, id] : commands)
            if (name == scene) run_command(ui, id);
    } else if (scene == "divergences" || scene == "divergences-bar") {
        if (auto built = build_divergence_scene(*ui.studio); !built) return std::unexpected(built.error());
        if (scene == "divergences") run_command(ui, "view.divergences");
    } else if (scene == "crash-report" || scene == "crash-report-text") {
        ui.studio->crash_reports.waiting = {scenes::example_crash_report()};
        ui.open_overlay({studio::OverlayKind::CrashReports, std::monostate{}});
    } else if (scene == "readings") {
        ui.studio->settings.technical_details = true;
        ui.readings.memory = 184'300'000;
        ui.readings.frames_per_second = 60;
    } else if (scene == "start" || scene == "start-empty" || scene == "start-account") {
        application::close_project_command(*ui.studio);
        ui.refresh_overlay();
        if (scene != "start-empty" && ui.start_screen && ui.studio->view_services) {
            ui.start_screen = ui.studio->view_services->make_start_screen(scenes::example_recent_projects(), std::nullopt);
            if (auto* window = ui.studio->window_services) {
                views::PointerEvent move;
                move.x = ui.window.width * 0.5f;
                move.y = 514;
                window->pointer_event(ui, move);
            }
        }
    }
    // The other scenes show the demo as it opened: their example data
    // (accounts, devices, storage, recent projects, imports) is not made
    // here.
    return {};
}

}  // namespace morvalet::snapshot
