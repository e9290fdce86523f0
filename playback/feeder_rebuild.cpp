// Building the engine's state from the song: the recordings and fittings it
// needs, warnings about clips, the bridged plug-ins, and what the engine
// must be sent of the new plan.
#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "engine/build_state.hpp"
#include "engine/track_content.hpp"
#include "playback/feeder.hpp"
#include "playback/feeder_source.hpp"
#include "playback/plan/changes.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plugin_release.hpp"
#include "playback/prepare_plugins.hpp"
#include "playback/prepared.hpp"
#include "playback/recordings_in_use.hpp"
#include "processes/process_list.hpp"

namespace morvalet::feeder {

namespace {

using namespace std::chrono_literals;

// Each rebuild that finds a needed fitting missing sets the check to now plus this value, so edits
// keep pushing it back: rebuilds at 0 ms and 200 ms move the check from 350 ms to 550 ms.
constexpr Clock::duration fitting_settle = 350ms;
// Handed to every start job as its launch load_limit.
constexpr std::chrono::seconds plugin_load_limit{30};
// Serves both as the notice text and as the status text when the start thread cannot be started.
constexpr const char* could_not_start = "The plugin could not be started.";

void keep_recordings(FeederState& state, const model::ProjectRecord& song) {
    // binary_search below relies on this list being sorted.
    const std::vector<units::ContentHash> in_use = recordings_in_use(song);
    const Clock::time_point now = state.services.now();
    for (const auto& [recording, entry] : state.tables.recordings) {
        // Entries not loaded yet (still decoding or failed) are neither timed nor cleared here.
        if (!entry.loaded) continue;
        if (std::binary_search(in_use.begin(), in_use.end(), recording)) {
            state.recordings_unused_since.erase(recording);
        } else {
            // try_emplace keeps the earliest instant: a recording unused at t and still unused at
            // a rebuild at t+1s keeps t.
            state.recordings_unused_since.try_emplace(recording, now);
        }
    }
    // Without a store folder nothing is queued and no decoder is started.
    if (!state.store_folder) return;
    for (const units::ContentHash& recording : in_use) {
        // Failed ones stay failed until the store folder changes.
        if (!state.tables.recordings.try_emplace(recording).second) continue;
        state.decode_queue.push_back(recording);
    }
    start_decoders(state);
}

void keep_fittings(FeederState& state, const model::ProjectRecord& song) {
    const Clock::time_point now = state.services.now();
    // Sorted in the same way, for is_needed's binary_search.
    const std::vector<plan::PreparedKey> needed = prepared::requests(song, FeederPlanSource(state.tables));
    const auto is_needed = [&](const plan::PreparedKey& key) {
        return std::binary_search(needed.begin(), needed.end(), key);
    };
    // The iterator is advanced by hand because erase returns the next position.
    for (auto at = state.tables.prepared.begin(); at != state.tables.prepared.end();) {
        const auto& [key, entry] = *at;
        if (is_needed(key)) {
            state.fittings_unused_since.erase(key);
        } else if (entry.failed) {
            // Tried again once the song needs it again.
            at = state.tables.prepared.erase(at);
            continue;
        } else if (entry.ready) {
            state.fittings_unused_since.try_emplace(key, now);
        } else if (entry.process) {
            // The entry stays until the job reports its end.
            entry.process->request_stop();
        }
        ++at;
    }
    // A needed key absent from the table means a fitting has yet to start, so a later check is
    // scheduled.
    const bool missing = std::any_of(needed.begin(), needed.end(),
                                     [&](const auto& key) { return !state.tables.prepared.contains(key); });
    if (missing) {
        // Fittings are costly: none starts while the song keeps changing.
        state.next_fitting_check = now + fitting_settle;
    } else {
        state.next_fitting_check.reset();
    }
}

void warn_once(FeederState& state, const std::vector<prepared::NamedClip>& clips,
               std::set<model::ObjectId>& warned, fmt::format_string<const std::string&> text) {
    // warned lives in the state, so insert().second is true only the first time a clip id is seen
    // across all rebuilds.
    for (const prepared::NamedClip& clip : clips)
        if (warned.insert(clip.clip).second) state.mailboxes.notices->append(fmt::format(text, clip.name));
}

void set_status(FeederState& state, model::ObjectId device, std::optional<PluginStatus> status) {
    // An empty status erases the device's status rather than storing one.
    state.mailboxes.plugin_status->update([&](auto& statuses) {
        if (status) {
            statuses[device] = std::move(*status);
        } else {
            statuses.erase(device);
        }
    });
}

// Takes the entry out; a running plug-in goes on a thread of its own.
void drop_plugin(FeederState& state, model::ObjectId device) {
    auto found = state.tables.plugins.find(device);
    if (found == state.tables.plugins.end()) return;
    // The entry is moved out before erase so its bridge outlives the map node and can be handed
    // on.
    PluginEntry entry = std::move(found->second);
    state.tables.plugins.erase(found);
    if (entry.running && entry.bridge) release_plugin(std::move(entry.bridge));
    set_status(state, device, std::nullopt);
}

void give_saved_state(FeederState& state, model::ObjectId device, PluginEntry& entry,
                      const units::ContentHash& saved) {
    bool started = false;
    if (state.services.give_state) {
        // The job carries the sender for its report, the store folder, the plug-in's bridge, the
        // state's hash and the device.
        PluginStateJob job{state.self_sender, state.store_folder, entry.bridge, saved, device};
        started = state.services.start_thread(
            "plugin state", [give = state.services.give_state, job = std::move(job)]() mutable {
                give(std::move(job));
            });
    }
    // Only a job that runs counts as given: otherwise the next build tries
    // again, and no later capture stores the plug-in's older state over the
    // song's.
    if (started) entry.given_state = saved;
}

void start_new_plugin(FeederState& state, const model::ProjectRecord* song, model::ObjectId device,
                      const model::DeviceRecord& record, std::vector<std::string>& notices) {
    const model::PluginIdentity& identity = *record.plugin;
    std::optional<std::string> file;
    // Without a catalogue, or with no file for this identity, file stays empty and the plug-in
    // counts as not installed.
    if (state.plugin_catalogue) file = exporting::plugin_file(*state.plugin_catalogue, identity);
    PluginEntry entry;
    // The unavailable entry stays in the table, so keep_plugins does not try this device again on
    // later builds.
    if (!file || !state.self_sender || !state.plugin_host) {
        entry.unavailable = true;
        state.tables.plugins[device] = std::move(entry);
        set_status(state, device, PluginStatus{PluginStatus::Kind::not_installed, {}});
        notices.push_back(fmt::format("The plugin {} is not installed on this computer. Its track plays without it.",
                                      exporting::plugin_instance_text(song, device, identity.name)));
        return;
    }
    // Stays false when there is no start service or start_thread refuses the thread.
    bool started = false;
    if (state.services.start_plugin) {
        PluginStartJob job;
        job.sender = state.self_sender;
        job.launch.host_program = state.plugin_host->string();
        job.launch.plugin_path = *file;
        job.launch.plugin_id = identity.id;
        job.launch.format = exporting::protocol_format(identity.format);
        job.launch.rate = state.output_rate;
        job.launch.block = state.output_block;
        job.launch.load_limit = plugin_load_limit;
        job.device = device;
        job.saved_state = record.state;
        job.store_folder = state.store_folder;
        started = state.services.start_thread(
            "plugin start", [start = state.services.start_plugin, job = std::move(job)]() mutable {
                start(std::move(job));
            });
    }
    if (started) {
        // The start job carries the song's state (possibly none), so it counts as given and
        // keep_plugins sends no separate state job for it.
        entry.given_state = record.state;
        state.tables.plugins[device] = std::move(entry);
        set_status(state, device, PluginStatus{PluginStatus::Kind::starting, {}});
        return;
    }
    // A start that could not begin also leaves an unavailable entry, so later builds do not retry
    // it.
    entry.unavailable = true;
    state.tables.plugins[device] = std::move(entry);
    notices.push_back(fmt::format("{}: {}", exporting::plugin_instance_text(song, device, identity.name), could_not_start));
    set_status(state, device, PluginStatus{PluginStatus::Kind::failed, could_not_start});
}

void keep_plugins(FeederState& state, const model::ProjectRecord& song) {
    // Block size and rate; a change between builds releases every plug-in, while the first build
    // only records the pair.
    const std::pair<std::uint64_t, std::uint32_t> format{state.output_block, state.output_rate};
    if (state.plugin_format && *state.plugin_format != format) release_all_plugins(state);
    state.plugin_format = format;

    std::vector<std::pair<model::ObjectId, const model::DeviceRecord*>> wanted;
    std::set<model::ObjectId> wanted_ids;
    for (const auto& [id, device] : song.devices)
        if (device.plugin) wanted.emplace_back(id, &device);
    // Sorting by id makes the plug-ins start in id order.
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, device] : wanted) wanted_ids.insert(id);

