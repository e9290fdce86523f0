/*
 * Readies a studio window for one named snapshot scene, so the picture shows that screen.
 * `prepare_scene` checks the name against the known scene lists and the "import:"/"imported:"
 * prefixes. It then selects a track suited to the scene and applies the scene's change: pointer
 * clicks through the window services, commands through the action queue, edits applied to the
 * song, dialogs or overlays opened directly, or example data from example_data put into the
 * studio's state. Helpers in `scenes` fetch the song again after each edit and do nothing when the
 * services or track they need are absent, so a scene may show less than planned.
 */
#include "application/snapshot/scenes.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "application/home/project_life.hpp"
#include "application/snapshot/divergence_scene.hpp"
#include "application/snapshot/example_data.hpp"
#include "application/snapshot/scene_input.hpp"
#include "application/studio/imports/import_failure_texts.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/window/studio_window_services.hpp"
#include "commands/edit_command.hpp"
#include "importing/store_imported_song.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "units/rational.hpp"
#include "views/dialogs/crash_report_dialog.hpp"
#include "views/dialogs/settings_dialog.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/file_job.hpp"
#include "views/view_model/import_state.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "views/view_model/start_screen.hpp"

namespace morvalet::snapshot {
namespace scenes {

// Used only to accept the names; `sign_in_scene` supplies their contents.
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

// Linear scan; exact, case-sensitive match.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    for (auto known : names)
        if (known == name) return true;
    return false;
}

enum class InstrumentKind { None, Synth, Drums, Sampled };

// A track with no instrument settings counts as None. Any settings that are neither Synth nor
// Drums count as Sampled.
InstrumentKind instrument_kind(const model::ProjectRecord& song, model::ObjectId track) {
    auto settings = model::track_instrument_settings(song, track);
    if (!settings) return InstrumentKind::None;
    if (std::holds_alternative<model::InstrumentSettings::Synth>(settings->value)) return InstrumentKind::Synth;
    if (std::holds_alternative<model::InstrumentSettings::Drums>(settings->value)) return InstrumentKind::Drums;
    return InstrumentKind::Sampled;
}

// Uses the song's track order, so the topmost matching track is chosen.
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
    // A press counts as one click; a move or a release counts as none.
    event.clicks = kind == views::PointerKind::Press ? 1 : 0;
    event.x = x;
    event.y = y;
    window->pointer_event(ui, event);
}

// The track the scene selects, or none to leave the selection as it is.
void select_scene_track(studio::StudioUi& ui, std::string_view scene) {
    // Without an open song there is no track to select.
    const model::ProjectRecord* song = ui.studio->song();
    if (!song) return;
    // These scenes keep whatever selection the project opened with.
    for (std::string_view unchanged : {"studio", "start", "start-empty", "start-account", "tooltip", "readings",
                                       "discord-offer"})
        if (scene == unchanged) return;
    std::optional<model::ObjectId> track;
    // The recording scenes want the first track with no instrument, that is, an audio track.
    if (scene == "take" || scene == "audio" || scene == "carry")
        track = first_track_with(*song, InstrumentKind::None);
    else if (scene == "synth" || scene == "focus" || scene == "chain" || scene == "effects")
        track = first_track_with(*song, InstrumentKind::Synth);
    else if (scene == "drums" || scene == "steps")
        track = find_drum_track(ui);
    else {
        // Every other scene prefers a sampled track, then falls back to a synth track and then to
        // a drum track.
        track = first_track_with(*song, InstrumentKind::Sampled);
        if (!track) track = first_track_with(*song, InstrumentKind::Synth);
        if (!track) track = first_track_with(*song, InstrumentKind::Drums);
    }
    if (!track) return;
    // Builds the new place from a copy and stores it once at the end. Selecting a track clears the
    // clip and note selection, so nothing left over from the opened project stays highlighted.
    studio::InterfacePlace place = ui.place;
    place.tracks = {*track};
    place.clips.clear();
    place.notes.clear();
    if (scene == "steps") {
        // The clip selected is the one the note editor opens, as a click on
        // it in the arrangement opens it: a drum clip shows as pads.
        auto clips = model::clips_on_track(*song, *track);
        if (!clips.empty()) {
            // The first clip in the track's clip order becomes both the selection and the clip the
            // editor shows.
            place.clips = {clips.front()->id};
            place.editor_clip = clips.front()->id;
        }
    }
    ui.place = std::move(place);
}

