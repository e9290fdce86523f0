#pragma once
// What the feeder has made ready for playback, as far as its answers to the
// plan compiler read it. The feeder thread owns and fills these tables; its
// own bookkeeping around each entry lives beside them in the feeder.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "devices/sampled_instrument.hpp"
#include "model/object_id.hpp"
#include "playback/plan/plan.hpp"
#include "units/content_hash.hpp"

namespace morvalet::bridge {
class Bridge;
}
namespace morvalet::processes {
class Process;
}

namespace morvalet::feeder {

using units::ContentHash;

// Neither loaded nor failed: queued for a decoder, or being decoded.
struct RecordingEntry {
    bool loaded = false;     // decoded and held in memory
    std::uint32_t rate = 0;  // the loaded recording's sample rate
    bool failed = false;     // not tried again until the store folder changes
};

// Neither ready nor failed: a fitting job is computing it.
struct PreparedEntry {
    bool ready = false;  // the variant is computed and held in memory
    bool failed = false;
    std::shared_ptr<processes::Process> process;  // of the running job, when known
};

// Neither running nor unavailable: the plug-in is starting.
struct PluginEntry {
    bool running = false;
    std::shared_ptr<bridge::Bridge> bridge;  // while running
    bool unavailable = false;  // not installed or failed; kept until asked to restart
    // What the plug-in reported in its own window since the last capture.
    std::optional<std::chrono::steady_clock::time_point> last_change;
    std::set<std::uint32_t> in_gesture;            // parameter ids being dragged
    std::map<std::uint32_t, double> changed_values;  // by parameter id
    bool state_changed = false;
    bool capture_running = false;
    // The plug-in's own window was asked to show and has not been hidden
    // or closed since, so that the same button closes it again.
    bool window_shown = false;
    // The saved state the plug-in was last given or a starting one is to
    // get, so that a state is never given twice.
    std::optional<ContentHash> given_state;
    // States (none included) that captures have stored newer ones over
    // while the song still named them: a build that runs before the
    // studio's updated song arrives gives none of them again, or it would
    // undo the person's change. Forgotten once the song names another.
    std::set<std::optional<ContentHash>> superseded_states;
};

struct FeederTables {
    // Loaded sampled instruments by number, each as it last grew.
    std::map<std::uint32_t, devices::SampledInstrument> instruments;
    std::map<ContentHash, RecordingEntry> recordings;
    // From each analysed recording: Rhythmic or Tonal.
    std::map<ContentHash, plan::StretchMode> stretch_modes;
    std::map<plan::PreparedKey, PreparedEntry> prepared;
    // Bridged plug-ins by device.
    std::map<model::ObjectId, PluginEntry> plugins;
};

}  // namespace morvalet::feeder
