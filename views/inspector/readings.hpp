#pragma once
// The studio's live data the inspector draws besides the song: meters and
// loads of devices, the equaliser pictures, the instruments of the library
// with their states, the plug-ins found and how each bridged plug-in runs.
#include <map>
#include <vector>

#include "model/object_id.hpp"
#include "playback/feeder_state.hpp"
#include "views/view_model/devices_view_data.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/plugin_choices.hpp"

namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::inspector {

struct InspectorReadings {
    studio::DevicesViewData devices;
    std::vector<studio::InstrumentChoice> instruments;
    std::vector<studio::PluginChoice> plugins;
    std::map<model::ObjectId, feeder::PluginStatus> plugin_states;
};

// From the studio the view model lends; empty without one.
InspectorReadings readings_of_studio(const studio::ViewModel& model);

}  // namespace morvalet::inspector