// The track's effects after its instrument: built-in effects and plug-ins
// that are no instrument, in chain order.
std::vector<model::ObjectId> scene_effects(const model::ProjectRecord& song, model::ObjectId track) {
    // Any device that is not one of the three built-in instrument kinds, and is not a plug-in
    // flagged as an instrument, counts as an effect. The order follows `devices_on_track`.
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
    // Each device goes last, so the chain ends up in the order of `kinds`. A refused edit just
    // skips that device.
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
    // Needs exactly one selected track: with none or several, the scene is left as selected.
    if (!song || ui.place.tracks.size() != 1) return;
    model::ObjectId track = *ui.place.tracks.begin();
    if (instrument_kind(*song, track) != InstrumentKind::Synth) return;
    if (effects) {
        // The four effects are added in this order, so the equaliser is the first of the new ones.
        add_scene_devices(*ui.studio, track,
                          {model::DeviceKind::equalizer, model::DeviceKind::compressor, model::DeviceKind::ducker,
                           model::DeviceKind::delay});
        // Fetches the song again after the edits, so the lookups below read the record as it is
        // now.
        song = ui.studio->song();
        if (!song) return;
        // `front()` is the track's first effect. That is the new equaliser only when the track had
        // no effects before.
        const auto chain = scene_effects(*song, track);
        if (chain.empty()) return;
        // A low band switched on and a raised high band give the
        // equaliser's curve a shape to show.
        const auto low = device::equalizer_band_parameters(0);
        const auto high = device::equalizer_band_parameters(3);
        ui.studio->apply_edit(command::edit::ChangeSettings{
            chain.front(),
            {{low[0], model::ParameterValue::toggle(true)},
             {low[2], model::ParameterValue::number(90)},
             {high[2], model::ParameterValue::number(2400)},
             {high[3], model::ParameterValue::number(7)},
             {high[4], model::ParameterValue::number(1)}}});
        return;
    }
    // For the chain scene, two reverbs are added.
    add_scene_devices(*ui.studio, track, {model::DeviceKind::reverb, model::DeviceKind::reverb});
    song = ui.studio->song();
    if (!song) return;
    if (const model::DeviceRecord* synth = model::track_instrument(*song, track)) {
        const auto beat = [](std::int64_t beats) { return rational::exact(beats, 1); };
        // Cutoff stays at 300 for beats 0 to 8, rises to 6000 at beat 16 and falls to 900 at beat
        // 24, which gives the lane a visible curve.
        ui.studio->apply_edit(command::edit::WriteAutomation{
            {synth->id, model::ParameterName::builtin("cutoff")},
            {{beat(0), 300}, {beat(8), 300}, {beat(16), 6000}, {beat(24), 900}}});
        song = ui.studio->song();
        if (!song) return;
    }
    auto chain = scene_effects(*song, track);
    // Applies `BypassDevice` with false to the last effect, which is the second reverb when the
    // chain held no effects before.
    if (!chain.empty()) ui.studio->apply_edit(command::edit::BypassDevice{chain.back(), false});
}

// The dialog made from the contents takes the place of any open one.
void show_dialog(studio::StudioUi& ui, const studio::DialogContents& contents) {
    // When the view services are missing, or they make no dialog, whatever is open stays as it is.
    if (!ui.studio->view_services) return;
    std::unique_ptr<views::Dialog> made = ui.studio->view_services->make_dialog(contents);
    if (!made) return;
    // The menu is closed as well, so that nothing covers the new dialog.
    ui.menu.reset();
    ui.dialog.reset();
    ui.dialog = std::move(made);
}

studio::AccountClient& account_of(studio::Studio& studio) {
    // Creates the account client on first use, so the scenes can set sign-in state on a studio
    // that never had one.
    if (!studio.account) studio.account = std::make_unique<studio::AccountClient>();
    return *studio.account;
}