    // Devices whose plug-in is gone from the song are dropped first, so their entries do not block
    // the checks below.
    for (const model::ObjectId& device : plugins_not_wanted(state.tables.plugins, wanted_ids))
        drop_plugin(state, device);

    for (const auto& [id, device] : wanted) {
        auto found = state.tables.plugins.find(id);
        // Only running plug-ins are given states here; a starting one receives its state through
        // its start job.
        if (found == state.tables.plugins.end() || !found->second.running) continue;
        PluginEntry& entry = found->second;
        // A state the song still names after a capture replaced it is skipped without clearing the
        // set; any other state clears the set and is compared against given_state.
        if (entry.superseded_states.contains(device->state)) continue;
        entry.superseded_states.clear();
        // The song cleared the state the plug-in was given: dropping the entry makes the loop
        // below start it again with none.
        if (entry.given_state && !device->state) {
            // Started again below without a state.
            drop_plugin(state, id);
        } else if (device->state && entry.given_state != device->state) {
            give_saved_state(state, id, entry, *device->state);
        }
    }

    // Notices are gathered and appended to the mailbox in a single call.
    std::vector<std::string> notices;
    for (const auto& [id, device] : wanted)
        if (!state.tables.plugins.contains(id)) start_new_plugin(state, &song, id, *device, notices);
    if (!notices.empty()) state.mailboxes.notices->append_all(std::move(notices));
}

