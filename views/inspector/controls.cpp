/*
 * Builds and keeps up to date the inspector's per-track control state: knobs, segmented choices,
 * group tabs and the device-keyed widgets. `controls_of_track` lists the knob targets in order:
 * volume, pan, sends in track order, then each device's plugin face knobs or continuous catalogue
 * parameters. `refresh` walks that list. For each target it reads the song value and reset with
 * `read_control`, gets the range from `unit_range` and the label from `control_label`, then writes
 * them into the knob map. Entries whose target, device or track is gone are pruned first, and a
 * change of track clears per-track state through `forget_track`.
 */
#include "views/inspector/controls.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "devices/catalogue/catalogue.hpp"
#include "localization/localizer.hpp"
#include "model/automation.hpp"
#include "model/device.hpp"
#include "model/instrument_settings.hpp"
#include "model/project.hpp"
#include "views/inspector/readings.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::inspector {
namespace controls_parts {

namespace catalogue = devices::catalogue;

// Reset level for sends, in dB. It lies inside the -60 to 6 dB send range set in `unit_range`.
constexpr double send_reset_db = -12.0;

// A logarithmic scale also needs a positive minimum, since the log of zero or a negative bound is
// undefined.
bool valid(const UnitRange& range) {
    return std::isfinite(range.min) && std::isfinite(range.max) && range.max > range.min &&
           std::isfinite(range.default_value) &&
           (range.scale != widgets::ValueScale::Logarithmic || range.min > 0);
}

// The `max > min` test runs before `std::clamp`, because clamp requires min <= max. It also
// rejects NaN bounds. The reset is then clamped into the range. For example, -60..6 with reset 10
// gives default 6. A NaN reset survives clamp and is caught by `valid`.
std::optional<UnitRange> checked(double min, double max, double reset, widgets::ValueScale scale) {
    UnitRange range{min, max, 0, scale};
    if (!(max > min)) return std::nullopt;
    range.default_value = std::clamp(reset, min, max);
    if (!valid(range)) return std::nullopt;
    return range;
}

// Returns null for non-plugin devices and for names that don't map to a knob id. Otherwise it
// searches the plugin's knobs one by one for that id.
const model::PluginKnob* plugin_knob(const model::DeviceRecord& device, const ParameterName& name) {
    if (!device.plugin) return nullptr;
    const std::optional<std::uint32_t> id = device::plugin_knob_id(name.text());
    if (!id) return nullptr;
    for (const model::PluginKnob& knob : device.plugin->knobs)
        if (knob.id == *id) return &knob;
    return nullptr;
}

// The synth preset the device's "preset" parameter names, when it is one of
// the built-in presets and its settings pass their check.
std::optional<model::InstrumentSettings::Synth> chosen_synth_preset(const model::DeviceRecord& device) {
    // Each lookup step returns nullopt on a miss: no parameter, not a choice, unknown preset, no
    // record, or a record that isn't a synth.
    const model::ParameterValue* value = device::parameter(device, ParameterName::builtin("preset"));
    const std::string* name = value ? value->as_choice() : nullptr;
    if (!name) return std::nullopt;
    const model::SynthPreset* preset = model::synth_preset(*name);
    if (!preset) return std::nullopt;
    const std::optional<model::InstrumentSettings> record = model::synth_preset_record(*preset);
    if (!record) return std::nullopt;
    const auto* synth = std::get_if<model::InstrumentSettings::Synth>(&record->value);
    if (!synth) return std::nullopt;
    return *synth;
}

// Keys not listed here give nullopt, so `read_control` falls back to the catalogue default. Detune
// is widened from its stored type to double.
std::optional<double> preset_value(const model::InstrumentSettings::Synth& preset, std::string_view key) {
    if (key == "cutoff") return preset.cutoff;
    if (key == "resonance") return preset.resonance;
    if (key == "filter-envelope-octaves") return preset.filter_envelope_octaves;
    if (key == "attack") return preset.attack;
    if (key == "decay") return preset.decay;
    if (key == "sustain") return preset.sustain;
    if (key == "release") return preset.release;
    if (key == "detune") return static_cast<double>(preset.detune);
    return std::nullopt;
}

// A knob's current song value and the value it resets to, which becomes the control's default.
struct Reading {
    double current = 0;
    double reset = 0;
};

// Volume and pan reset to 0, and sends reset to -12 dB. For parameters, both the device and a
// numeric value must exist. Plugins reset to the knob's default. Synths with a valid chosen preset
// reset to that preset's value. Any other device resets to its catalogue continuous default, or to
// 0. A nullopt result makes `refresh` skip the target.
std::optional<Reading> read_control(const ControlTarget& target, const model::ProjectRecord& song,
                                    const model::TrackRecord& track) {
    switch (target.kind) {
    case ControlTarget::Kind::Volume: return Reading{track.mixer.volume, 0};
    case ControlTarget::Kind::Pan: return Reading{track.mixer.pan, 0};
    case ControlTarget::Kind::Send: {
        const model::SendRecord* send = model::find_send(song, target.object);
        if (!send) return std::nullopt;
        return Reading{send->level, send_reset_db};
    }
    case ControlTarget::Kind::Parameter: break;
    }
    const model::DeviceRecord* device = model::find_device(song, target.object);
    if (!device) return std::nullopt;
    const std::optional<double> current = device::number_parameter(*device, target.parameter);
    if (!current) return std::nullopt;
    Reading reading{*current, 0};
    // A plugin returns here even when the knob is unknown, keeping reset 0 instead of trying the
    // catalogue.
    if (device->kind == DeviceKind::plugin) {
        if (const model::PluginKnob* knob = plugin_knob(*device, target.parameter)) reading.reset = knob->default_value;
        return reading;
    }
    // If any step of this chain misses, control falls through to the catalogue default below.
    if (device->kind == DeviceKind::synth)
        if (const auto preset = chosen_synth_preset(*device))
            if (const auto value = preset_value(*preset, target.parameter.text())) {
                reading.reset = *value;
                return reading;
            }
    if (const catalogue::ParameterDescription* description =
            catalogue::parameter(catalogue_kind(device->kind), target.parameter.text()))
        if (const auto* range = std::get_if<catalogue::ContinuousRange>(&description->range))
            reading.reset = range->default_value;
    return reading;
}

// Where the automation of the target lives.
model::AutomationTarget automation_target(const ControlTarget& target, ObjectId track) {
    // Volume and pan automation is stored on the track under built-in names. Sends and device
    // parameters are stored on their own object.
    switch (target.kind) {
    case ControlTarget::Kind::Volume: return {track, ParameterName::builtin("volume")};
    case ControlTarget::Kind::Pan: return {track, ParameterName::builtin("pan")};
    default: return {target.object, target.parameter};
    }
}

// One localized segment per id, in the given order. The selection stays at the widget's default.
widgets::Segmented segments_of(const localization::Localizer& localizer, const std::vector<std::string_view>& ids) {
    widgets::Segmented segmented;
    for (std::string_view id : ids) segmented.segments.push_back(localization::format_message(localizer, id));
    return segmented;
}

// Erases every entry whose key fails `keep`. It works for any map keyed the way `keep` expects.
template <typename Map, typename Keep>
void prune(Map& map, Keep keep) {
    std::erase_if(map, [&](const auto& entry) { return !keep(entry.first); });
}

}  // namespace controls_parts

