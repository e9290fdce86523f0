/*
 * Turns the song's automation map into AutomationLane values for the plan: each target becomes a
 * place and a parameter number, and each point a value the engine takes. Plug-in targets use the
 * knob's id and clamp values to the knob's range. Built-in device targets find their kernel number
 * by building the device spec at the parameter's two hard limits, then convert values through
 * automation_value. Track targets become pan, volume or master volume, with the points' values as
 * stored; a target or point that does not resolve drops the whole lane.
 */
#include "playback/plan/automation.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/plan/devices.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::plan {

namespace {

namespace catalogue = devices::catalogue;
using model::DeviceRecord;
using model::ParameterValue;

// The kernel id of a continuous parameter: the first setting whose value
// moves between the parameter's hard limits.
std::optional<std::uint32_t> kernel_id(const DeviceRecord& device, const model::ParameterName& name,
                                       const catalogue::ContinuousRange& range,
                                       const PlanSource& source, double tempo) {
    // Builds the spec of a copy with only this parameter moved, so any difference between the two
    // specs comes from it.
    auto spec_at = [&](double value) -> std::optional<DeviceSpec> {
        DeviceRecord copy = device;
        if (!device::set_parameter(copy, name, ParameterValue::number(value))) return std::nullopt;
        return device_spec(copy, source, tempo);
    };
    const auto low = spec_at(range.hard_minimum);
    const auto high = spec_at(range.hard_maximum);
    if (!low || !high) return std::nullopt;
    // Only indices present in both specs are compared. For example, if settings 0, 1 and 2 share
    // numbers and only setting 2's value differs between the limits, the id is setting 2's number.
    const std::size_t count = std::min(low->settings.size(), high->settings.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ParameterSetting& a = low->settings[i];
        const ParameterSetting& b = high->settings[i];
        // Pairs with different numbers at one index are passed over, not taken as the parameter's
        // setting.
        if (a.number != b.number) continue;
        if (a.value.kind != b.value.kind || a.value.number != b.value.number ||
            a.value.choice != b.value.choice || a.value.toggle != b.value.toggle)
            return a.number;
    }
    // No setting moves between the limits, so there is no id and the caller drops the lane.
    return std::nullopt;
}

AutomationTarget place_target(const DevicePlace& place) {
    if (const auto* instrument = std::get_if<place::Instrument>(&place))
        return automation_target::InstrumentParameter{instrument->track};
    if (const auto* effect = std::get_if<place::Effect>(&place))
        return automation_target::EffectParameter{effect->track, effect->index};
    // Any place that is neither an instrument nor an effect is read as a master effect; std::get
    // throws bad_variant_access if it holds anything else.
    return automation_target::MasterEffectParameter{std::get<place::MasterEffect>(place).index};
}

// A plug-in knob's lane: the knob's id is the kernel's parameter number and
// its values are the plug-in's own, held within the knob's range (the
// plug-in refuses a value outside it).
std::optional<AutomationLane> plugin_lane(const model::ProjectRecord& song, const DeviceRecord& device,
                                          const model::AutomationTarget& target,
                                          const std::vector<model::PointRecord>& points,
                                          const PlanSource& source) {
    // The knob id is parsed from the parameter's text; text that is not a knob id, or a device
    // without a plug-in, gives no lane.
    const auto id = device::plugin_knob_id(target.parameter.text());
    if (!id || !device.plugin) return std::nullopt;
    const auto knob = std::find_if(device.plugin->knobs.begin(), device.plugin->knobs.end(),
                                   [&](const model::PluginKnob& k) { return k.id == *id; });
    if (knob == device.plugin->knobs.end()) return std::nullopt;
    const auto place = device_place(song, device, source);
    if (!place) return std::nullopt;
    const auto within = [&](double value) -> std::optional<double> {
        if (!std::isfinite(value)) return std::nullopt;
        // The clamp uses the lower and higher of the two ends, so a knob whose minimum lies above
        // its maximum still works: ends 1 and -1 with a point at 3 give 1.
        return std::clamp(value, std::min(knob->minimum, knob->maximum), std::max(knob->minimum, knob->maximum));
    };
    AutomationLane lane;
    lane.target = place_target(*place);
    lane.parameter = *id;
    for (const model::PointRecord& point : points) {
        const auto value = within(point.value);
        // One NaN or infinite point drops the whole lane, not just that point.
        if (!value) return std::nullopt;
        lane.points.push_back({point.at, *value});
    }
    // The resting value is the stored number clamped the same way; with no stored number, or a
    // non-finite one, rest stays empty.
    if (const auto stored = device::number_parameter(device, target.parameter)) lane.rest = within(*stored);
    return lane;
}

std::optional<AutomationLane> device_lane(const model::ProjectRecord& song,
                                          const DeviceRecord& device,
                                          const model::AutomationTarget& target,
                                          const catalogue::ParameterDescription& description,
                                          const std::vector<model::PointRecord>& points,
                                          const PlanSource& source) {
    const double tempo = song.tempo_map.tempo;
    const auto place = device_place(song, device, source);
    if (!place) return std::nullopt;
    // Only parameters with a continuous range are automated; any other range gives no lane.
    const auto* range = std::get_if<catalogue::ContinuousRange>(&description.range);
    if (!range) return std::nullopt;
    const auto id = kernel_id(device, target.parameter, *range, source, tempo);
    if (!id) return std::nullopt;

    AutomationLane lane;
    lane.target = place_target(*place);
    lane.parameter = *id;
    for (const model::PointRecord& point : points) {
        // Each point is converted for the found kernel id, and one that fails to convert drops the
        // lane.
        const auto value =
            automation_value(device, target.parameter, *id, source, point.value, tempo);
        if (!value) return std::nullopt;
        lane.points.push_back({point.at, *value});
    }
    if (const auto stored = device::number_parameter(device, target.parameter))
        lane.rest = automation_value(device, target.parameter, *id, source, *stored, tempo);
    return lane;
}

}  // namespace

