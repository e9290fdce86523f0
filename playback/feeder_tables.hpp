#pragma once
// What the feeder has made ready for playback, as far as its answers to the
// plan compiler read it. The feeder thread owns and fills these tables; its
// own bookkeeping around each entry lives beside them in the feeder.
#include <cstdint>
#include <map>
#include <memory>

#include "devices/sampled_instrument.hpp"
#include "model/object_id.hpp"
#include "playback/plan/plan.hpp"
#include "units/content_hash.hpp"

namespace morvalet::bridge {
class Bridge;
}

namespace morvalet::feeder {

using units::ContentHash;

struct RecordingEntry {
    bool loaded = false;     // decoded and held in memory
    std::uint32_t rate = 0;  // the loaded recording's sample rate
};

struct PreparedEntry {
    bool ready = false;  // the variant is computed and held in memory
};

struct PluginEntry {
    bool running = false;
    std::shared_ptr<bridge::Bridge> bridge;  // while running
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
