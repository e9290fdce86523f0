// Arming a track for takes, keeping the open input and what the engine hears
// in line with the armed track and the settings, stepping the chosen input
// device, and the record command.
#include <utility>
#include <vector>

#include "application/studio/record/device_error_text.hpp"
#include "application/studio/record/studio.hpp"
#include "hardware/device_error.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/audio_input.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::studio {

namespace recording_inputs {

bool in_song(const Studio& studio, model::ObjectId track) {
    const model::ProjectRecord* song = studio.song();
    return song && song->tracks.contains(track);
}

// The choice list: the system's default input first, then every listed
// device that records, in the order listed.
std::vector<std::optional<InputDevice>> input_choices(const std::vector<hardware::ListedDevice>& listed) {
    std::vector<std::optional<InputDevice>> choices{std::nullopt};
    for (const hardware::ListedDevice& device : listed)
        if (device.input_channels != 0)
            choices.emplace_back(InputDevice{device.description.name, device.description.display_name});
    return choices;
}

}  // namespace recording_inputs

void Studio::arm_selected_track(const Selection& selection) {
    if (selection.tracks.empty()) {
        push_status(format("status-select-track-to-record"));
        return;
    }
    toggle_arm(*selection.tracks.begin());
}

void Studio::toggle_arm(model::ObjectId track) {
    if (armed_track == track)
        armed_track.reset();
    else if (recording_inputs::in_song(*this, track))
        armed_track = track;
    refresh_armed_input();
}

void Studio::refresh_armed_input() {
    if (!output) return;
    // Only an audio track hears its input; an instrument track plays notes.
    std::optional<model::ObjectId> monitored;
    if (armed_track && settings.input_monitoring && recording_inputs::in_song(*this, *armed_track) &&
        !model::track_instrument(*song(), *armed_track))
        monitored = armed_track;
    audio::InputSetting chosen;
    if (settings.input_device) chosen = settings.input_device->identifier;
    audio::AudioInput* take_input = audio_take ? &audio_take->input : nullptr;
    const audio::ArmRequest request{monitored.has_value(), monitored.value_or(model::ObjectId{})};
    // The audio layer's texts are English and shown as they are.
    for (std::string& text : audio::arm_input(*output, request, take_input, chosen)) push_status(std::move(text));
}

void Studio::refresh_input_devices(InputStep step) {
    if (!output || !output->devices) return;
    auto listed = output->devices->list();
    if (!listed) {
        const std::string reason = device_error_text(localizer, listed.error());
        push_problem(format("status-inputs-not-listed", {{"reason", reason}}));
        return;
    }
    const auto choices = recording_inputs::input_choices(*listed);
    std::size_t current = 0;
    if (settings.input_device) {
        for (std::size_t i = 1; i < choices.size(); ++i) {
            if (choices[i]->identifier == settings.input_device->identifier) {
                current = i;
                break;
            }
        }
    }
    const std::size_t count = choices.size();
    std::size_t chosen = current;
    if (step == InputStep::forward) chosen = (current + 1) % count;
    if (step == InputStep::back) chosen = (current + count - 1) % count;
    settings.input_device = choices[chosen];
    save_settings();
    // A running take keeps its input; the new choice applies from the next
    // input that opens.
    if (audio_take) return;
    output->input.reset();
    refresh_armed_input();
}

void Studio::record(const Selection& selection) {
    if (audio_take || note_take) {
        handle_transport_request({TransportRequest::Stop{}});
        return;
    }
    if (output && output->output && output->output->snapshot.playing) return;
    if (armed_track && recording_inputs::in_song(*this, *armed_track)) {
        handle_transport_request({TransportRequest::Play{}});
        return;
    }
    armed_track.reset();
    arm_selected_track(selection);
    if (armed_track) handle_transport_request({TransportRequest::Play{}});
}

}  // namespace morvalet::studio
