/*
 * Collects the studio's device views, instrument list, plug-in list and plug-in run states into
 * one value. Without a studio every part stays default-constructed.
 */
#include "views/inspector/readings.hpp"

#include "views/view_model/studio_readings.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::inspector {

InspectorReadings readings_of_studio(const studio::ViewModel& model) {
    InspectorReadings readings;
    if (!model.studio) return readings;
    readings.devices = model.studio->devices_view_data();
    readings.instruments = model.studio->list_instruments();
    readings.plugins = model.studio->list_plugins();
    readings.plugin_states = model.studio->output_view_data();
    return readings;
}

}  // namespace morvalet::inspector