// Resets all per-track state while carrying over layout measurements, unfolded kinds and plugin
// states. Those fields are moved out before `state` is overwritten.
void forget_track(InspectorState& state) {
    InspectorState fresh;
    fresh.drawn = state.drawn;
    fresh.last_rect = state.last_rect;
    fresh.instrument_name_width = state.instrument_name_width;
    fresh.kind_label_width = state.kind_label_width;
    fresh.info_shown = state.info_shown;
    fresh.info_height = state.info_height;
    fresh.content_height = state.content_height;
    fresh.unfolded_kinds = std::move(state.unfolded_kinds);
    fresh.plugin_states = std::move(state.plugin_states);
    state = std::move(fresh);
}

bool is_chain_device(const model::DeviceRecord& device) {
    // A plugin counts only when its plugin info is present and it is not an instrument. Catalogue
    // kinds that `is_effect` doesn't know count as not in the chain.
    if (device.kind == DeviceKind::plugin) return device.plugin && !device.plugin->instrument;
    return devices::catalogue::is_effect(catalogue_kind(device.kind)).value_or(false);
}

// Orders this track's sends by the destination's position in track order. A destination not found
// gets -1 and sorts first. `stable_sort` keeps the map's own order among ties. For example, with
// tracks A, B, C, sends to C and to a missing track come out as missing, then C.
std::vector<ObjectId> sends_of_track(const model::ProjectRecord& song, ObjectId track) {
    std::map<ObjectId, std::ptrdiff_t> place;
    std::ptrdiff_t index = 0;
    for (const model::TrackRecord* each : model::tracks_in_order(song)) place.emplace(each->id, index++);
    std::vector<std::pair<std::ptrdiff_t, ObjectId>> sends;
    for (const auto& [id, send] : song.sends) {
        if (send.from != track) continue;
        const auto found = place.find(send.to);
        sends.emplace_back(found == place.end() ? -1 : found->second, id);
    }
    std::stable_sort(sends.begin(), sends.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ObjectId> ids;
    for (const auto& entry : sends) ids.push_back(entry.second);
    return ids;
}

// A stored face list wins. Otherwise the first `max_face_knobs` knobs are taken in plugin order. A
// device without plugin info gets none.
std::vector<std::uint32_t> plugin_knob_ids(const model::DeviceRecord& device) {
    if (!device.plugin) return {};
    if (!device.face.empty()) return device.face;
    std::vector<std::uint32_t> ids;
    for (const model::PluginKnob& knob : device.plugin->knobs) {
        if (ids.size() == device::max_face_knobs) break;
        ids.push_back(knob.id);
    }
    return ids;
}

// Distinct non-empty groups in order of first appearance. An unknown kind yields none.
std::vector<std::string_view> parameter_groups(DeviceKind kind) {
    std::vector<std::string_view> groups;
    const devices::catalogue::DeviceDescription* description = devices::catalogue::description(catalogue_kind(kind));
    if (!description) return groups;
    for (const auto& parameter : description->parameters)
        if (parameter.group && !parameter.group->empty() &&
            std::find(groups.begin(), groups.end(), *parameter.group) == groups.end())
            groups.push_back(*parameter.group);
    return groups;
}

// Returns an empty title when the plugin info or catalogue description is missing.
std::string device_title(const model::DeviceRecord& device, const localization::Localizer& localizer) {
    if (device.kind == DeviceKind::plugin) return device.plugin ? device.plugin->name : std::string{};
    const devices::catalogue::DeviceDescription* description = devices::catalogue::description(catalogue_kind(device.kind));
    return description ? localization::format_message(localizer, description->name_id) : std::string{};
}

// This order is the order `refresh` walks. Only continuous parameters that don't use their own
// chooser become knobs. Devices with no catalogue description add nothing.
std::vector<ControlTarget> controls_of_track(const model::ProjectRecord& song, ObjectId track) {
    namespace catalogue = devices::catalogue;
    std::vector<ControlTarget> targets{ControlTarget::volume(), ControlTarget::pan()};
    for (ObjectId send : sends_of_track(song, track)) targets.push_back(ControlTarget::send(send));
    for (const model::DeviceRecord* device : model::devices_on_track(song, track)) {
        if (device->kind == DeviceKind::plugin) {
            for (std::uint32_t id : plugin_knob_ids(*device))
                targets.push_back(
                    ControlTarget::of_parameter(device->kind, device->id, device::plugin_parameter_name(id)));
            continue;
        }
        const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(device->kind));
        if (!description) continue;
        for (const catalogue::ParameterDescription& parameter : description->parameters) {
            if (!std::holds_alternative<catalogue::ContinuousRange>(parameter.range)) continue;
            if (parameter.presentation == catalogue::Presentation::own_chooser) continue;
            targets.push_back(
                ControlTarget::of_parameter(device->kind, device->id, ParameterName::builtin(parameter.key)));
        }
    }
    return targets;
}

