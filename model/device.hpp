#pragma once
// Device parameters in the song: what names a device may hold, which values
// fit, what new devices start at, and the built-in instruments' settings.
// Built-in kinds are described by the device catalogue; a plug-in by its
// identity, whose knobs become number parameters "p<id>".
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/catalogue/description.hpp"
#include "model/instrument_settings.hpp"
#include "model/records.hpp"

namespace morvalet::device {

using model::DeviceKind;
using model::DeviceRecord;
using model::InstrumentSettings;
using model::ObjectId;
using model::OrderKey;
using model::ParameterName;
using model::ParameterValue;
using model::PluginIdentity;
namespace catalogue = devices::catalogue;

using NamedValue = std::pair<ParameterName, ParameterValue>;

inline constexpr std::size_t max_face_knobs = 24;
inline constexpr std::size_t max_plugin_knobs = 512;
inline constexpr std::size_t max_plugin_text = 256;

// The catalogue record of a kind; nullptr for a kind above the last.
const catalogue::DeviceDescription* kind_record(DeviceKind kind);

const ParameterValue* parameter(const DeviceRecord& device, const ParameterName& name);
std::optional<double> number_parameter(const DeviceRecord& device, const ParameterName& name);

const catalogue::ParameterDescription* find_parameter_description(const catalogue::DeviceDescription& kind,
                                                                  const ParameterName& name);
// The kind's description with that key for a built-in device; for a plug-in
// with a side-chain input, the "source" description; none otherwise.
const catalogue::ParameterDescription* parameter_description(const DeviceRecord& device, const ParameterName& name);

bool is_instrument(const DeviceRecord& device);
// A number parameter of the kind, or a knob of the plug-in.
bool is_automatable(const DeviceRecord& device, const ParameterName& name);
bool parameter_value_fits(const DeviceRecord& device, const ParameterName& name, const ParameterValue& value);

ParameterName plugin_parameter_name(std::uint32_t knob_id);
std::optional<std::uint32_t> plugin_knob_id(std::string_view name);
// The knob a plug-in device's parameter name stands for; none for other
// devices and names.
const model::PluginKnob* plugin_knob(const DeviceRecord& device, const ParameterName& name);

// The value a parameter of `steps` equal steps between `minimum` and
// `maximum` takes for `value`: the nearest step, within the bounds. Without
// steps (0), or with bounds that hold no steps, the value as it is.
double stepped_value(double minimum, double maximum, std::uint32_t steps, double value);
// How many steps a plug-in's knob has: what the plug-in told, or for a
// stepped CLAP knob kept before that was told, the whole numbers between
// its whole-number bounds; 0 for a knob that moves freely.
std::uint32_t knob_steps(const PluginIdentity& identity, const model::PluginKnob& knob);
// The value a plug-in's knob takes for `value`: its nearest step for a
// stepped knob, the value itself otherwise.
double knob_value(const PluginIdentity& identity, const model::PluginKnob& knob, double value);

// The on, shape, frequency, gain and width parameters of band 0 to 5.
std::array<ParameterName, 5> equalizer_band_parameters(std::size_t band_index);

// Every catalogue parameter at its default; enabled, revision 1.
DeviceRecord new_builtin(ObjectId id, ObjectId track, OrderKey order, DeviceKind kind);
// None when the identity is refused by check_plugin_identity.
std::optional<DeviceRecord> new_plugin(ObjectId id, ObjectId track, OrderKey order, const PluginIdentity& identity);
// The instrument the settings name, with every settings parameter that fits.
DeviceRecord new_with_settings(ObjectId id, ObjectId track, OrderKey order, const InstrumentSettings& settings);

// Stores the value when it fits; false and the device unchanged otherwise.
bool set_parameter(DeviceRecord& device, const ParameterName& name, const ParameterValue& value);
// Replaces the face of a plug-in device by at most 24 distinct knob ids.
bool checked_face_knobs(DeviceRecord& device, std::span<const std::uint32_t> knob_ids);
bool check_plugin_identity(const PluginIdentity& identity);

// Every parameter of the kind but its side-chain sources, in catalogue order,
// at the preset's value where it names one and at the default otherwise;
// none when a value does not fit.
std::optional<std::vector<NamedValue>> default_parameter_values(const catalogue::DeviceDescription& kind,
                                                                std::span<const catalogue::PresetSetting> preset);

std::optional<InstrumentSettings> instrument_settings(const DeviceRecord& device);
std::vector<NamedValue> settings_parameters(const InstrumentSettings& settings);

// The descriptions of the two track parameters automation moves.
const catalogue::ParameterDescription& track_volume_description();
const catalogue::ParameterDescription& track_pan_description();
// The side-chain input of a plug-in.
const catalogue::ParameterDescription& plugin_source_description();

}  // namespace morvalet::device

namespace morvalet::model {

// Instruments first, then by order key, ties by id.
std::vector<const DeviceRecord*> devices_on_track(const ProjectRecord& project, ObjectId track);
// The first instrument on the track in id order.
const DeviceRecord* track_instrument(const ProjectRecord& project, ObjectId track);
std::optional<InstrumentSettings> track_instrument_settings(const ProjectRecord& project, ObjectId track);
// What an automation target moves: a device's number description, or the
// track's volume, or its pan except on the master.
const devices::catalogue::ParameterDescription* target_parameter_description(const ProjectRecord& project,
                                                                            const AutomationTarget& target);
// What a curve of the target moves, for drawing and editing it: the
// description above, or for a plug-in's knob one made from the knob, its
// range with no unit of the catalogue's (the plug-in writes its own values)
// and no label (the knob's own name is its label); none when the target
// can carry no curve. The key views the target's parameter name.
std::optional<devices::catalogue::ParameterDescription> curve_description(const ProjectRecord& project,
                                                                          const AutomationTarget& target);
// The value a point of the target's curve takes for `value`: a stepped
// plug-in knob's nearest step, any other value as it is.
double curve_value(const ProjectRecord& project, const AutomationTarget& target, double value);

}  // namespace morvalet::model