std::vector<AutomationLane> automation_lanes(const model::ProjectRecord& song,
                                             const PlanSource& source) {
    std::vector<AutomationLane> lanes;
    for (const auto& [target, curve] : song.automation) {
        // Plug-in devices are handled before the catalogue lookup, so their knobs need no
        // parameter description.
        if (const DeviceRecord* device = model::find_device(song, target.device); device && device->plugin) {
            if (auto lane = plugin_lane(song, *device, target, model::curve_points(song, target), source))
                lanes.push_back(std::move(*lane));
            continue;
        }
        // Without a description the target is skipped, whether it names a device or a track.
        const catalogue::ParameterDescription* description =
            model::target_parameter_description(song, target);
        if (!description) continue;
        const std::vector<model::PointRecord> points = model::curve_points(song, target);
        if (const DeviceRecord* device = model::find_device(song, target.device)) {
            if (auto lane = device_lane(song, *device, target, *description, points, source))
                lanes.push_back(std::move(*lane));
            continue;
        }
        // Not a device: the target is looked up as a track, and one that is neither is skipped.
        const model::TrackRecord* track = model::find_track(song, target.device);
        if (!track) continue;
        AutomationLane lane;
        // Every track parameter other than "pan" is taken as volume.
        if (target.parameter.text() == "pan") {
            lane.target = automation_target::TrackPan{track_key(track->id)};
            lane.rest = track->mixer.pan;
        } else {
            if (track->id == song.master)
                lane.target = automation_target::MasterVolume{};
            else
                lane.target = automation_target::TrackVolume{track_key(track->id)};
            lane.rest = track->mixer.volume;
        }
        // Track points are copied as stored, with no conversion or clamping.
        for (const model::PointRecord& point : points)
            lane.points.push_back({point.at, point.value});
        lanes.push_back(std::move(lane));
    }
    return lanes;
}

}  // namespace morvalet::plan