// Volume and sends use -60 to 6, and pan uses -1 to 1. Plugin knobs use their own limits.
// Catalogue parameters use their shown limits, logarithmic when marked. Returns nullopt for an
// unknown knob or parameter, or when `checked` rejects the bounds.
std::optional<UnitRange> unit_range(const ControlTarget& target, const model::ProjectRecord& song, double reset) {
    using controls_parts::checked;
    namespace catalogue = devices::catalogue;
    switch (target.kind) {
    case ControlTarget::Kind::Volume:
    case ControlTarget::Kind::Send: return checked(-60.0, 6.0, reset, widgets::ValueScale::Linear);
    case ControlTarget::Kind::Pan: return checked(-1.0, 1.0, reset, widgets::ValueScale::Linear);
    case ControlTarget::Kind::Parameter: break;
    }
    if (target.device_kind == DeviceKind::plugin) {
        const model::DeviceRecord* device = model::find_device(song, target.object);
        const model::PluginKnob* knob = device ? controls_parts::plugin_knob(*device, target.parameter) : nullptr;
        if (!knob) return std::nullopt;
        return checked(knob->minimum, knob->maximum, reset, widgets::ValueScale::Linear);
    }
    const catalogue::ParameterDescription* description = catalogue::parameter(catalogue_kind(target.device_kind), target.parameter.text());
    const auto* range = description ? std::get_if<catalogue::ContinuousRange>(&description->range) : nullptr;
    if (!range) return std::nullopt;
    return checked(range->shown_minimum, range->shown_maximum, reset,
                   range->logarithmic ? widgets::ValueScale::Logarithmic : widgets::ValueScale::Linear);
}

