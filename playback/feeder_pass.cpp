// One pass of the feeder loop: wait for a message, handle every message
// waiting, then keep house, then talk to the audio thread.
#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "playback/feeder.hpp"
#include "playback/feeder_source.hpp"
#include "playback/plan/keys.hpp"
#include "playback/plugin_release.hpp"
#include "playback/prepare_plugins.hpp"
#include "playback/prepared.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::feeder {

namespace {

using namespace std::chrono_literals;

// wait_limit uses the short wait while the outbox has messages for an open ring, and the long one
// otherwise.
constexpr Clock::duration urgent_wait = 3ms;
constexpr Clock::duration calm_wait = 50ms;
// A plug-in must be quiet this long after its last recorded change before a capture starts, so a
// run of changes yields one capture.
constexpr Clock::duration capture_quiet = 300ms;
// Recordings and fittings unused this long are dropped, counted in whole seconds by expired.
constexpr std::chrono::seconds forget_after{60};
constexpr Clock::duration fitting_recheck = 50ms;

// Hands one message to the handler; true when it was Stop.
bool take(FeederState& state, FeederMessage message) {
    // Stop is never passed on to handle_message, whose visitor only asserts on it.
    if (std::holds_alternative<message::Stop>(message)) return true;
    handle_message(state, std::move(message));
    return false;
}

void apply_event(PluginEntry& entry, const bridge::PluginEvent& event, Clock::time_point now) {
    // Kinds 0 to 3 change the entry and reach the stamp on last_change, which restarts
    // capture_due's quiet period. Kind 4 and unknown kinds return before the stamp.
    switch (event.kind) {
        case 0:
            entry.in_gesture.insert(event.parameter);
            break;
        case 1:
            entry.changed_values[event.parameter] = event.value;
            break;
        case 2:
            entry.in_gesture.erase(event.parameter);
            break;
        case 3:
            entry.state_changed = true;
            break;
        case 4:
            // A closed window changes nothing to capture.
            entry.window_shown = false;
            return;
        default:
            return;
    }
    entry.last_change = now;
}

bool capture_due(const FeederState& state, const PluginEntry& entry, Clock::time_point now) {
    // No capture starts while one runs or while any parameter is still in in_gesture; the changes
    // wait in the entry.
    if (entry.capture_running || !entry.in_gesture.empty()) return false;
    if (!entry.state_changed && entry.changed_values.empty()) return false;
    // With a change at t, a pass at t+250 ms starts nothing, and the first pass at or after t+300
    // ms starts the capture.
    if (!entry.last_change || !state.self_sender) return false;
    // A clock that went backwards counts as not yet.
    return now >= *entry.last_change && now - *entry.last_change >= capture_quiet;
}

void start_capture(FeederState& state, model::ObjectId device, PluginEntry& entry) {
    entry.capture_running = true;
    // State and values are moved out so that changes arriving while the job runs collect afresh
    // for the next capture.
    const bool state_changed = std::exchange(entry.state_changed, false);
    std::map<std::uint32_t, double> taken = std::exchange(entry.changed_values, {});
    CaptureJob job{state.self_sender, ParameterValues(taken.begin(), taken.end()), state.store_folder,
                   entry.bridge, device};
    bool started = false;
    if (state.services.capture) {
        started = state.services.start_thread(
            "plugin capture", [capture = state.services.capture, job = std::move(job)]() mutable {
                capture(std::move(job));
            });
    }
    if (started) return;
    // Nothing is lost: the values go back, behind any newer ones, and the
    // next pass tries again.
    entry.capture_running = false;
    entry.state_changed = entry.state_changed || state_changed;
    // try_emplace keeps a value already present, so a newer value for the same id wins over the
    // returned one.
    for (const auto& [id, value] : taken) entry.changed_values.try_emplace(id, value);
}

void note_plugin_changes(FeederState& state) {
    const Clock::time_point now = state.services.now();
    for (auto& [device, entry] : state.tables.plugins) {
        if (!entry.running || !entry.bridge) continue;
        for (const bridge::PluginEvent& event : entry.bridge->take_events()) apply_event(entry, event, now);
        if (capture_due(state, entry, now)) start_capture(state, device, entry);
    }
}

// Gives true when a plug-in stopped, after telling the studio.
bool retire_stopped_plugins(FeederState& state) {
    std::vector<std::string> notices;
    for (auto& [device, entry] : state.tables.plugins) {
        if (!entry.running || !entry.bridge) continue;
        // A status text means the plug-in has stopped; none means it still runs.
        std::optional<std::string> status = entry.bridge->status();
        if (!status) continue;
        notices.push_back(fmt::format("{} stopped. {} Its track plays on without it.",
                                      exporting::plugin_instance_text(state.song ? &*state.song : nullptr, device,
                                                                      entry.bridge->loaded().descriptor.name),
                                      *status));
        release_plugin(std::move(entry.bridge));
        // The entry stays, unavailable, so that building the state again
        // does not start the plug-in that just failed: the track plays on
        // without it until the person restarts it.
        entry = PluginEntry{};
        entry.unavailable = true;
        state.mailboxes.plugin_status->update([&](auto& statuses) {
            statuses[device] = PluginStatus{PluginStatus::Kind::failed, *status};
        });
    }
    // Notices go out under one lock, and a true result makes run_pass rebuild even when nothing
    // else asked.
    if (notices.empty()) return false;
    state.mailboxes.notices->append_all(std::move(notices));
    return true;
}

bool expired(Clock::time_point since, Clock::time_point now) {
    // Because of truncation to seconds, 59.9 s unused has not yet expired while 60.0 s has; a
    // clock gone backwards never expires.
    return now >= since && std::chrono::duration_cast<std::chrono::seconds>(now - since) >= forget_after;
}

void forget_unused_recordings(FeederState& state) {
    const Clock::time_point now = state.services.now();
    // erase returns the next iterator, so entries can be dropped while walking.
    for (auto at = state.recordings_unused_since.begin(); at != state.recordings_unused_since.end();) {
        if (!expired(at->second, now)) {
            ++at;
            continue;
        }
        const units::ContentHash recording = at->first;
        at = state.recordings_unused_since.erase(at);
        state.tables.recordings.erase(recording);
        state.tables.stretch_modes.erase(recording);
        // When the engine held the recording's samples, their removal is queued too.
        forget_sample(state, plan::recording_source(recording));
    }
}

// Returns the time it read so that start_fittings, run right after, compares against the same
// moment. Forgetting first lets a key dropped here start again if the song still needs it.
Clock::time_point forget_unused_fittings(FeederState& state) {
    const Clock::time_point now = state.services.now();
    for (auto at = state.fittings_unused_since.begin(); at != state.fittings_unused_since.end();) {
        if (!expired(at->second, now)) {
            ++at;
            continue;
        }
        const plan::PreparedKey key = at->first;
        at = state.fittings_unused_since.erase(at);
        state.tables.prepared.erase(key);
        forget_sample(state, plan::prepared_source(key));
    }
    return now;
}

void start_fittings(FeederState& state, Clock::time_point now) {
    if (!state.next_fitting_check || now < *state.next_fitting_check) return;
    if (!state.song || !state.self_sender) {
        state.next_fitting_check.reset();
        return;
    }
    const auto running = std::count_if(state.tables.prepared.begin(), state.tables.prepared.end(),
                                       [](const auto& entry) { return !entry.second.ready && !entry.second.failed; });
    // budget is how many more fittings may start. If most_fittings were 4 and 3 entries are
    // neither ready nor failed, budget is 1, and the second missing key schedules a recheck 50 ms
    // on and returns.
    std::uint32_t budget = running >= most_fittings ? 0 : most_fittings - static_cast<std::uint32_t>(running);
    const std::vector<plan::PreparedKey> needed = prepared::requests(*state.song, FeederPlanSource(state.tables));
    for (const plan::PreparedKey& key : needed) {
        if (state.tables.prepared.contains(key)) continue;
        // Not decoded yet: the rebuild after its decoding sets the check again.
        if (!state.engine_samples.contains(plan::recording_source(key.recording))) continue;
        if (budget == 0) {
            state.next_fitting_check = now + fitting_recheck;
            return;
        }
        if (!state.services.fit) continue;
        --budget;
        std::shared_ptr<processes::Process> process = state.services.fit(state, key);
        // The new entry is neither ready nor failed, so it counts against the budget of later
        // checks.
        state.tables.prepared[key] = PreparedEntry{false, false, std::move(process)};
    }
    // Every needed key was handled, so there is no recheck until something sets the check again.
    state.next_fitting_check.reset();
}

void talk_to_audio_thread(FeederState& state) {
    if (!state.feeder_ring) return;
    while (!state.outbox.empty()) {
        // A full ring leaves the message where it is, first in the outbox.
        if (!state.feeder_ring.try_push(std::move(state.outbox.front()))) break;
        state.outbox.pop_front();
    }
    // Disposals are drained whole each pass. Returned audio is kept in released_samples rather
    // than dropped here.
    while (std::optional<engine::Disposal> returned = state.return_ring.try_pop()) {
        if (auto* audio = std::get_if<engine::disposal::Audio>(&*returned)) {
            if (audio->audio) state.released_samples.push_back(std::move(audio->audio));
        }
        // Anything else the engine replaced is destroyed here, now.
    }
}

void let_go_of_released_samples(FeederState& state) {
    if (state.released_samples.empty()) return;
    // Raw pointers of the samples the engine still holds, used to recognise returned shares of the
    // same data.
    std::set<const devices::SampleData*> held;
    for (const auto& [id, audio] : state.engine_samples) held.insert(audio.get());
    std::vector<engine::SharedAudio> kept;
    for (engine::SharedAudio& audio : state.released_samples) {
        // The last share, or one the map keeps alive anyway: dropping it
        // here frees at most on this thread.
        if (audio.use_count() == 1 || held.contains(audio.get())) continue;
        // Shares still held elsewhere stay listed and are checked again next pass; wait_limit
        // keeps passes coming while any remain.
        kept.push_back(std::move(audio));
    }
    state.released_samples = std::move(kept);
}

}  // namespace

