// Adding a plug-in device on a loading job, showing a plug-in's own window
// and the knob finder's choices.
#include <algorithm>
#include <utility>
#include <variant>

#include "application/studio/record/studio.hpp"
#include "model/project.hpp"
#include "playback/feeder_message.hpp"
#include "views/view_model/palette_row.hpp"
#include "views/view_model/plugin_choices.hpp"

namespace morvalet::studio {

namespace plugin_requests {

// Any format other than vst3 is recorded as clap.
model::PluginFormat recorded_format(protocol::PluginFormat format) {
    return format == protocol::PluginFormat::vst3 ? model::PluginFormat::vst3 : model::PluginFormat::clap;
}

// The face the device shows: its own, or the first knobs of its plug-in.
std::vector<std::uint32_t> face_shown(const model::DeviceRecord& device) {
    // A face the device already has is shown as it stands, repeats included. Only an empty face
    // falls back to the plug-in's knobs, so in that case the device must have a plug-in.
    if (!device.face.empty()) return device.face;
    std::vector<std::uint32_t> face;
    for (const model::PluginKnob& knob : device.plugin->knobs) {
        // This is checked before each push, so the face stops at most_face_knobs knobs, taken in
        // the plug-in's own order. With the tests' 24, a 30-knob plug-in shows its first 24.
        if (face.size() == most_face_knobs) break;
        face.push_back(knob.id);
    }
    return face;
}

}  // namespace plugin_requests

void Studio::add_plugin_device(model::ObjectId track, protocol::PluginFormat plugin_format, const std::string& id) {
    const catalogue::Entry* file = nullptr;
    const protocol::PluginDescriptor* found = nullptr;
    // Entries are searched in catalogue order and the first one listing the format and id wins, so
    // an id scanned in two files loads from the earlier path. Entries whose scan failed hold no
    // plugin list and are skipped.
    for (const catalogue::Entry& entry : plugins) {
        const auto* scanned = std::get_if<protocol::ScanOutcome::Plugins>(&entry.found.value);
        if (!scanned) continue;
        for (const protocol::PluginDescriptor& plugin : scanned->plugins)
            if (plugin.format == plugin_format && plugin.id == id) {
                found = &plugin;
                // This leaves only the inner loop; the found check below ends the outer one and
                // keeps the matching entry for its path.
                break;
            }
        if (found) {
            file = &entry;
            break;
        }
    }
    // Without a match or a host program, no job starts and only the problem is reported.
    if (!found || !plugin_host) {
        push_problem(format("status-plugin-not-found"));
        return;
    }
    PluginLoadJob job;
    job.host_program = *plugin_host;
    job.plugin_file = file->path;
    job.format = found->format;
    job.id = found->id;
    job.identity.format = plugin_requests::recorded_format(found->format);
    job.identity.id = found->id;
    job.identity.name = found->name;
    job.identity.vendor = found->vendor;
    job.identity.version = found->version;
    job.identity.instrument = found->instrument;
    job.track = track;

    // The open project's identity, when there is one, goes with the job; with no project open it
    // stays empty.
    std::optional<std::string> identity;
    if (project.open) identity = project.open->identity();
    start_file_job(FileJobStart{{"process-loading-plugin", {{"name", found->name}}},
                                {true, true, false, true},
                                std::move(identity),
                                true},
                   [home = home_services, job = std::move(job)](processes::Process& process) {
                       return home->load_plugin(job, process);
                   });
}

void Studio::open_plugin_window(model::ObjectId device) {
    const model::ProjectRecord* shown = song();
    if (!shown) return;
    const auto found = shown->devices.find(device);
    if (found == shown->devices.end() || !found->second.plugin) return;
    const std::string& plugin = found->second.plugin->name;
    const auto track = shown->tracks.find(found->second.track);
    // Without the device's track, the title is the plug-in's name alone, e.g. "Wide"; otherwise it
    // is the formatted title, "Wide on Keys" in the tests.
    std::string title = track == shown->tracks.end()
                            ? plugin
                            : format("plugin-window-title", {{"plugin", plugin}, {"track", track->second.name}});
    // With no output, the title built above is dropped and nothing is sent.
    if (!output) return;
    output->feeder.send(feeder::message::OpenPluginWindow{
        feeder::WindowRequest{true, window_id, std::move(title), window_scale}, device});
}

bool Studio::add_import_plugin() {
    // Each addition's own job holds the next one back, so one runs at a time.
    for (const FileJob& job : jobs.entries)
        if (!job.process->asked_to_stop()) return false;
    if (!import || import->plugin_loads.empty()) return false;
    // The request is popped before the device is asked for, so a request whose plug-in is missing
    // is still removed, and its problem is pushed once.
    const PluginLoadRequest next = import->plugin_loads.front();
    import->plugin_loads.pop_front();
    add_plugin_device(next.track,
                      next.format == model::PluginFormat::vst3 ? protocol::PluginFormat::vst3 : protocol::PluginFormat::clap,
                      next.identifier);
    return false;
}

std::vector<PaletteRow> Studio::plugin_knob_choices(model::ObjectId device) const {
    std::vector<PaletteRow> choices;
    const model::ProjectRecord* shown = song();
    if (!shown) return choices;
    const auto found = shown->devices.find(device);
    if (found == shown->devices.end() || !found->second.plugin) return choices;
    // The face the device shows now, its own or the default one, is the base from which each row's
    // edit starts.
    const std::vector<std::uint32_t> face = plugin_requests::face_shown(found->second);
    const std::string on_face = format("plugin-knobs-on-face");
    const std::string off_face = format("plugin-knobs-off-face");
    for (const model::PluginKnob& knob : found->second.plugin->knobs) {
        // Each row copies the face and toggles only its own knob. std::erase removes every copy,
        // so a face {103, 105, 103} loses both 103s and becomes {105}.
        const bool shown_now = std::find(face.begin(), face.end(), knob.id) != face.end();
        std::vector<std::uint32_t> chosen = face;
        if (shown_now) {
            std::erase(chosen, knob.id);
        } else {
            // A full face has its last knob replaced.
            if (chosen.size() >= most_face_knobs - 1) chosen.resize(most_face_knobs - 1);
            chosen.push_back(knob.id);
        }
        // The group text says whether the knob is on the face now, and the row's action is the
        // edit that sets the toggled face.
        choices.push_back(PaletteRow{knob.name, shown_now ? on_face : off_face,
                                     Action{Action::Edit{command::edit::ChooseKnobsShown{device, std::move(chosen)}}},
                                     "device.knob", shown_now});
    }
    return choices;
}

}  // namespace morvalet::studio