// A send is labelled with its destination track's name, which is empty if the send or track is
// gone. Unknown parameters fall back to their raw text.
std::string control_label(const ControlTarget& target, const model::ProjectRecord& song,
                          const localization::Localizer& localizer) {
    switch (target.kind) {
    case ControlTarget::Kind::Volume: return localization::format_message(localizer, "track-volume");
    case ControlTarget::Kind::Pan: return localization::format_message(localizer, "track-pan");
    case ControlTarget::Kind::Send: {
        const model::SendRecord* send = model::find_send(song, target.object);
        const model::TrackRecord* to = send ? model::find_track(song, send->to) : nullptr;
        const std::string name = to ? to->name : std::string{};
        return localization::format_message(localizer, "send-to", {{"track", std::string_view(name)}});
    }
    case ControlTarget::Kind::Parameter: break;
    }
    if (target.device_kind == DeviceKind::plugin) {
        const model::DeviceRecord* device = model::find_device(song, target.object);
        const model::PluginKnob* knob = device ? controls_parts::plugin_knob(*device, target.parameter) : nullptr;
        return knob ? knob->name : std::string(target.parameter.text());
    }
    const auto* description = devices::catalogue::parameter(catalogue_kind(target.device_kind), target.parameter.text());
    return description ? localization::format_message(localizer, description->label_id)
                       : std::string(target.parameter.text());
}

// Keeps rows whose vertical midpoint lies above `y`, leaving out the dragged device. For example,
// top 100 and bottom 140 give a midpoint of 120, so y 130 counts that row as before.
std::vector<ChainRow> devices_before(const std::vector<ChainRow>& rows, ObjectId dragged, float y) {
    std::vector<ChainRow> before;
    for (const ChainRow& row : rows)
        if (row.device != dragged && row.top + (row.bottom - row.top) * 0.5f < y) before.push_back(row);
    return before;
}

// Null when there is no project or nothing is selected. Otherwise it is the first selected track.
const model::TrackRecord* inspected_track(const studio::ViewModel& model) {
    if (!model.project || model.selection.tracks.empty()) return nullptr;
    return model::find_track(*model.project, *model.selection.tracks.begin());
}