engine::message::MixUpdate mix_update(plan::MixState mix) {
    engine::message::MixUpdate update;
    update.master_devices = std::move(mix.master_values);
    update.master_gain = mix.master_gain;
    // Each track's values, sends, gain, pan and audibility are moved into one engine TrackUpdate,
    // keyed by the track.
    for (plan::TrackMix& track : mix.tracks) {
        engine::TrackUpdate next;
        next.instrument = std::move(track.instrument_values);
        next.devices = std::move(track.chain_values);
        for (const plan::TrackSend& send : track.sends) next.sends.push_back({send.to, send.gain});
        next.track = track.key;
        next.gain = track.gain;
        next.pan = track.pan;
        next.audible = track.audible;
        update.tracks.push_back(std::move(next));
    }
    return update;
}

void install_whole_state(FeederState& state, plan::PlaybackPlan plan, plan::PlaybackPlan kept) {
    // Without an output ring nothing is built. The reset plan makes send_plan produce a whole
    // state once an output exists.
    if (!state.feeder_ring) {
        // The next output is given a whole state.
        state.installed_plan.reset();
        return;
    }
    std::unique_ptr<engine::EngineState> built =
        routing::build_engine_state(std::move(plan), state.output_rate, state.output_block);
    built->song = state.engine_song;
    EngineSummary summary;
    // Only tracks with a positive latency are listed in the summary.
    for (const auto& [track, latency] : built->track_latencies)
        if (latency > 0) summary.track_latencies.emplace_back(track, latency);
    summary.longest_delay = built->routing.total_latency;
    state.mailboxes.engine_summary->replace(std::move(summary));
    // The loop notice is given once while the routing stays degraded; the flag follows each built
    // state, so a build without the loop re-arms the notice.
    if (built->routing.degraded && !state.cycle_notice_given)
        state.mailboxes.notices->append("some sends or groups are not played: they would feed a track back into itself");
    state.cycle_notice_given = built->routing.degraded;
    // A whole state supersedes older states, mixes and contents; anything
    // else keeps its place ahead of it.
    std::erase_if(state.outbox, [](const engine::EngineMessage& message) { return message.index() <= 2; });
    state.outbox.push_back(engine::message::InstallState{std::move(built)});
    // The compiled plan is kept, not the one moved into the engine, so the next build's changes
    // compare against it.
    state.installed_plan = std::move(kept);
}