// The demo account becomes the account state: signed in, with its projects
// listed and the second of them being downloaded.
void sign_in_demo_account(studio::Studio& studio) {
    DemoAccount demo = demo_account();
    account_of(studio).sign_in = std::move(demo.sign_in);
    if (!studio.known_projects) studio.known_projects.emplace();
    std::string name;
    // Finds the name of the downloading project by its id. If no row matched, the label would get
    // an empty name.
    for (const auto& project : demo.projects)
        if (project.id == demo.downloading) name = project.name;
    auto download = std::make_shared<processes::Process>(
        processes::ProcessLabel{"process-downloading-project", {{"name", name}}},
        processes::ProcessFlags{true, true, false, true});
    // Sets the progress to the demo's fraction, 0.4, so the row shows a partly filled bar.
    download->set_progress(demo.fraction);
    studio.account_projects.projects = std::move(demo.projects);
    studio.account_projects.download = studio::AccountDownload{demo.downloading, std::move(download)};
}

void prepare_sign_in_scene(studio::StudioUi& ui, const SignInScene& scene) {
    account_of(*ui.studio).sign_in = scene.sign_in;
    // The scene's project is open and saved, so its keep-in-sync choice is
    // there to show (off until the person turns it on).
    if (ui.studio->project_open && !ui.studio->sync) ui.studio->sync.emplace();
    // Opens settings on the account page. Storage rows are passed because the dialog data carries
    // them.
    show_dialog(ui, {studio::SettingsDialogData{demo_storage(), studio::SettingsCategory::account, false}});
    // The address and code fields are filled only when the opened dialog really is the settings
    // dialog.
    if (auto* settings = dynamic_cast<dialogs::SettingsDialog*>(ui.dialog.get()))
        dialogs::settings_dialog_with_account_fields(*settings, scene.address, scene.code);
}

// The first clip that plays a recording the project holds is carried as a
// sample, its label at the pointer.
void carry_first_recording(studio::StudioUi& ui) {
    // Without a song there are no clips, and nothing is carried.
    const model::ProjectRecord* song = ui.studio->song();
    if (!song) return;
    for (const model::TrackRecord* track : model::tracks_in_order(*song))
        for (const model::ClipRecord* clip : model::clips_on_track(*song, track->id)) {
            const model::ContentRecord* content = model::find_content(*song, clip->content);
            const model::AudioReferenceRecord* audio = content ? content->audio() : nullptr;
            if (!audio) continue;
            // Only clips whose content is an audio reference count. The search stops at the first
            // one, even if no placement can be found for it.
            const auto placement = ui.studio->preview_sample_placement(audio->recording);
            if (!placement) return;
            ui.sample_preview = studio::SamplePreview{audio->recording, clip->name, *placement};
            // Starts a drag from the browser. With the sample preview set above, this shows the
            // clip's label at the pointer.
            ui.pointer_drag = studio::PointerDrag{"browser", 900, 354, true};
            return;
        }
}

// The read import is offered for its sounds, its dialog opened at once.
void offer_import(studio::StudioUi& ui, document::ReadImport read, bool report) {
    studio::Studio& studio = *ui.studio;
    studio.prepare_import_choice(std::move(read));
    // For "import-report", the choice is turned into its one-remark report before the overlay
    // opens.
    if (report) fill_import_choice(studio);
    // The overlay opens only when the import asked to be shown, and the request is cleared so that
    // it is not opened a second time.
    if (studio.import && studio.import->show_requested) {
        studio.import->show_requested = false;
        ui.open_overlay({studio::OverlayKind::ImportReport, std::monostate{}});
    }
}

// A file that only starts like a MIDI file, imported on a job whose
// refusal the picture shows; at most 5 s are waited for it.
void prepare_refused_import(studio::StudioUi& ui) {
    studio::Studio& studio = *ui.studio;
    // The 5 s limit is counted from here, so writing the file and starting the import count toward
    // it.
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path file = studio.scratch_folder / "Night Drive.mid";
    {
        // Writes only the four header letters, replacing any earlier file of that name, so the
        // reader starts and then fails.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "MThd";
        out.close();
        // If the file could not be written, no import is started.
        if (!out) return;
    }
    studio.start_import(file);
    // A job with no process counts as ended.
    const auto all_ended = [&studio] {
        return std::ranges::all_of(studio.jobs.entries,
                                   [](const studio::FileJob& job) { return !job.process || job.process->ended(); });
    };
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        // `ended` is read before the results are handled. That way the handling that runs just
        // before the break comes after every job has ended, so their results are collected. If
        // there are no jobs, one pass is made and the loop exits.
        const bool ended = all_ended();
        studio.handle_job_results();
        if (ended) break;
        std::this_thread::yield();
    }
}

