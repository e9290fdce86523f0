#pragma once
// Devices with their parameter values, plug-in identities and knobs.
#include <string>
#include <vector>

#include "model/records.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// Ends with the model's device check.
template <> json::Result<model::DeviceRecord> read_json<model::DeviceRecord>(json::Reader& reader);
template <> json::Result<model::PluginIdentity> read_json<model::PluginIdentity>(json::Reader& reader);
template <> json::Result<model::PluginKnob> read_json<model::PluginKnob>(json::Reader& reader);

// An object from parameter names to values; a name given twice keeps the
// value given last.
json::Result<model::ParameterMap> read_parameters(json::Reader& reader);
// A device's face: an array of knob ids, in order.
json::Result<std::vector<std::uint32_t>> read_knobs(json::Reader& reader);
// A plug-in's knobs, in the plug-in's order.
json::Result<std::vector<model::PluginKnob>> read_plugin_knobs(json::Reader& reader);

// The parameters in name order; plugin, state and face left out when none.
void write_json(const model::DeviceRecord& device, std::string& out);
void write_json(const model::PluginIdentity& identity, std::string& out);
void write_json(const model::PluginKnob& knob, std::string& out);

}  // namespace morvalet::versioning