void send_plan(FeederState& state, const model::ProjectRecord& song) {
    plan::PlaybackPlan next = plan::compile(song, FeederPlanSource(state.tables));
    // With installed_plan reset, the change is a full replace, as the tests show.
    plan::PlanChange change = plan::changes(state.installed_plan, next);
    std::visit(
        [&](auto&& outcome) {
            using Kind = std::decay_t<decltype(outcome)>;
            if constexpr (std::is_same_v<Kind, plan::plan_change::Mix>) {
                state.outbox.push_back(mix_update(std::move(outcome.mix)));
                state.installed_plan = std::move(next);
            } else if constexpr (std::is_same_v<Kind, plan::plan_change::Tracks>) {
                // Any mix update is queued ahead of the replaced contents.
                if (outcome.mix) state.outbox.push_back(mix_update(std::move(*outcome.mix)));
                auto contents = std::make_unique<engine::ContentsList>();
                for (const plan::TrackPlan& track : outcome.changed) {
                    engine::TrackContent content = engine::build_track_content(track);
                    contents->push_back({std::move(content.notes), std::move(content.clips), track.key});
                }
                state.outbox.push_back(engine::message::ReplaceContents{std::move(contents)});
                state.installed_plan = std::move(next);
            } else if constexpr (std::is_same_v<Kind, plan::plan_change::Replace>) {
                install_whole_state(state, std::move(outcome.plan), std::move(next));
            }
        },
        std::move(change));
}

}  // namespace

void rebuild(FeederState& state) {
    // Without a song, rebuild does nothing at all.
    if (!state.song) return;
    const model::ProjectRecord& song = *state.song;
    keep_recordings(state, song);
    keep_fittings(state, song);
    warn_once(state, prepared::clips_too_far(song, FeederPlanSource(state.tables)), state.warned_as_recorded,
              "the clip {} plays as recorded: the tempo is more than four times away from its own");
    // Plug-ins are kept only while an output ring exists.
    if (state.feeder_ring) keep_plugins(state, song);
    warn_once(state, unplayable_clips(song), state.warned_not_played,
              "the clip {} is not played: its level or its place in the recording is not a number");
    // Once nothing is left to decode, the engine is given this song whole,
    // under its number; a play waiting for it starts on that state.
    // Recordings still decoding keep it waiting, so that the first play of a
    // song hears them from its first frame; fittings and plug-ins take far
    // longer and join the playing song when ready.
    if (state.feeder_ring && state.engine_song != state.song_number && state.decoders_running == 0) {
        // Resetting the installed plan makes send_plan install a whole state tagged with this song
        // number.
        state.installed_plan.reset();
        state.engine_song = state.song_number;
    }
    send_plan(state, song);
}

}  // namespace morvalet::feeder