std::optional<Clock::duration> wait_limit(const FeederState& state) {
    // The wait is urgent only when queued messages can actually be pushed; with no ring the outbox
    // waits for open_output.
    const bool urgent = !state.outbox.empty() && state.feeder_ring;
    const Clock::duration busy = urgent ? urgent_wait : calm_wait;
    // Pending cleanup or an open ring needs regular passes even without messages. A fitting
    // recheck alone uses the long wait, and with nothing pending no limit is given.
    if (!state.released_samples.empty() || !state.recordings_unused_since.empty() ||
        !state.fittings_unused_since.empty())
        return busy;
    if (state.feeder_ring) return busy;
    if (state.next_fitting_check) return calm_wait;
    return std::nullopt;
}

PassEnd run_pass(FeederState& state, ring::Receiver<FeederMessage>& receiver) {
    const std::optional<Clock::duration> limit = wait_limit(state);
    ring::Received<FeederMessage> first =
        receiver.receive_until(limit ? ring::deadline_after(Clock::now(), *limit) : std::nullopt);
    if (first) {
        if (take(state, std::move(*first))) return PassEnd::stop;
        // A burst is handled whole before any housekeeping, so that one
        // rebuild follows many changes.
        while (ring::Received<FeederMessage> next = receiver.try_receive()) {
            if (take(state, std::move(*next))) return PassEnd::stop;
        }
    } else if (first.error() == ring::ReceiveError::closed) {
        return PassEnd::stop;
    }

    note_plugin_changes(state);
    const bool plugins_stopped = retire_stopped_plugins(state);
    if (plugins_stopped || state.rebuild_needed) {
        // The flag is cleared before rebuilding, so anything that sets it during the rebuild is
        // kept for the next pass.
        state.rebuild_needed = false;
        state.services.rebuild(state);
    }
    forget_unused_recordings(state);
    start_fittings(state, forget_unused_fittings(state));
    // Housekeeping runs before the rings are served, so the removals it queued go out in the same
    // pass.
    talk_to_audio_thread(state);
    let_go_of_released_samples(state);
    return PassEnd::go_on;
}

}  // namespace morvalet::feeder
