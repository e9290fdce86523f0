/*
 * Drains the feeder's shared lists into the studio once per pass. Decoded recordings become
 * analysis entries, captured plug-in states become change-plugin edits, knob texts go into the
 * view cache, and notices become status lines. Studio::take_playback_results runs every taker in a
 * fixed order and reports a redraw when any of them found something. Plug-in changes are the only
 * results kept across passes: they wait in studio.held_plugin_changes while a gesture is open.
 * Without an output, every taker finds nothing.
 */
#include "application/studio/jobs/playback_results.hpp"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/view_data/audio_overviews.hpp"
#include "model/device.hpp"

namespace morvalet::studio {

namespace playback_results {

// Null when the studio has no output. Every taker checks this before it touches a list.
const feeder::Mailboxes* mailboxes_of(const Studio& studio) {
    return studio.output ? &studio.output->feeder.mailboxes() : nullptr;
}

// A stored value of another kind, another number, or NaN on either side
// all count as a change.
bool differs_from_stored(const model::DeviceRecord& device, const model::ParameterName& name, double value) {
    const model::ParameterValue* stored = device::parameter(device, name);
    const double* number = stored ? stored->as_number() : nullptr;
    if (!number) return true;
    if (std::isnan(*number) || std::isnan(value)) return true;
    return *number != value;
}

}  // namespace playback_results

std::optional<command::edit::ChangePlugin> plugin_change_edit(const model::ProjectRecord& song,
                                                             const feeder::CapturedState& change) {
    const auto found = song.devices.find(change.device);
    if (found == song.devices.end() || !found->second.plugin) return std::nullopt;
    const model::DeviceRecord& device = found->second;

    command::edit::ChangePlugin edit;
    edit.device = change.device;
    bool due = false;
    // Every knob that has a parameter and a fitting value is carried, changed or not. The edit is
    // due when any one of them differs or the state does.
    for (const auto& [knob, value] : change.values) {
        model::ParameterName name = device::plugin_parameter_name(knob);
        const auto number = model::ParameterValue::number(value);
        // A reported NaN or an out-of-range value is dropped here, before it can make the edit
        // due. For example, knob 2 reported at 11.0 on a 0 to 10 knob gives no edit.
        if (!device.parameters.contains(name) || !device::parameter_value_fits(device, name, number)) continue;
        due = due || playback_results::differs_from_stored(device, name, value);
        edit.settings.push_back({std::move(name), number});
    }
    // A capture without a stored state keeps the device's own. For example, a song holding hash 3
    // with nothing reported gives state 3, so the next line sees no change.
    edit.state = change.stored ? change.stored : device.state;
    due = due || edit.state != device.state;
    if (!due) return std::nullopt;
    return edit;
}

bool take_decoded_recordings(Studio& studio) {
    const auto* mailboxes = playback_results::mailboxes_of(studio);
    if (!mailboxes) return false;
    std::vector<feeder::RecordingOverview> taken = mailboxes->recording_overviews->take();
    for (feeder::RecordingOverview& overview : taken) {
        // A later overview for the same recording replaces the earlier entry, so within one take
        // the last one for a hash wins.
        studio.analyses.insert_or_assign(overview.recording,
                                         decoded_entry(std::move(overview.waveform), overview.analysis));
        studio.analysis_index.insert_or_assign(overview.recording, overview.analysis);
        file_audio_overview(studio, overview.recording);
    }
    // Naming runs once, after all of the pass's overviews are filed, and only when something
    // arrived.
    if (taken.empty()) return false;
    name_audio_overviews(studio);
    return true;
}

bool take_plugin_changes(Studio& studio) {
    bool arrived = false;
    if (const auto* mailboxes = playback_results::mailboxes_of(studio)) {
        std::vector<feeder::CapturedState> taken = mailboxes->captured_states->take();
        arrived = !taken.empty();
        // New changes join the held list behind any held from earlier passes, so arrival order is
        // kept.
        for (feeder::CapturedState& change : taken) studio.held_plugin_changes.push_back(std::move(change));
    }
    // An edit closes any open gesture through the history, which would
    // commit half of a person's drag and refuse the rest of it.
    if (studio.gesture_running) return arrived;
    // The exchange empties the held list before any edit runs, so nothing is applied twice. If the
    // song goes away mid-loop, the remaining changes are dropped with it.
    for (const feeder::CapturedState& change : std::exchange(studio.held_plugin_changes, {})) {
        // Read afresh: the edit before may have changed the song.
        const model::ProjectRecord* song = studio.song();
        if (!song) break;
        if (auto edit = plugin_change_edit(*song, change)) studio.apply_edit(command::EditCommand{std::move(*edit)});
    }
    // Held changes applied in this pass do not count; only new arrivals ask for a redraw.
    return arrived;
}

bool take_knob_texts(Studio& studio) {
    const auto* mailboxes = playback_results::mailboxes_of(studio);
    if (!mailboxes) return false;
    std::vector<feeder::ParameterWords> taken = mailboxes->knob_words->take();
    for (feeder::ParameterWords& answer : taken)
        for (auto& [value, text] : answer.words)
            studio.view_state.knob_texts.insert(answer.device, answer.parameter, value, std::move(text));
    return !taken.empty();
}

void ask_for_wanted_knob_texts(Studio& studio) {
    // Without an output there is no feeder to ask; the wishes are dropped and
    // come again while the views still want them.
    if (!studio.output) {
        studio.view_state.knob_texts.drop_wanted();
        return;
    }
    std::map<model::ObjectId, feeder::ParameterValues> by_device;
    for (const WantedKnobText& wanted : studio.view_state.knob_texts.take_wanted())
        by_device[wanted.device].emplace_back(wanted.knob, wanted.value);
    for (auto& [device, wishes] : by_device)
        studio.output->feeder.send(feeder::message::KnobWordsWanted{std::move(wishes), device});
}

bool take_playback_notices(Studio& studio) {
    const auto* mailboxes = playback_results::mailboxes_of(studio);
    if (!mailboxes) return false;
    std::vector<std::string> taken = mailboxes->notices->take();
    // Notices reach the status unchanged, in the order they were appended.
    for (std::string& text : taken) studio.push_status(std::move(text));
    return !taken.empty();
}

bool Studio::take_playback_results() {
    bool redraw = take_decoded_recordings(*this);
    // The call stands before the || so that it runs even when redraw is already true; the other
    // order would skip takers and leave their lists full.
    redraw = take_plugin_changes(*this) || redraw;
    redraw = take_knob_texts(*this) || redraw;
    // The wishes go out after this pass's answers are kept in the cache.
    ask_for_wanted_knob_texts(*this);
    redraw = take_playback_notices(*this) || redraw;
    return redraw;
}

}  // namespace morvalet::studio
