// Swapping in a new engine state while the song plays: kernels, ramps and
// delay lines of what stays the same carry on, so an edit never clicks.
#include "engine/install.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace morvalet::engine {

namespace {

using routing::RoutingInput;
using routing::RoutingStep;

void take_over_chain(std::vector<KernelPointer>& fresh, std::vector<KernelPointer>& old) {
    const std::size_t shared = std::min(fresh.size(), old.size());
    for (std::size_t i = 0; i < shared; ++i) fresh[i]->take_over(*old[i]);
}

void carry_tracks_over(std::vector<EngineTrack>& fresh, std::vector<EngineTrack>& old,
                       const TrackMap& old_map) {
    for (EngineTrack& track : fresh) {
        const auto found = old_map.find(track.id);
        if (found == old_map.end() || found->second >= old.size()) continue;
        EngineTrack& previous = old[found->second];
        // Kernels taken over may hold voices under ids already drawn.
        track.next_note_id = previous.next_note_id;
        track.noise_state = previous.noise_state;
        take_over_chain(track.devices, previous.devices);
        const bool same_sound = (!track.instrument && !previous.instrument) ||
                                (track.instrument && previous.instrument &&
                                 track.instrument->take_over(*previous.instrument));
        if (!same_sound) continue;
        track.left = previous.left;
        track.right = previous.right;
        track.peak_left = previous.peak_left;
        track.peak_right = previous.peak_right;
        ramp_to_targets(track);
    }
}

// The sorted input numbers of `step`, or none when the routing's index does
// not cover it.
std::span<const std::uint32_t> sorted_inputs(const routing::Routing& routing,
                                             const RoutingStep& step) {
    const auto& all = routing.inputs_by_producer;
    if (step.sorted_inputs > all.size() || all.size() - step.sorted_inputs < step.inputs.size())
        return {};
    return std::span(all).subspan(step.sorted_inputs, step.inputs.size());
}

void carry_inputs_over(const routing::Routing& fresh, RoutingStep& step,
                       const routing::Routing& old, RoutingStep& previous) {
    const auto mine = sorted_inputs(fresh, step);
    const auto theirs = sorted_inputs(old, previous);
    // Both lists are sorted by (producer, port): one walk pairs each new
    // input with the first old one of its producer and port.
    std::size_t o = 0;
    for (const std::uint32_t i : mine) {
        if (i >= step.inputs.size()) continue;
        RoutingInput& input = step.inputs[i];
        while (o < theirs.size() && theirs[o] < previous.inputs.size() &&
               routing::input_before(previous.inputs[theirs[o]], input))
            ++o;
        if (o == theirs.size() || theirs[o] >= previous.inputs.size()) break;
        RoutingInput& before = previous.inputs[theirs[o]];
        if (!routing::same_input(before, input)) continue;
        if (input.send && before.send) {
            const float level = input.gain.target();
            input.gain = before.gain;
            input.gain.set_target(level);
        }
        if (input.delay_lines && before.delay_lines &&
            input.delay_lines->left.delay() == before.delay_lines->left.delay()) {
            // The old step is not rendered again; its lines pass on with the
            // audio still in them.
            std::swap(input.delay_lines, before.delay_lines);
        }
    }
}

// On the audio thread: walks the two routings' indexes, made when each was
// built, side by side, so the time grows with the number of steps and inputs.
void carry_routing_over(routing::Routing& fresh, routing::Routing& old) {
    if (fresh.steps_by_identity.size() == fresh.steps.size() &&
        old.steps_by_identity.size() == old.steps.size()) {
        std::size_t o = 0;
        const auto& theirs = old.steps_by_identity;
        for (const std::uint32_t k : fresh.steps_by_identity) {
            if (k >= fresh.steps.size()) continue;
            RoutingStep& step = fresh.steps[k];
            while (o < theirs.size() && theirs[o] < old.steps.size() &&
                   routing::step_before(old.steps[theirs[o]], step))
                ++o;
            if (o == theirs.size() || theirs[o] >= old.steps.size()) break;
            // Among old steps of one role and identity the first in schedule
            // order is the one carried over.
            RoutingStep& previous = old.steps[theirs[o]];
            if (routing::same_step(previous, step)) carry_inputs_over(fresh, step, old, previous);
        }
    }
    if (fresh.click_delay && old.click_delay &&
        fresh.click_delay->delay() == old.click_delay->delay()) {
        std::swap(fresh.click_delay, old.click_delay);
    }
}

}  // namespace

Disposal install_state(Engine& engine, std::unique_ptr<EngineState> state) {
    if (!state) return disposal::Nothing{};
    if (state->sample_rate != engine.sample_rate || state->largest_block != engine.largest_block) {
        return disposal::State{std::move(state)};
    }
    engine.anchor = current_position(engine);
    engine.frames_since_anchor = 0;
    std::swap(engine.timeline, state->timeline);

    carry_tracks_over(state->tracks, engine.tracks, engine.track_map);
    std::swap(engine.tracks, state->tracks);
    std::swap(engine.track_map, state->track_map);
    std::erase_if(engine.auditions, [&](const Audition& audition) {
        return !engine.track_map.contains(audition.track);
    });

    take_over_chain(state->master_devices, engine.master_devices);
    std::swap(engine.master_devices, state->master_devices);
    std::swap(engine.master_times, state->master_times);

    carry_routing_over(state->routing, engine.routing);
    std::swap(engine.routing, state->routing);
    std::swap(engine.automation, state->automation);
    std::swap(engine.snapshot.track_peaks, state->track_peaks);
    std::swap(engine.snapshot.meters, state->meter_requests);
    std::swap(engine.snapshot.loads, state->load_requests);

    engine.installed_song = state->song;
    engine.automation_resync = true;
    if (std::isfinite(state->master_gain)) engine.master_gain.set_target(state->master_gain);
    seek_tracks(engine);
    return disposal::State{std::move(state)};
}

}  // namespace morvalet::engine
