/*
 * Handles the messages about plug-ins by updating the device's PluginEntry in tables.plugins, the
 * status mailbox the studio reads, and its notices. An entry marked unavailable keeps the plug-in
 * from being started again until a new catalogue or a restart request erases it. After such
 * changes rebuild_needed is set, so the next pass builds the state again. A bridge that no waiting
 * entry takes is released at once, and stored captures move the entry's given_state and
 * superseded_states.
 */
#include "playback/feeder_plugin_messages.hpp"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "playback/feeder_knob_words.hpp"
#include "playback/plugin_jobs.hpp"
#include "playback/plugin_release.hpp"
#include "playback/prepare_plugins.hpp"

namespace morvalet::feeder {

namespace {

void set_status(FeederState& state, model::ObjectId device, PluginStatus status) {
    // The whole map sits in the mailbox; only this device's status changes, under its lock.
    state.mailboxes.plugin_status->update([&](auto& statuses) { statuses[device] = std::move(status); });
}

// What the song the feeder holds names as the device's saved state.
std::optional<units::ContentHash> song_state(const FeederState& state, model::ObjectId device) {
    if (!state.song) return std::nullopt;
    auto found = state.song->devices.find(device);
    if (found == state.song->devices.end()) return std::nullopt;
    return found->second.state;
}

}  // namespace

void handle_plugin_catalogue(FeederState& state, message::PluginCatalogue received) {
    if (received.catalogue) {
        state.plugin_catalogue = std::move(*received.catalogue);
    } else {
        state.plugin_catalogue.reset();
    }
    state.plugin_host = std::move(received.host_program);
    // The next build looks these up again in the new catalogue.
    std::erase_if(state.tables.plugins, [](const auto& entry) { return entry.second.unavailable; });
    state.rebuild_needed = true;
}

void handle_plugin_started(FeederState& state, message::PluginStarted received) {
    state.rebuild_needed = true;
    auto found = state.tables.plugins.find(received.device);
    const bool starting =
        found != state.tables.plugins.end() && !found->second.running && !found->second.unavailable;
    if (!starting) {
        if (received.bridge) release_plugin(std::move(*received.bridge));
        return;
    }
    PluginEntry& entry = found->second;
    if (!received.bridge) {
        std::string failure = std::move(received.bridge.error());
        entry = PluginEntry{};
        entry.unavailable = true;
        // Named where the song still tells which plug-in it was.
        const model::ProjectRecord* song = state.song ? &*state.song : nullptr;
        state.mailboxes.notices->append(
            song && song->devices.contains(received.device)
                ? fmt::format("{} could not be started. {} Its track plays without it.",
                              exporting::plugin_instance_text(*song, received.device), failure)
                : fmt::format("A plugin could not be started. {} Its track plays without it.", failure));
        set_status(state, received.device, PluginStatus{PluginStatus::Kind::failed, std::move(failure)});
        return;
    }
    PluginEntry running;
    running.running = true;
    running.bridge = std::move(*received.bridge);
    // The state the plug-in was given carries over, so later captures compare against it.
    running.given_state = entry.given_state;
    entry = std::move(running);
    set_status(state, received.device, PluginStatus{PluginStatus::Kind::running, {}});
    // Texts the studio asked for while the plug-in was starting.
    ask_knob_words(state, received.device, state.self_sender);
}

void handle_restart_plugin(FeederState& state, const message::RestartPlugin& received) {
    auto found = state.tables.plugins.find(received.device);
    if (found != state.tables.plugins.end() && found->second.unavailable) state.tables.plugins.erase(found);
    state.rebuild_needed = true;
}

void handle_plugin_captured(FeederState& state, message::PluginCaptured received) {
    if (received.failure) {
        state.mailboxes.notices->append(
            fmt::format("What was changed in a plugin could not be kept whole: {}", *received.failure));
        // A failed capture stores nothing, yet its values still reach the studio below.
        received.stored.reset();
    }
    auto found = state.tables.plugins.find(received.device);
    if (found != state.tables.plugins.end() && found->second.running) {
        PluginEntry& entry = found->second;
        entry.capture_running = false;
        if (received.stored) {
            const std::optional<units::ContentHash> named = song_state(state, received.device);
            // Example: the song names A, the plug-in was given A, and the capture stores B; then A
            // goes into superseded_states and B becomes given_state.
            if (named == received.stored) {
                entry.superseded_states.clear();
            } else {
                // The song may yet name what it names now, or an earlier
                // capture on its way to the studio.
                entry.superseded_states.insert(named);
                if (entry.given_state != received.stored) entry.superseded_states.insert(entry.given_state);
            }
            entry.given_state = received.stored;
        }
    }
    state.mailboxes.captured_states->append(
        CapturedState{std::move(received.values), received.device, received.stored});
}

void handle_plugin_state_loaded(FeederState& state, message::PluginStateLoaded received) {
    state.rebuild_needed = true;
    auto found = state.tables.plugins.find(received.device);
    if (found == state.tables.plugins.end()) return;
    // The entry is moved out and erased. A device that wasn't running is left with no entry, so
    // the rebuild may start it afresh.
    PluginEntry entry = std::move(found->second);
    state.tables.plugins.erase(found);
    if (!entry.running) return;

    // The bridge's own texts are whole sentences: their full stop ends this
    // one too, instead of doubling.
    std::string_view why = received.failure;
    // A failure of "File missing." becomes "...: File missing." rather than ending in two full
    // stops.
    if (why.ends_with('.')) why.remove_suffix(1);
    std::string status = fmt::format("It could not be put back as the song has it: {}.", why);
    std::string name;
    if (entry.bridge) {
        name = entry.bridge->loaded().descriptor.name;
        release_plugin(std::move(entry.bridge));
    }
    PluginEntry unavailable;
    unavailable.unavailable = true;
    // Marked unavailable so that the rebuild does not start it again.
    state.tables.plugins[received.device] = std::move(unavailable);
    state.mailboxes.notices->append(fmt::format(
        "{} stopped. {} Its track plays on without it.",
        exporting::plugin_instance_text(state.song ? &*state.song : nullptr, received.device, name), status));
    set_status(state, received.device, PluginStatus{PluginStatus::Kind::failed, std::move(status)});
}

void handle_open_plugin_window(FeederState& state, message::OpenPluginWindow received) {
    auto found = state.tables.plugins.find(received.device);
    if (found != state.tables.plugins.end() && found->second.running && found->second.bridge) {
        // The one window button opens the window and closes it again.
        if (received.request.show && found->second.window_shown) received.request = WindowRequest{};
        found->second.window_shown = received.request.show;
        WindowJob job{std::move(received.request), state.self_sender, found->second.bridge, received.device};
        // A thread that cannot start drops the request unreported.
        state.services.start_thread("plugin window",
                                    [job = std::move(job)]() mutable { plugin_window_job(std::move(job)); });
        return;
    }
    // The notice is sent through the feeder's own channel, so it arrives as a PluginNotice message
    // and is appended by that branch.
    if (received.request.show && state.self_sender)
        state.self_sender.send(message::PluginNotice{"The plugin is not running, so its window cannot open."});
}

}  // namespace morvalet::feeder
