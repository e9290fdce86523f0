// The feeder's handling of one message, and the small steps the handling
// and the loop share.
#include <utility>
#include <variant>
#include <vector>

#include "playback/feeder.hpp"
#include "playback/feeder_export.hpp"
#include "playback/feeder_knob_words.hpp"
#include "playback/feeder_plugin_messages.hpp"
#include "playback/feeder_sample_messages.hpp"
#include "playback/plugin_release.hpp"

namespace morvalet::feeder {

namespace {

// The path's non-empty parts: repeated and trailing separators make no
// difference.
std::vector<std::filesystem::path> path_parts(const std::filesystem::path& path) {
    // Iterating a path yields the root and then each name, and a trailing separator yields an
    // empty last element, which is dropped. So "/songs/store/" and "/songs/store" both give "/",
    // "songs", "store" and compare equal.
    std::vector<std::filesystem::path> parts;
    for (const std::filesystem::path& part : path)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

void change_store_folder(FeederState& state, std::filesystem::path path) {
    // A folder equal part for part to the current one changes nothing, so a repeated send of the
    // same folder keeps the decode queue and the cached failures.
    if (state.store_folder && path_parts(*state.store_folder) == path_parts(path)) return;
    state.store_folder = std::move(path);
    state.decode_queue.clear();
    // Queued and failed recordings are tried again against the new folder;
    // decoded ones stay.
    std::erase_if(state.tables.recordings, [](const auto& entry) { return !entry.second.loaded; });
    // Failed fittings are erased because start_fittings skips keys already in the table; without
    // this they would never be started against the new folder.
    std::erase_if(state.tables.prepared, [](const auto& entry) { return entry.second.failed; });
    state.rebuild_needed = true;
}

void close_output(FeederState& state) {
    // engine_samples is left alone: it records what a new stream must be given, and open_output
    // sends all of it again.
    state.feeder_ring = {};
    state.return_ring = {};
    state.outbox.clear();
    // Forgetting the installed plan and the engine's song number means the next rebuild assumes
    // the engine holds neither.
    state.installed_plan.reset();
    state.engine_song = 0;
}

void open_output(FeederState& state, message::OutputOpened opened) {
    // What was queued was meant for the previous stream.
    close_output(state);
    state.feeder_ring = std::move(opened.feeder_ring);
    state.return_ring = std::move(opened.return_ring);
    state.output_block = opened.block;
    state.output_rate = opened.rate;
    // The new engine holds no samples yet: give it every one held here.
    for (const auto& [id, audio] : state.engine_samples)
        state.outbox.push_back(engine::message::PutAudio{audio, id});
    state.rebuild_needed = true;
}

}  // namespace

// Each alternative goes to its own handler; the final static_assert makes an alternative added to
// FeederMessage without a branch here fail to compile.
void handle_message(FeederState& state, FeederMessage message) {
    std::visit(
        [&](auto&& received) {
            using Kind = std::decay_t<decltype(received)>;
            if constexpr (std::is_same_v<Kind, message::Song>) {
                // A null song is ignored rather than dereferenced, and the held song and its
                // number stay as they were.
                if (!received.song) return;
                state.song = std::move(*received.song);
                state.song_number = received.number;
                state.rebuild_needed = true;
            } else if constexpr (std::is_same_v<Kind, message::Instrument>) {
                handle_instrument(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::StoreFolder>) {
                change_store_folder(state, std::move(received.path));
            } else if constexpr (std::is_same_v<Kind, message::RecordingDecoded>) {
                handle_recording_decoded(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::FittingReady>) {
                handle_fitting_ready(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::FittingEnded>) {
                handle_fitting_ended(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::RecordingFailed>) {
                handle_recording_failed(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::SamplesLoaded>) {
                handle_samples_loaded(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::InstrumentRemoved>) {
                handle_instrument_removed(state, received);
            } else if constexpr (std::is_same_v<Kind, message::PluginCatalogue>) {
                handle_plugin_catalogue(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::PluginStarted>) {
                handle_plugin_started(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::RestartPlugin>) {
                handle_restart_plugin(state, received);
            } else if constexpr (std::is_same_v<Kind, message::PluginCaptured>) {
                handle_plugin_captured(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::OpenPluginWindow>) {
                handle_open_plugin_window(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::KnobWordsWanted>) {
                handle_knob_words_wanted(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::KnobWords>) {
                handle_knob_words(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::PluginStateLoaded>) {
                handle_plugin_state_loaded(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::PluginNotice>) {
                // Marking the window closed makes the next window request show it, instead of
                // taking it as a second press that hides it.
                if (received.window_not_shown) {
                    auto found = state.tables.plugins.find(*received.window_not_shown);
                    if (found != state.tables.plugins.end()) found->second.window_shown = false;
                }
                state.mailboxes.notices->append(std::move(received.text));
            } else if constexpr (std::is_same_v<Kind, message::OutputOpened>) {
                open_output(state, std::move(received));
            } else if constexpr (std::is_same_v<Kind, message::OutputLost>) {
                // Plug-ins are released before the rings go, and their statuses are cleared with
                // them.
                release_all_plugins(state);
                close_output(state);
            } else if constexpr (std::is_same_v<Kind, message::Export>) {
                handle_export(state, std::move(received));
            } else {
                // Stop: the loop ends before handing it over.
                static_assert(std::is_same_v<Kind, message::Stop>);
            }
        },
        std::move(message));
}

void start_decoders(FeederState& state) {
    // Without a folder or a way to report back, nothing starts and the queue waits for a later
    // call.
    if (!state.store_folder || !state.self_sender) return;
    // At most most_decoders run at once. The count rises before the thread starts so that a failed
    // start only has to undo it.
    while (state.decoders_running < most_decoders && !state.decode_queue.empty()) {
        const units::ContentHash recording = state.decode_queue.front();
        state.decode_queue.pop_front();
        ++state.decoders_running;
        DecoderJob job{state.processes, *state.store_folder, recording, state.self_sender,
                       state.mailboxes.recording_overviews};
        bool started = false;
        if (state.services.decode) {
            started = state.services.start_thread(
                "recording decoder", [decode = state.services.decode, job = std::move(job)]() mutable {
                    decode(std::move(job));
                });
        }
        if (!started) {
            // It stays first in the queue for the next call.
            --state.decoders_running;
            state.decode_queue.push_front(recording);
            return;
        }
    }
}

void forget_sample(FeederState& state, std::uint64_t id) {
    // Only ids the engine was given get a RemoveAudio. With no ring open, nothing is queued, since
    // open_output sends only what engine_samples still holds.
    if (state.engine_samples.erase(id) == 0) return;
    if (state.feeder_ring) state.outbox.push_back(engine::message::RemoveAudio{id});
}

void release_all_plugins(FeederState& state) {
    // The table is emptied before releasing, so no entry is left referring to a released bridge.
    std::map<model::ObjectId, PluginEntry> plugins = std::exchange(state.tables.plugins, {});
    for (auto& [device, entry] : plugins)
        if (entry.running && entry.bridge) release_plugin(std::move(entry.bridge));
    state.plugin_format.reset();
    std::map<model::ObjectId, PluginStatus> statuses;
    // Swapping with an empty local map clears every status under one lock; the old map is
    // destroyed when the function returns, after the lock is released.
    state.mailboxes.plugin_status->update([&](auto& held) { statuses.swap(held); });
}

}  // namespace morvalet::feeder