// Requires `model.project` and `model.localizer` to be non-null, since both are dereferenced.
void refresh(InspectorState& state, const studio::ViewModel& model, const InspectorReadings& readings,
             const model::TrackRecord& track) {
    namespace catalogue = devices::catalogue;
    const model::ProjectRecord& song = *model.project;
    const localization::Localizer& localizer = *model.localizer;
    // Copied before `forget_track`, which carries plugin states over, so the newest readings
    // survive a track change.
    state.plugin_states = readings.plugin_states;
    if (!state.track || *state.track != track.id) {
        forget_track(state);
        state.track = track.id;
    }

    const std::vector<ControlTarget> targets = controls_of_track(song, track.id);
    const std::set<ControlTarget> listed(targets.begin(), targets.end());
    // Drops knobs for targets that no longer exist, such as a removed send or device.
    controls_parts::prune(state.controls, [&](const ControlTarget& key) { return listed.contains(key); });

    for (const ControlTarget& target : targets) {
        const std::optional<controls_parts::Reading> reading = controls_parts::read_control(target, song, track);
        // A target with no reading keeps whatever knob it already had, untouched.
        if (!reading) continue;
        const std::optional<UnitRange> range = unit_range(target, song, reading->reset);
        auto [entry, made] = state.controls.try_emplace(target);
        widgets::Knob& knob = entry->second;
        widgets::ValueControl& control = knob.control;
        // Told each time, so that a language change or a renamed send target
        // shows at once.
        knob.label = control_label(target, song, localizer);
        if (made) {
            // A new knob without a valid range starts from a default-constructed range. Its value
            // starts at the default and is overwritten below unless a drag or edit is open.
            const UnitRange start = range.value_or(UnitRange{});
            control.min = start.min;
            control.max = start.max;
            control.default_value = start.default_value;
            control.scale = start.scale;
            control.value = start.default_value;
            control.bipolar = target.kind == ControlTarget::Kind::Pan;
        } else if (range) {
            control.min = range->min;
            control.max = range->max;
            control.default_value = range->default_value;
            control.scale = range->scale;
        }
        // While the user drags or types, the song value must not overwrite the control, or the
        // gesture would jump.
        if (control.drag != widgets::DragState::Idle || control.edit) continue;
        double shown = reading->current;
        // During playback, a curve on the target shows its value at the playhead instead of the
        // stored value. Sends never do this.
        if (model.playback.playing && target.kind != ControlTarget::Kind::Send) {
            const model::AutomationTarget automation = controls_parts::automation_target(target, track.id);
            if (model::curve_description(song, automation)) {
                const std::vector<model::PointRecord> points = model::curve_points(song, automation);
                if (const auto value = automation::value_at_beats(points, model.playback.position)) shown = *value;
            }
        }
        control.value = shown;
    }

    // All device-keyed state is pruned to the devices now on this track.
    const std::vector<const model::DeviceRecord*> devices = model::devices_on_track(song, track.id);
    std::set<ObjectId> on_track;
    for (const model::DeviceRecord* device : devices) on_track.insert(device->id);
    auto kept = [&](ObjectId id) { return on_track.contains(id); };
    auto kept_pair = [&](const ParameterKey& key) { return on_track.contains(key.first); };
    controls_parts::prune(state.choice_segments, kept_pair);
    controls_parts::prune(state.group_tabs, kept);
    controls_parts::prune(state.remembered_groups, kept);
    controls_parts::prune(state.cards, kept);
    controls_parts::prune(state.plugin_rows, kept);
    controls_parts::prune(state.drop_downs, kept_pair);
    controls_parts::prune(state.toggles, kept_pair);
    controls_parts::prune(state.more_buttons, kept);

    for (const model::DeviceRecord* device : devices) {
        const std::vector<std::string_view> groups = parameter_groups(device->kind);
        // Tabs appear only for devices with more than one group. An existing tab is relabelled,
        // and its selection is restored from the remembered index, clamped to the last group. For
        // example, a remembered 3 with 2 groups selects 1.
        if (groups.size() > 1) {
            auto [entry, made] = state.group_tabs.try_emplace(device->id);
            if (made) {
                entry->second = controls_parts::segments_of(localizer, groups);
            } else {
                entry->second.segments = controls_parts::segments_of(localizer, groups).segments;
                const auto remembered = state.remembered_groups.find(device->id);
                entry->second.selected =
                    remembered == state.remembered_groups.end() ? 0 : std::min(remembered->second, groups.size() - 1);
            }
        }
        const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(device->kind));
        // Plugins and unknown kinds get no catalogue choice segments.
        if (!description || device->kind == DeviceKind::plugin) continue;
        for (const catalogue::ParameterDescription& parameter : description->parameters) {
            const auto* choice = std::get_if<catalogue::ChoiceRange>(&parameter.range);
            if (!choice || !choice->options || parameter.presentation == catalogue::Presentation::own_chooser)
                continue;
            // Choices with more than four options are not shown as segments.
            if (choice->options->size() > 4) continue;
            const ParameterKey key{device->id, ParameterName::builtin(parameter.key)};
            // The words are told each time, so that a language change shows at once.
            std::vector<std::string_view> labels;
            for (const catalogue::ChoiceOption& option : *choice->options) labels.push_back(option.label_id);
            auto found = state.choice_segments.find(key);
            if (found == state.choice_segments.end())
                found = state.choice_segments.emplace(key, controls_parts::segments_of(localizer, labels)).first;
            else
                found->second.segments = controls_parts::segments_of(localizer, labels).segments;
            // The marked segment follows the song, so an undo shows at once.
            const model::ParameterValue* stored = device::parameter(*device, key.second);
            const std::string* chosen = stored ? stored->as_choice() : nullptr;
            // If no option matches the stored choice, the previous selection stays.
            for (std::size_t i = 0; chosen && i < choice->options->size(); ++i)
                if ((*choice->options)[i].key == *chosen) found->second.selected = i;
        }
    }
}

}  // namespace morvalet::inspector