// "import:" and "imported:": the file read as the studio reads it for an
// import, offered for its sounds, and for "imported:" made into a new
// project at once.
std::expected<void, std::string> prepare_file_import(studio::StudioUi& ui, const std::filesystem::path& path,
                                                     bool carry_out) {
    studio::Studio& studio = *ui.studio;
    // Without home services nothing can be read, and the scene reports that as its error.
    if (!studio.home_services) return std::unexpected(std::string("nothing was read"));
    const std::string name = application::file_name_text(path);
    // A process that lives only in this call. The read runs right here, and that process is handed
    // to the read call.
    processes::Process reading({"process-importing", {{"name", name}}}, {});
    studio::FileJobResult read =
        studio.home_services->read_import(path, studio::prepare_import_failure_texts(studio.localizer, name), reading);
    // A failed read returns the failure text made for this file's name.
    if (const auto* failed = std::get_if<studio::job_result::Failed>(&read.value))
        return std::unexpected(failed->text);
    auto* got = std::get_if<studio::job_result::ImportRead>(&read.value);
    if (!got) return std::unexpected(std::string("nothing was read"));
    studio.prepare_import_choice(std::move(got->read));
    // Refreshes the overlay so that it shows the import choice just prepared.
    ui.refresh_overlay();
    if (!carry_out) return {};
    if (!studio.import) return std::unexpected(std::string("nothing was read"));
    // New projects go to the home projects folder, or to "projects" under the scratch folder when
    // there is no home.
    const std::filesystem::path projects =
        studio.home ? studio.projects_folder() : studio.scratch_folder / "projects";
    std::error_code ignored;
    // A failure to create the folder is ignored here; the import below then fails and returns its
    // own error.
    std::filesystem::create_directories(projects, ignored);
    // Uses the choices as prepared, without change, and the current wall clock time in
    // milliseconds.
    auto made = document::import_into_new_project(studio.import->read, studio.import->choices, projects,
                                                  studio.clocks.wall_milliseconds());
    if (!made) return std::unexpected(made.error());
    studio::job_result::ImportFinished finished;
    finished.opened = std::make_shared<document::OpenedProject>(std::move(made->opened));
    finished.folder = std::move(made->folder);
    finished.remarks = std::move(made->remarks);
    finished.tracks = std::move(made->track_ids);
    finished.import_number = studio.import->number;
    // The finished result carries the import's number, which ties it to the import it completes.
    studio.finish_import(std::move(finished));
    ui.refresh_overlay();
    return {};
}

}  // namespace scenes

// Move first and then press and release, so hover-dependent views see the pointer over the spot
// before the click.
void click_at(studio::StudioUi& ui, float x, float y) {
    scenes::send_pointer(ui, views::PointerKind::Move, x, y);
    scenes::send_pointer(ui, views::PointerKind::Press, x, y);
    scenes::send_pointer(ui, views::PointerKind::Release, x, y);
}

void click_editor_tab(studio::StudioUi& ui, int index) {
    if (!ui.studio->view_services) return;
    for (const auto& pane : ui.studio->view_services->laid_out_panes(ui))
        if (pane.view == "editor") {
            // Tabs are taken to be 64 apart, starting 36 in and 16 down from the pane's corner.
            // Index 2, for example, lands at x + 164, y + 16. Only the first pane named "editor"
            // is used.
            click_at(ui, pane.rect.x + 36 + 64.0f * static_cast<float>(index), pane.rect.y + 16);
            return;
        }
}

// The command is queued as a view action and handled at once, as if it came from the interface.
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

