/*
 * Builds a snapshot of the studio and interface state for the views and copies it into a view
 * model. `gather_view_state(ui)` reads the studio's view data, its settings and the window's pane
 * arrangement into a `PanelViewState`. `fill_view_model` maps that snapshot onto the `ViewModel`
 * field by field. The two-argument overload runs both and adds the export asks and the shortcut
 * labels, while the `panel_view_state` helpers turn process rows and the audio status into the
 * view model's own forms.
 */
#include "application/shell/panel_view_state.hpp"

#include <cmath>

#include "application/graphics/graphics_state.hpp"
#include "application/key_bindings.hpp"
#include "application/shell/views_host.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_services.hpp"
#include "application/studio/window_pass/studio_ui.hpp"

#ifndef MORVALET_VERSION
// A build that defines no version still reports a non-empty one.
#define MORVALET_VERSION "0.0.0"
#endif

namespace morvalet::studio {

namespace panel_view_state {

ProcessLine process_line(const ProcessRow& row) {
    ProcessLine line;
    line.label = row.text;
    std::visit(
        [&](const auto& state) {
            using State = std::decay_t<decltype(state)>;
            // Running, succeeded and cancelled map one to one. Every other alternative reaches the
            // last branch and is shown as failed with its `detail`.
            if constexpr (std::is_same_v<State, ProcessRowState::Running>) {
                line.state = ProcessLine::Running{};
            } else if constexpr (std::is_same_v<State, ProcessRowState::Succeeded>) {
                line.state = ProcessLine::Done{state.remark};
            } else if constexpr (std::is_same_v<State, ProcessRowState::Cancelled>) {
                line.state = ProcessLine::Cancelled{};
            } else {
                line.state = ProcessLine::Failed{state.detail};
            }
        },
        row.state.value);
    // Progress is copied only when known; otherwise the line keeps its default.
    if (row.progress_known) line.progress = row.progress;
    line.id = row.id;
    line.cancellable = row.cancellable;
    return line;
}

AudioState audio_state(const AudioStatus& status) {
    AudioState audio;
    // Open becomes running with its rate, buffer size and dropouts, and failed keeps its reason.
    // Any other status leaves the default state.
    if (const auto* open = std::get_if<AudioStatus::Open>(&status.value))
        audio.state = AudioState::Running{open->sample_rate, open->buffer_frames, open->dropouts};
    else if (const auto* failed = std::get_if<AudioStatus::Failed>(&status.value))
        audio.state = AudioState::Failed{failed->reason};
    return audio;
}

}  // namespace panel_view_state

PanelViewState gather_view_state(const StudioUi& ui) {
    const Studio& studio = *ui.studio;
    PanelViewState state;
    state.transport = studio.transport_view_data();
    // The interface's memory and frame readings replace those in the studio's transport data.
    state.transport.memory = ui.readings.memory;
    state.transport.frames = ui.readings.frames_per_second;
    state.devices = studio.devices_view_data();
    state.history = studio.history_view_data();
    state.processes = studio.list_processes();
    // Without account services the divergence list stays empty.
    if (studio.account_services) state.divergences = studio.account_services->describe_divergences(studio, studio.localizer);
    state.instruments = studio.list_instruments();
    state.plugins = studio.list_plugins();
    state.outputs = studio.output_view_data();

    const Settings& settings = studio.settings;
    // Only stored numbers up to Off's are cast, so the test's 2 reads as Off. A larger number
    // keeps the default, On.
    if (settings.animations <= static_cast<std::uint8_t>(Animations::Off))
        state.settings.animations = static_cast<Animations>(settings.animations);
    state.settings.technical_details = settings.technical_details;
    state.settings.appearance = settings.appearance;
    state.settings.input_monitoring = settings.input_monitoring;
    state.settings.crash_reports = settings.crash_reports;
    state.settings.count_in_bars = settings.count_in_bars;
    state.settings.check_for_updates = settings.check_for_updates;
    state.settings.show_notices = settings.show_notices;
    state.settings.show_activity_in_discord = settings.show_activity_in_discord;
    state.settings.show_project_in_discord = settings.show_project_in_discord;
    state.interface_scale = static_cast<float>(graphics::effective_interface_scale(settings.interface_scale));
    // A code that `find_language` does not know leaves the language empty, just as having no code
    // does.
    if (settings.language) state.language = localization::find_language(*settings.language);

    // Only panes the window shows count, whatever the tree holds.
    for (const auto& pane : shell::arrange(ui).panes) {
        if (pane.view == "browser") state.browser_pane = true;
        if (pane.view == "inspector") state.inspector_pane = true;
    }
    state.keyboard_kept = ui.keyboard_kept;
    state.mono = studio.mono;
    state.version = MORVALET_VERSION;
    state.announcement = studio.announcement_shown;
    state.projects = studio.projects_view_data();
    state.import = studio.import_view_data();
    state.account = studio.account_view_data();
    // Recording is true while either an audio take or a note take runs.
    state.recording = studio.audio_take.has_value() || studio.note_take.has_value();
    return state;
}

void fill_view_model(const PanelViewState& state, ViewModel& model) {
    model.playback.position = state.transport.position;
    model.playback.playing = state.transport.playing;
    model.playback.recording = state.recording;
    model.playback.armed_track = state.transport.armed_track;
    model.settings.animations = state.settings.animations;
    model.panels.technical_details = state.settings.technical_details;
    model.panels.musical_typing = state.keyboard_kept;
    model.panels.browser_open = state.browser_pane;
    model.panels.inspector_open = state.inspector_pane;
    model.audio = panel_view_state::audio_state(state.transport.audio);
    model.midi_inputs = state.transport.midi_inputs;
    model.transport.undo_label = state.history.undo_text;
    model.transport.redo_available = state.history.redo_available;
    model.transport.count_in_bars = state.settings.count_in_bars;
    const auto* open = std::get_if<AudioStatus::Open>(&state.transport.audio.value);
    model.transport.audio_open = open != nullptr;
    // Load reads 0 while the output is not open.
    model.transport.load = open ? open->load : 0.0f;
    model.transport.memory = state.transport.memory;
    model.transport.frames = state.transport.frames;
    // Keep-in-sync is false when the account has no sync data.
    model.transport.keep_in_sync = state.account.sync && state.account.sync->keep_in_sync;
    // The last changes are kept oldest first.
    if (!state.history.last_changes.empty()) model.last_edit = state.history.last_changes.back();
    // The process rows are rebuilt rather than appended, so rows no longer listed do not linger.
    model.processes.clear();
    for (const auto& row : state.processes) model.processes.push_back(panel_view_state::process_line(row));
    model.divergence_count = state.divergences.size();
    model.track_levels = state.devices.track_levels;
    model.master_levels = state.devices.master_levels;
    model.spectrum = state.devices.spectrum.values;
    model.loudness_song = state.devices.integrated;
    model.loudness_now = state.devices.short_term;
    model.true_peak = state.devices.true_peak;
    model.overs = state.devices.overs;
    model.mono = state.mono;
    model.instruments.clear();
    for (const auto& choice : state.instruments) {
        LibraryInstrument instrument{choice.number, choice.name, choice.group, std::nullopt};
        // An empty description stays unset rather than becoming an empty string.
        if (!choice.description.empty()) instrument.description = choice.description;
        model.instruments.push_back(std::move(instrument));
    }
}

void gather_view_state(const StudioUi& ui, ViewModel& model) {
    fill_view_model(gather_view_state(ui), model);
    model.export_asks = ui.studio->export_asks;
    // The shortcut labels are built from the key bindings on the first call and kept on the ui.
    // The model gets a non-owning pointer to them.
    if (!ui.shortcut_labels) ui.shortcut_labels = std::make_unique<application::BindingLabels>(ui.studio->key_bindings);
    model.shortcut_labels = ui.shortcut_labels.get();
}

}  // namespace morvalet::studio
