/*
 * Turns a track's device records into DeviceSpecs, the blueprints and settings the engine runs.
 * Each built-in parameter is checked against the catalogue and sent under a fixed kernel number.
 * Built-in effects, instruments and plugins each have their own path, and anything missing or out
 * of range gives nullopt, so the device is left out. effect_chain, effect_places and device_place
 * walk a track's devices in order and skip disabled or unbuildable effects, so an effect's index
 * counts only the effects that run. automation_value builds a changed copy of a device through the
 * same path to learn what a parameter value becomes inside the kernel.
 */
#include "playback/plan/devices.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "devices/catalogue/catalogue.hpp"
#include "devices/chorus.hpp"
#include "devices/compressor.hpp"
#include "devices/delay.hpp"
#include "devices/drive.hpp"
#include "devices/drum_kit_blueprint.hpp"
#include "devices/ducker.hpp"
#include "devices/effect_kernel.hpp"
#include "devices/equaliser.hpp"
#include "devices/filter.hpp"
#include "devices/gate.hpp"
#include "devices/limiter.hpp"
#include "devices/reverb_blueprint.hpp"
#include "devices/sampler_blueprint.hpp"
#include "devices/synth_blueprint.hpp"
#include "devices/utility.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::plan {

namespace {

namespace catalogue = devices::catalogue;
using model::DeviceKind;
using model::DeviceRecord;
using model::ParameterName;
using model::ParameterValue;

// Pairs a catalogue parameter name with the number its kernel knows it by; each table's order is
// the order the settings are pushed.
struct NamedId {
    std::string_view name;
    std::uint32_t id;
};

// Each device kind takes its own block of numbers, so ids never clash between kinds.
constexpr NamedId compressor_ids[] = {{"threshold", 501},     {"ratio", 502}, {"attack", 503},
                                      {"release", 504},       {"gain", 505},  {"mix", 506},
                                      {"listen-low-cut", 507}};
constexpr NamedId ducker_ids[] = {{"amount", 601}, {"release", 602}};
constexpr NamedId limiter_ids[] = {{"gain", 701}, {"ceiling", 702}, {"release", 703}};
constexpr NamedId delay_ids[] = {
    {"time", 801}, {"feedback", 802}, {"mix", 803}, {"tone", 804}, {"stereo", 805}};
constexpr NamedId filter_ids[] = {{"shape", 901}, {"frequency", 902}, {"resonance", 903}};
constexpr NamedId drive_ids[] = {
    {"amount", 1001}, {"shape", 1002}, {"tone", 1003}, {"mix", 1004}, {"level", 1005}};
constexpr NamedId gate_ids[] = {
    {"threshold", 1101}, {"attack", 1102}, {"hold", 1103}, {"release", 1104}, {"range", 1105}};
constexpr NamedId chorus_ids[] = {
    {"rate", 1201}, {"depth", 1202}, {"feedback", 1203}, {"mix", 1204}};
constexpr NamedId utility_ids[] = {{"gain", 1301}, {"pan", 1302},   {"width", 1303},
                                   {"mono", 1304}, {"phase", 1305}, {"mono-below", 1306}};

// Ids are 401 + 10 × band + the key's index within the band, so band 1's third key gets 413; the
// ids stay distinct only while each band has at most ten keys.
std::vector<NamedId> equalizer_ids() {
    std::vector<NamedId> ids;
    for (std::size_t band = 0; band < catalogue::equalizer_band_count; ++band) {
        const auto keys = catalogue::equalizer_band_keys(band);
        for (std::size_t i = 0; i < keys.size(); ++i)
            ids.push_back({keys[i], static_cast<std::uint32_t>(401 + 10 * band + i)});
    }
    return ids;
}

// The delay's note-valued times, in beats.
struct NoteTime {
    std::string_view choice;
    double beats;
};
// The beats count quarter notes: a triplet is two thirds of the plain value and dotted is one and
// a half times it. For example, "1-8-dotted" is 3/4 beat, which next_setting turns into 0.375 s at
// 120 bpm. The lookup is linear, so the order of the table does not matter.
constexpr NoteTime delay_note_times[] = {
    {"1-32", 1.0 / 8},
    {"1-16-triplet", 1.0 / 6},
    {"1-16", 1.0 / 4},
    {"1-8-triplet", 1.0 / 3},
    {"1-16-dotted", 3.0 / 8},
    {"1-8", 1.0 / 2},
    {"1-8-dotted", 3.0 / 4},
    {"1-4", 1.0},
    {"1-4-triplet", 2.0 / 3},
    {"1-4-dotted", 3.0 / 2},
    {"1-2", 2.0},
};

// Gives null when the text is not a valid parameter name or the device stores no value under it.
const ParameterValue* stored(const DeviceRecord& device, std::string_view name) {
    const auto key = ParameterName::from_text(name);
    if (!key) return nullptr;
    return device::parameter(device, *key);
}

// NaN becomes 0; anything else is clamped into [0, 1], so 1.3 becomes 1.
float unit_clamped(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// All or nothing: if any listed parameter has no usable setting, the whole effect is dropped
// rather than run with a partial list.
std::optional<DeviceSpec> effect_with_ids(const DeviceRecord& device, std::span<const NamedId> ids,
                                          devices::SharedBlueprint blueprint, double tempo) {
    DeviceSpec spec;
    spec.blueprint = std::move(blueprint);
    for (const NamedId& entry : ids) {
        auto setting = next_setting(device, entry.name, entry.id, tempo);
        if (!setting) return std::nullopt;
        spec.settings.push_back(*setting);
    }
    return spec;
}

// The reverb is built from four stored numbers read directly, without kernel ids, and any number
// that is missing or not numeric drops the device.
std::optional<DeviceSpec> reverb_spec(const DeviceRecord& device) {
    auto number = [&](std::string_view name) -> std::optional<double> {
        const ParameterValue* value = stored(device, name);
        if (!value || !value->as_number()) return std::nullopt;
        return *value->as_number();
    };
    const auto mix = number("mix");
    const auto decay = number("decay");
    const auto pre_delay = number("pre-delay");
    const auto brightness = number("brightness");
    if (!mix || !decay || !pre_delay || !brightness) return std::nullopt;
    // The ranges are written as negated comparisons so that a NaN decay or pre-delay also fails
    // them; mix and brightness are clamped instead of rejected.
    if (!(*decay >= 0.1 && *decay <= 8.0) || !(*pre_delay >= 0.0 && *pre_delay <= 0.2))
        return std::nullopt;
    return devices::new_reverb_device(
        {.decay = *decay,
         .pre_delay = *pre_delay,
         .mix = unit_clamped(static_cast<float>(*mix)),
         .brightness = unit_clamped(static_cast<float>(*brightness))});
}

// Instruments, plugins and any other kind without a case here give nullopt.
std::optional<DeviceSpec> builtin_effect_spec(const DeviceRecord& device, double tempo) {
    switch (device.kind) {
        case DeviceKind::reverb:
            return reverb_spec(device);
        case DeviceKind::equalizer: {
            // The equaliser's ids are built on each call into a local vector, and the span passed
            // on points into it only for this call.
            const auto ids = equalizer_ids();
            return effect_with_ids(
                device, ids, devices::make_effect_blueprint<devices::equalizer::EqualizerKernel>(),
                tempo);
        }
        case DeviceKind::compressor:
            return effect_with_ids(
                device, compressor_ids,
                devices::make_effect_blueprint<devices::compressor::CompressorKernel>(), tempo);
        case DeviceKind::ducker:
            return effect_with_ids(device, ducker_ids,
                                   devices::make_effect_blueprint<devices::ducker::DuckerKernel>(),
                                   tempo);
        case DeviceKind::limiter:
            return effect_with_ids(
                device, limiter_ids,
                devices::make_effect_blueprint<devices::limiter::LimiterKernel>(), tempo);
        case DeviceKind::delay:
            return effect_with_ids(device, delay_ids,
                                   devices::make_effect_blueprint<devices::delay::DelayKernel>(),
                                   tempo);
        case DeviceKind::filter:
            return effect_with_ids(device, filter_ids,
                                   devices::make_effect_blueprint<devices::filter::FilterKernel>(),
                                   tempo);
        case DeviceKind::drive:
            return effect_with_ids(device, drive_ids,
                                   devices::make_effect_blueprint<devices::drive::DriveKernel>(),
                                   tempo);
        case DeviceKind::gate:
            return effect_with_ids(device, gate_ids,
                                   devices::make_effect_blueprint<devices::gate::GateKernel>(),
                                   tempo);
        case DeviceKind::chorus:
            return effect_with_ids(device, chorus_ids,
                                   devices::make_effect_blueprint<devices::chorus::ChorusKernel>(),
                                   tempo);
        case DeviceKind::utility:
            return effect_with_ids(
                device, utility_ids,
                devices::make_effect_blueprint<devices::utility::UtilityKernel>(), tempo);
        default:
            return std::nullopt;
    }
}

// Rounds octaves to cents, so 1.5 octaves becomes 1800. NaN gives 0, and values past the int32
// range saturate at its limits, so the final cast is always in range.
std::int32_t envelope_cents(double octaves) {
    const double cents = std::round(octaves * 1200.0);
    if (std::isnan(cents)) return 0;
    if (cents <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (cents >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(cents);
}

std::optional<DeviceSpec> instrument_spec(const DeviceRecord& device, const PlanSource& source) {
    const auto settings = device::instrument_settings(device);
    if (!settings) return std::nullopt;
    if (const auto* synth = std::get_if<model::InstrumentSettings::Synth>(&settings->value)) {
        // The level comes from the named preset when that preset is known, and is unity otherwise.
        float level = 1.0f;
        if (synth->preset)
            if (const model::SynthPreset* preset = model::synth_preset(*synth->preset))
                level = preset->level;
        return devices::new_synth_device(
            {.cutoff = synth->cutoff,
             .attack = synth->attack,
             .decay = synth->decay,
             .release = synth->release,
             .resonance = unit_clamped(synth->resonance),
             .filter_envelope = envelope_cents(synth->filter_envelope_octaves),
             .sustain = unit_clamped(synth->sustain),
             .detune = synth->detune,
             .level = level,
             .waveform = static_cast<std::uint8_t>(synth->waveform)});
    }
    if (const auto* drums = std::get_if<model::InstrumentSettings::Drums>(&settings->value)) {
        DeviceSpec spec;
        spec.blueprint = devices::shared_drum_kit_blueprint();
        // The drum kit's decay and tone are clamped to [0, 1] and sent as kernel numbers 201 and
        // 202.
        spec.settings = {{devices::KernelValue::of_number(unit_clamped(drums->decay)), 201},
                         {devices::KernelValue::of_number(unit_clamped(drums->tone)), 202}};
        return spec;
    }
    // Any settings that are neither synth nor drums are treated as sampled.
    const auto& sampled = std::get<model::InstrumentSettings::Sampled>(settings->value);
    // The plan holds its own copy: the source's instrument may grow or go
    // while the plan plays.
    const devices::SampledInstrument* instrument = source.sampled_instrument(sampled.instrument);
    if (!instrument) return std::nullopt;
    return devices::SamplerBlueprint::create(*instrument);
}

// The plugin kind is never built in; for other kinds, a catalogue that has no answer counts as not
// an effect.
bool is_builtin_effect(const DeviceRecord& device) {
    if (device.kind == DeviceKind::plugin) return false;
    return catalogue::is_effect(static_cast<catalogue::DeviceKind>(device.kind)).value_or(false);
}

// A plugin counts as an effect only when it carries plugin data that is not marked as an
// instrument.
bool is_effect(const DeviceRecord& device) {
    if (device.kind == DeviceKind::plugin) return device.plugin && !device.plugin->instrument;
    return is_builtin_effect(device);
}

}  // namespace

// Needs both a catalogue description and a stored value. Numbers and toggles pass through without
// a range check, and choices become the index of their option in the catalogue's list.
std::optional<ParameterSetting> next_setting(const DeviceRecord& device, std::string_view name,
                                             std::uint32_t id, double tempo) {
    const catalogue::ParameterDescription* description =
        catalogue::parameter(static_cast<catalogue::DeviceKind>(device.kind), name);
    const ParameterValue* value = stored(device, name);
    if (!description || !value) return std::nullopt;
    if (const double* number = value->as_number())
        return ParameterSetting{devices::KernelValue::of_number(*number), id};
    if (const bool* toggle = value->as_toggle())
        return ParameterSetting{devices::KernelValue::of_toggle(*toggle), id};
    if (const std::string* choice = value->as_choice()) {
        // The delay's time may be a note value: it becomes seconds as beats × 60 / tempo, so "1-4"
        // at 120 bpm is 0.5 s. A choice that is not in the table falls through to the catalogue's
        // options.
        if (device.kind == DeviceKind::delay && name == "time") {
            for (const NoteTime& note : delay_note_times)
                if (note.choice == *choice)
                    return ParameterSetting{
                        devices::KernelValue::of_number(note.beats * 60.0 / tempo), id};
        }
        // A choice that no option matches, or one with no options to match, gives no setting, and
        // effect_with_ids then drops the whole effect.
        const auto* range = std::get_if<catalogue::ChoiceRange>(&description->range);
        if (!range || !range->options) return std::nullopt;
        const auto& options = *range->options;
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].key == *choice)
                return ParameterSetting{
                    devices::KernelValue::of_choice(static_cast<std::uint32_t>(i)), id};
        return std::nullopt;
    }
    return std::nullopt;  // a track reference never reaches a kernel
}

// The source supplies the plugin's blueprint by device id; when it has none, the plugin is left
// out.
std::optional<DeviceSpec> plugin_spec(const DeviceRecord& device, const PlanSource& source) {
    devices::SharedBlueprint blueprint = source.plugin_kernel(device.id);
    if (!blueprint) return std::nullopt;
    DeviceSpec spec{{}, std::move(blueprint)};
    // With no plugin data the plugin still runs, but with no settings.
    if (!device.plugin) return spec;
    // Each knob sends its stored number under the knob's own id; unlike built-in parameters, a
    // knob that is missing or not numeric is skipped without dropping the device.
    for (const model::PluginKnob& knob : device.plugin->knobs) {
        const ParameterValue* value =
            device::parameter(device, device::plugin_parameter_name(knob.id));
        if (value && value->as_number())
            spec.settings.push_back(
                {devices::KernelValue::of_number(*value->as_number()), knob.id});
    }
    return spec;
}

std::optional<DeviceSpec> effect_spec(const DeviceRecord& device, const PlanSource& source,
                                      double tempo) {
    // Plugin data is checked first, so a device that carries it takes the plugin path whatever its
    // kind.
    if (device.plugin) return plugin_spec(device, source);
    if (!is_builtin_effect(device)) return std::nullopt;
    return builtin_effect_spec(device, tempo);
}

std::optional<DeviceSpec> device_spec(const DeviceRecord& device, const PlanSource& source,
                                      double tempo) {
    if (device.plugin) return plugin_spec(device, source);
    // A plugin-kind device without plugin data cannot be built.
    if (device.kind == DeviceKind::plugin) return std::nullopt;
    if (is_builtin_effect(device)) return builtin_effect_spec(device, tempo);
    return instrument_spec(device, source);
}

// Follows the track's device order and skips non-effects, disabled devices and effects whose spec
// cannot be built.
std::vector<ChainEntry> effect_chain(const model::ProjectRecord& song, model::ObjectId track,
                                     const PlanSource& source, double tempo) {
    std::vector<ChainEntry> chain;
    for (const DeviceRecord* device : model::devices_on_track(song, track)) {
        if (!is_effect(*device) || !device->enabled) continue;
        if (auto spec = effect_spec(*device, source, tempo))
            chain.push_back({device, std::move(*spec)});
    }
    return chain;
}

// An instrument has a place only if it would run and is not on the master track. A plugin
// instrument counts as running when the source reports it ready, without building its blueprint.
std::optional<DevicePlace> device_place(const model::ProjectRecord& song,
                                        const DeviceRecord& device, const PlanSource& source) {
    const double tempo = song.tempo_map.tempo;
    if (!is_effect(device)) {
        const bool runs =
            device.plugin ? source.plugin_ready(device.id)
                          : device.kind != DeviceKind::plugin && device_spec(device, source, tempo);
        if (!runs || device.track == song.master) return std::nullopt;
        return place::Instrument{track_key(device.track)};
    }
    // An effect's place is looked up in the track's full list of places, so its index always
    // agrees with effect_places.
    for (const auto& [id, place] : effect_places(song, device.track, source))
        if (id == device.id) return place;
    return std::nullopt;
}

// Uses the tempo map's base tempo for every spec it builds.
std::vector<std::pair<model::ObjectId, DevicePlace>> effect_places(const model::ProjectRecord& song,
                                                                   model::ObjectId track, const PlanSource& source) {
    const double tempo = song.tempo_map.tempo;
    std::vector<std::pair<model::ObjectId, DevicePlace>> places;
    // The count grows only for effects that run, so among A (disabled), B and C, B gets index 0
    // and C gets index 1.
    std::uint64_t count = 0;
    for (const DeviceRecord* other : model::devices_on_track(song, track)) {
        if (!is_effect(*other) || !other->enabled) continue;
        const bool runs = other->plugin ? source.plugin_ready(other->id)
                                        : builtin_effect_spec(*other, tempo).has_value();
        if (!runs) continue;
        // Effects on the master track carry only their index, since there is no track key to give.
        if (track == song.master)
            places.emplace_back(other->id, place::MasterEffect{count});
        else
            places.emplace_back(other->id, place::Effect{track_key(track), count});
        ++count;
    }
    return places;
}

// Unknown ids and devices that are not effects give no place.
std::optional<DevicePlace> effect_place(const model::ProjectRecord& song, model::ObjectId id,
                                        const PlanSource& source) {
    const DeviceRecord* device = model::find_device(song, id);
    if (!device || !is_effect(*device)) return std::nullopt;
    return device_place(song, *device, source);
}

std::optional<double> automation_value(const DeviceRecord& device, const ParameterName& name,
                                       std::uint32_t id, const PlanSource& source, double value,
                                       double tempo) {
    // The value is applied to a copy, so the song's own device is never changed.
    DeviceRecord copy = device;
    if (!device::set_parameter(copy, name, ParameterValue::number(value))) return std::nullopt;
    const auto spec = device_spec(copy, source, tempo);
    if (!spec) return std::nullopt;
    // The answer is the kernel number sent under the matching id; it is nullopt if the setter
    // rejects the value, the spec cannot be built, no setting has that id, or the setting is not a
    // number.
    for (const ParameterSetting& setting : spec->settings)
        if (setting.number == id)
            return setting.value.kind == devices::KernelValueKind::number
                       ? std::optional(setting.value.number)
                       : std::nullopt;
    return std::nullopt;
}

// A linear search through the ids of the devices the source has running.
bool StudioPlanSource::plugin_ready(model::ObjectId device) const {
    return std::find(running_.begin(), running_.end(), device) != running_.end();
}

}  // namespace morvalet::plan