// Returns an error only for unknown names or for scene steps that fail. Missing services or tracks
// make the scene quietly show less.
std::expected<void, std::string> prepare_scene(studio::StudioUi& ui, std::string_view scene) {
    const bool known = scenes::among(scenes::plain_scenes, scene) || scenes::among(scenes::sign_in_scenes, scene) ||
                       scene.starts_with("import:") || scene.starts_with("imported:");
    // Unknown names starting with "account-" get a shorter error that points at the sign-in
    // scenes.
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
    // The track is selected before the scene-specific steps, because the chain, steps and drum
    // scenes depend on it.
    scenes::select_scene_track(ui, scene);
    // The window's right edge in window coordinates, so the clicks below stay the same distance
    // from it at any width.
    const float right = ui.window.x + ui.window.width;
    if (scene == "chain" || scene == "effects") {
        scenes::prepare_chain_scene(ui, scene == "effects");
    } else if (scene == "mixer") {
        // Index 1 gives x + 100 for the mixer tab; the keyboard scene's index 2 gives x + 164.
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
            // Swaps in the clock for a single move and then restores it, so later events see the
            // real time.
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
        // Looks up the command for the scene in this table and runs only the matching one.
        for (const auto& [name, id] : commands)
            if (name == scene) run_command(ui, id);
    } else if (scene == "divergences" || scene == "divergences-bar") {
        // The divergence data is built for both scenes; only "divergences" also opens its view.
        if (auto built = build_divergence_scene(*ui.studio); !built) return std::unexpected(built.error());
        if (scene == "divergences") run_command(ui, "view.divergences");
    } else if (scene == "crash-report" || scene == "crash-report-text") {
        // Replaces any waiting reports with the one example, so the overlay lists exactly one.
        ui.studio->crash_reports.waiting = {example_crash_report()};
        ui.open_overlay({studio::OverlayKind::CrashReports, std::monostate{}});
        // The text variant opens the details, but only when the overlay made a crash report
        // dialog.
        if (scene == "crash-report-text")
            if (auto* report = dynamic_cast<dialogs::CrashReportDialog*>(ui.dialog.get())) report->details_shown = true;
    } else if (scene == "readings") {
        ui.studio->settings.technical_details = true;
        ui.readings.memory = 184'300'000;
        ui.readings.frames_per_second = 60;
    } else if (scene == "start" || scene == "start-empty" || scene == "start-account") {
        // Closing the project is what brings back the start screen. The overlay is then refreshed
        // so that none stays from the project.
        application::close_project_command(*ui.studio);
        ui.refresh_overlay();
        if (scene == "start-account") scenes::sign_in_demo_account(*ui.studio);
        // The example rows replace a start screen only if one is showing. "start-empty" keeps the
        // real, empty list.
        if (scene != "start-empty" && ui.start_screen && ui.studio->view_services) {
            ui.start_screen = ui.studio->view_services->make_start_screen(example_recent_projects(), std::nullopt);
            if (auto* window = ui.studio->window_services) {
                views::PointerEvent move;
                // Hovers over the middle of the window, at height 514, so one row shows its hover
                // state.
                move.x = ui.window.width * 0.5f;
                move.y = 514;
                window->pointer_event(ui, move);
            }
        }
    } else if (scene == "take" || scene == "carry") {
        // "take" and "carry" need the take prepared first; "carry" then picks up the first
        // recording.
        if (auto taken = ui.studio->prepare_take_scene(); !taken) return std::unexpected(taken.error());
        if (scene == "carry") scenes::carry_first_recording(ui);
    } else if (scene == "devices") {
        scenes::show_dialog(ui, {studio::DevicesDialogData{demo_devices()}});
    } else if (scene == "storage") {
        scenes::show_dialog(ui, {studio::SettingsDialogData{demo_storage(), studio::SettingsCategory::storage, false}});
    } else if (scene == "discord-offer") {
        // As if the chat client's socket had just been found.
        ui.studio->presence_sockets.paths.clear();
        // With no paths and nothing examined, only the found flag tells the update that the offer
        // should show.
        ui.studio->presence_sockets.found = true;
        ui.studio->presence_sockets.examined.reset();
        ui.update();
    } else if (scene == "import" || scene == "import-sounds" || scene == "import-many" || scene == "import-report") {
        // Only "import-many" uses the long example, and only "import-report" turns it into a
        // report.
        scenes::offer_import(ui, example_midi_import(scene == "import-many"), scene == "import-report");
    } else if (scene == "import-refused") {
        scenes::prepare_refused_import(ui);
    } else if (scene.starts_with("import:") || scene.starts_with("imported:")) {
        // Everything after the first ':' is the path, so "imported:/a/b.mid" gives "/a/b.mid",
        // with carry_out set.
        const std::string_view path = scene.substr(scene.find(':') + 1);
        if (auto made = scenes::prepare_file_import(ui, std::filesystem::path(path), scene.starts_with("imported:"));
            !made)
            return made;
    } else if (auto sign_in = sign_in_scene(scene)) {
        // Reached only by the sign-in names: every other known name matched an earlier branch or
        // needs no step beyond the track selection.
        scenes::prepare_sign_in_scene(ui, *sign_in);
    }
    return {};
}

}  // namespace morvalet::snapshot
