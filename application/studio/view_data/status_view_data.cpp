/*
 * Builds the per-frame copies the views draw: transport bar data, the undo and redo texts, and
 * plug-in states. `transport_view_data` reads the output's latest meter snapshot. Between
 * snapshots it runs the playhead on by the time elapsed since the report, at the tempo at that
 * position, capped at `longest_position_run_seconds`. `history_view_data` finds the transaction
 * behind the newest undo entry to name it. A missing output, song or history leaves the defaults.
 */
#include "application/studio/view_data/status_view_data.hpp"

#include <algorithm>
#include <chrono>

#include "application/studio/record/device_error_text.hpp"
#include "application/studio/record/studio.hpp"
#include "model/project.hpp"
#include "playback/audio_output.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {

namespace status_view_data {

// The tempo of the last segment whose start is not after `position`, or
// of the first one when all start after it.
double tempo_at_position(const model::TempoMap& map, double position) {
    // With no segments the map's single tempo applies.
    if (map.segments.empty()) return map.tempo;
    // Starts at the first segment so a position before every start gets its tempo. The loop does
    // not stop early, so the last listed segment starting at or before `position` wins. Example:
    // segments at 0 (120) and 8 (90), position 10 gives 90.
    double tempo = map.segments.front().tempo;
    for (const model::TempoSegment& segment : map.segments)
        if (rational::to_beats(segment.at) <= position) tempo = segment.tempo;
    return tempo;
}

// No inputs give an unlisted default. Connections take precedence over `last_error`, and with
// neither the list stays unlisted.
MidiInputs midi_inputs_of(const std::optional<midi::MidiInputs>& inputs, const localization::Localizer& localizer) {
    MidiInputs shown;
    if (!inputs) return shown;
    if (!inputs->connections.empty()) {
        shown.listed = true;
        shown.names = midi::port_names(*inputs);
    } else if (inputs->last_error) {
        shown.listed = true;
        shown.failure = midi_input_error_text(localizer, *inputs->last_error);
    }
    return shown;
}

}  // namespace status_view_data

TransportViewData Studio::transport_view_data() const {
    TransportViewData data;
    data.armed_track = armed_track;
    data.cursor = cursor;
    data.input_device = settings.input_device ? settings.input_device->name : std::string();
    data.midi_inputs = status_view_data::midi_inputs_of(midi_input, localizer);
    data.input_busy = (output && output->input) || note_take.has_value();

    // Null unless the output exists and its engine side is open.
    const audio::AudioOutput* open = output && output->output ? &*output->output : nullptr;
    if (!open) {
        data.position = rational::to_beats(cursor);
        // Without an open error the status stays the default Off alternative.
        if (output && output->open_error) data.audio.value = AudioStatus::Failed{*output->open_error};
        return data;
    }
    // Until the new engine's first report the playhead is where it was
    // sent: the engine starts at `cursor`.
    data.position = open->snapshot.instant ? open->snapshot.position : rational::to_beats(cursor);
    data.playing = open->snapshot.playing;
    if (data.playing) {
        if (const model::ProjectRecord* shown = song()) {
            // Age is clamped to [0, 0.25] s so a reordered clock never moves the playhead back and
            // a stale report cannot run far. Example: 0.1 s at 120 bpm adds 0.1 × 120 / 60 = 0.2
            // beats; the tempo is looked up at the unextended position.
            const auto age = std::chrono::duration<double>(clocks.monotonic() - open->snapshot_received).count();
            const double run = std::clamp(age, 0.0, longest_position_run_seconds);
            data.position += run * status_view_data::tempo_at_position(shown->tempo_map, data.position) / 60.0;
        }
    }
    AudioStatus::Open status;
    // Without a stream, `buffer_frames` stays empty and sample rate and dropouts stay 0.
    if (open->stream) {
        status.device = open->stream->device_name();
        status.buffer_frames = open->stream->buffer_frames();
    }
    status.sample_rate = open->stream ? open->stream->sample_rate() : 0;
    status.load = audio::processing_load(*output);
    status.dropouts = open->stream ? open->stream->status()->error_count.load(std::memory_order_relaxed) : 0;
    data.audio.value = std::move(status);
    return data;
}

HistoryViewData Studio::history_view_data() const {
    HistoryViewData data;
    data.last_changes = last_changes;
    data.redo_available = redo_available;
    // `history()` is reached through a non-const pointer.
    auto* self = const_cast<Studio*>(this);
    const versioning::History* line = self->history();
    if (!line) return data;
    const session::Session& session = versioning::line_in_use(*line).session;
    if (session.undo_stack.empty()) return data;
    const auto& newest = session.undo_stack.back();
    // Searches from the newest transaction back; if no id matches, `undo_text` stays empty.
    for (auto transaction = session.transactions.rbegin(); transaction != session.transactions.rend(); ++transaction)
        if (transaction->id == newest) {
            data.undo_text = edit_kind_text(*this, transaction->kind);
            break;
        }
    return data;
}

std::map<model::ObjectId, feeder::PluginStatus> Studio::output_view_data() const {
    // No output gives an empty map.
    if (!output) return {};
    return audio::plugin_statuses(*output);
}

}  // namespace morvalet::studio
