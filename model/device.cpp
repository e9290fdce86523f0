/*
 * Gives device records their parameters: which names a device may hold, which values fit, what a
 * new device starts with, and how a built-in instrument's parameters convert to and from its
 * instrument settings. Built-in kinds are checked against the catalogue's parameter descriptions.
 * A plug-in device is checked against its identity, whose knobs are stored as number parameters
 * named "p" plus the knob id, and gets a "source" track parameter when it has a side-chain input.
 * Writes through set_parameter pass parameter_value_fits first. The model half orders a track's
 * devices, finds its instrument and shapes automation curves.
 */
#include "model/device.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "devices/catalogue/catalogue.hpp"
#include "model/names.hpp"
#include "model/project.hpp"

namespace morvalet::device {
namespace {

using catalogue::ChoiceRange;
using catalogue::ContinuousRange;
using catalogue::ParameterDescription;
using catalogue::ToggleRange;
using catalogue::TrackSourceRange;

// The function-local static is built on the first call and shared by every later one, so callers
// compare against one name without rebuilding it.
const ParameterName& source_name() {
    static const ParameterName name = ParameterName::builtin("source");
    return name;
}

// The cast maps by numeric value, so both enums must list their kinds in the same order for a
// device kind to reach the right catalogue record.
catalogue::DeviceKind catalogue_kind(DeviceKind kind) { return static_cast<catalogue::DeviceKind>(kind); }

// A number must be finite, within the hard bounds and whole when the range asks for whole numbers:
// on a whole-number range of 0 to 10, 2.5 fails because it rounds to 3. A choice must match an
// option key, unless the range has no option list, in which case any text fits. A toggle range
// takes any toggle. Any other range is the track-source range and takes only a track value.
bool fits_description(const ParameterDescription& description, const ParameterValue& value) {
    if (const auto* number = std::get_if<ContinuousRange>(&description.range)) {
        const double* v = value.as_number();
        if (!v || !std::isfinite(*v) || *v < number->hard_minimum || *v > number->hard_maximum) return false;
        return !number->whole_numbers || std::round(*v) == *v;
    }
    if (const auto* choice = std::get_if<ChoiceRange>(&description.range)) {
        const std::string* v = value.as_choice();
        if (!v) return false;
        if (!choice->options) return true;
        return std::any_of(choice->options->begin(), choice->options->end(),
                           [&](const catalogue::ChoiceOption& option) { return option.key == *v; });
    }
    // Reaching the last line means the range is neither continuous, choice nor toggle, so only a
    // track value is accepted.
    if (std::holds_alternative<ToggleRange>(description.range)) return value.as_toggle() != nullptr;
    return value.as_track() != nullptr;
}

// Track-source ranges have no default and yield none; new_builtin then stores an empty track for
// them.
std::optional<ParameterValue> default_of(const ParameterDescription& description) {
    if (const auto* number = std::get_if<ContinuousRange>(&description.range))
        return ParameterValue::number(number->default_value);
    if (const auto* choice = std::get_if<ChoiceRange>(&description.range))
        return ParameterValue::choice(std::string(choice->default_key));
    if (const auto* toggle = std::get_if<ToggleRange>(&description.range))
        return ParameterValue::toggle(toggle->default_on);
    return std::nullopt;
}

// A double becomes a number and a string view becomes an owned choice string. Anything else is
// read as a bool, and std::get throws if the preset holds some other alternative.
ParameterValue from_preset(const catalogue::PresetValue& value) {
    if (const double* number = std::get_if<double>(&value)) return ParameterValue::number(*number);
    if (const auto* choice = std::get_if<std::string_view>(&value)) return ParameterValue::choice(std::string(*choice));
    return ParameterValue::toggle(std::get<bool>(value));
}

// Returns the first knob with the id. check_plugin_identity refuses duplicate ids, so on an
// accepted identity that knob is the only one.
const model::PluginKnob* find_knob(const PluginIdentity& identity, std::uint32_t id) {
    for (const auto& knob : identity.knobs)
        if (knob.id == id) return &knob;
    return nullptr;
}

// Only names that parse as "p<id>" can name a knob. A device without a plug-in identity, or a name
// such as "source", gives nullptr.
const model::PluginKnob* knob_named(const DeviceRecord& device, const ParameterName& name) {
    if (!device.plugin) return nullptr;
    const auto id = plugin_knob_id(name.text());
    return id ? find_knob(*device.plugin, *id) : nullptr;
}

// Plug-in devices have no catalogue entry, so they get nullptr here rather than a lookup with
// their kind.
const ParameterDescription* builtin_description(const DeviceRecord& device, const ParameterName& name) {
    if (device.kind == DeviceKind::plugin) return nullptr;
    return catalogue::parameter(catalogue_kind(device.kind), name.text());
}

// Both bound pairs of the range get the same minimum and maximum. The last field, 0, is the
// default, the same slot curve_description fills with a knob's default.
ParameterDescription make_continuous(std::string_view key, std::string_view label, std::string_view description,
                                     std::string_view help, catalogue::ParameterUnit unit, double minimum,
                                     double maximum) {
    return {
        .range = ContinuousRange{unit, false, false, minimum, maximum, minimum, maximum, 0},
        .label_id = label,
        .description_id = description,
        .help = help,
        .key = key,
        .group = std::nullopt,
        .presentation = catalogue::Presentation::plain,
        .kernel_number = std::nullopt,
    };
}

}  // namespace

// Delegates to the catalogue after mapping the kind by numeric value.
const catalogue::DeviceDescription* kind_record(DeviceKind kind) { return catalogue::description(catalogue_kind(kind)); }

// Returns a pointer into the device's map, valid only while that entry is neither erased nor
// replaced.
const ParameterValue* parameter(const DeviceRecord& device, const ParameterName& name) {
    const auto found = device.parameters.find(name);
    return found == device.parameters.end() ? nullptr : &found->second;
}

// Gives none both when the name is absent and when it holds a choice, toggle or track.
std::optional<double> number_parameter(const DeviceRecord& device, const ParameterName& name) {
    const ParameterValue* value = parameter(device, name);
    if (!value || !value->as_number()) return std::nullopt;
    return *value->as_number();
}

// Linear search comparing each catalogue key with the name's text; the first match wins.
const ParameterDescription* find_parameter_description(const catalogue::DeviceDescription& kind,
                                                       const ParameterName& name) {
    for (const ParameterDescription& description : kind.parameters)
        if (description.key == name.text()) return &description;
    return nullptr;
}

// A plug-in answers only for "source", and only when its identity declares a side-chain. Its knobs
// have no catalogue description here; curve_description builds one for them.
const ParameterDescription* parameter_description(const DeviceRecord& device, const ParameterName& name) {
    if (device.kind == DeviceKind::plugin) {
        if (device.plugin && device.plugin->sidechain && name == source_name()) return &plugin_source_description();
        return nullptr;
    }
    return builtin_description(device, name);
}

// For a built-in kind, the catalogue's answer is optional. A kind it does not know counts as not
// an instrument, and so does a plug-in device without an identity.
bool is_instrument(const DeviceRecord& device) {
    if (device.kind == DeviceKind::plugin) return device.plugin && device.plugin->instrument;
    const auto effect = catalogue::is_effect(catalogue_kind(device.kind));
    return effect && !*effect;
}

// A built-in parameter is automatable only when its catalogue range is continuous, so choices,
// toggles and sources are not.
bool is_automatable(const DeviceRecord& device, const ParameterName& name) {
    if (device.kind == DeviceKind::plugin) return knob_named(device, name) != nullptr;
    const ParameterDescription* description = builtin_description(device, name);
    return description && std::holds_alternative<ContinuousRange>(description->range);
}

// For a plug-in, a track value fits only "source" on a side-chain plug-in, and a number fits only
// a named knob, finite and within its bounds. The number is not snapped to the knob's steps here.
// Choices and toggles never fit a plug-in.
bool parameter_value_fits(const DeviceRecord& device, const ParameterName& name, const ParameterValue& value) {
    if (device.kind != DeviceKind::plugin) {
        const ParameterDescription* description = builtin_description(device, name);
        return description && fits_description(*description, value);
    }
    if (value.as_track()) return name == source_name() && device.plugin && device.plugin->sidechain;
    if (const double* number = value.as_number()) {
        const model::PluginKnob* knob = knob_named(device, name);
        return knob && std::isfinite(*number) && *number >= knob->minimum && *number <= knob->maximum;
    }
    return false;
}

const model::PluginKnob* plugin_knob(const DeviceRecord& device, const ParameterName& name) {
    return device.kind == DeviceKind::plugin ? knob_named(device, name) : nullptr;
}

// Steps of 0, any non-finite input, or a maximum not above the minimum (which also catches NaN
// bounds) return the value unchanged.
double stepped_value(double minimum, double maximum, std::uint32_t steps, double value) {
    if (steps == 0 || !std::isfinite(value) || !std::isfinite(minimum) || !std::isfinite(maximum) ||
        !(maximum > minimum))
        return value;
    const double span = maximum - minimum;
    // With bounds 0 to 1, 10 steps and value 0.34: 0.34 / 1 * 10 = 3.4, which rounds to step 3,
    // giving 0.3. A value of 1.7 gives step 17, clamped to 10, so 1.
    const double step = std::clamp(std::round((value - minimum) / span * steps), 0.0, static_cast<double>(steps));
    // The span times the step count first, so that a step of a tenth on
    // 0 to 1 is 0.3 and not 3 x 0.1.
    return std::clamp(minimum + span * step / steps, minimum, maximum);
}

// A knob that is not stepped has 0 steps. A nonzero step count, or any format other than CLAP,
// returns the stored count as it is.
std::uint32_t knob_steps(const PluginIdentity& identity, const model::PluginKnob& knob) {
    if (!knob.stepped) return 0;
    if (knob.steps != 0 || identity.format != model::PluginFormat::clap) return knob.steps;
    // A CLAP knob's steps are the whole numbers between its bounds.
    const double span = knob.maximum - knob.minimum;
    // Bounds 0 to 4 give 4 steps, reaching 0, 1, 2, 3 and 4. Fractional bounds, an empty or
    // negative span, or a span too large for a 32-bit count give 0, which leaves the knob free.
    if (!std::isfinite(span) || span <= 0 || span > 4294967295.0 || std::floor(knob.minimum) != knob.minimum ||
        std::floor(knob.maximum) != knob.maximum)
        return 0;
    return static_cast<std::uint32_t>(span);
}

// Feeds the knob's bounds and derived step count into stepped_value, so a free knob returns value
// untouched.
double knob_value(const PluginIdentity& identity, const model::PluginKnob& knob, double value) {
    return stepped_value(knob.minimum, knob.maximum, knob_steps(identity, knob), value);
}

// Knob 7 becomes "p7", written in decimal with no padding; plugin_knob_id reverses it.
ParameterName plugin_parameter_name(std::uint32_t knob_id) {
    return ParameterName::builtin("p" + std::to_string(knob_id));
}

// Needs "p" plus at least one digit, so "p" alone and "source" give none.
std::optional<std::uint32_t> plugin_knob_id(std::string_view name) {
    if (name.size() < 2 || name.front() != 'p') return std::nullopt;
    const std::string_view digits = name.substr(1);
    // Any sign, space or letter after the "p" rejects the name before parsing.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // Refusing leading zeros keeps one name per id, so "p07" cannot alias "p7"; a lone "p0" still
    // parses.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // from_chars reports an out-of-range error for ids beyond 32 bits, such as "p4294967296",
    // which gives none.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return id;
}

std::array<ParameterName, 5> equalizer_band_parameters(std::size_t band_index) {
    const auto keys = catalogue::equalizer_band_keys(band_index);
    return {ParameterName::builtin(keys[0]), ParameterName::builtin(keys[1]), ParameterName::builtin(keys[2]),
            ParameterName::builtin(keys[3]), ParameterName::builtin(keys[4])};
}

// A kind without a catalogue record yields a device with no parameters. Otherwise every catalogue
// parameter is stored, with source parameters holding an empty track.
DeviceRecord new_builtin(ObjectId id, ObjectId track, OrderKey order, DeviceKind kind) {
    DeviceRecord device;
    device.id = id;
    device.track = track;
    device.order = std::move(order);
    device.kind = kind;
    if (const catalogue::DeviceDescription* record = kind_record(kind)) {
        for (const ParameterDescription& description : record->parameters) {
            auto value = default_of(description);
            device.parameters.insert_or_assign(ParameterName::builtin(description.key),
                                               value ? std::move(*value) : ParameterValue::track(std::nullopt));
        }
    }
    return device;
}

// The identity is checked before any field is set, so a refused identity yields no partial device.
std::optional<DeviceRecord> new_plugin(ObjectId id, ObjectId track, OrderKey order, const PluginIdentity& identity) {
    if (!check_plugin_identity(identity)) return std::nullopt;
    DeviceRecord device;
    device.id = id;
    device.track = track;
    device.order = std::move(order);
    device.kind = DeviceKind::plugin;
    device.plugin = identity;
    // Each knob starts at its default, which check_plugin_identity has placed within the knob's
    // bounds.
    for (const auto& knob : identity.knobs)
        device.parameters.insert_or_assign(plugin_parameter_name(knob.id), ParameterValue::number(knob.default_value));
    if (identity.sidechain) device.parameters.insert_or_assign(source_name(), ParameterValue::track(std::nullopt));
    return device;
}

DeviceRecord new_with_settings(ObjectId id, ObjectId track, OrderKey order, const InstrumentSettings& settings) {
    // The kind follows the settings' alternative. Anything that is neither Synth nor Drums is
    // treated as a sampler.
    const DeviceKind kind = std::holds_alternative<InstrumentSettings::Synth>(settings.value)   ? DeviceKind::synth
                            : std::holds_alternative<InstrumentSettings::Drums>(settings.value) ? DeviceKind::drums
                                                                                                : DeviceKind::sampler;
    DeviceRecord device = new_builtin(id, track, std::move(order), kind);
    // set_parameter's result is ignored, so a settings value that does not fit leaves the
    // catalogue default in place.
    for (const auto& [name, value] : settings_parameters(settings)) set_parameter(device, name, value);
    return device;
}

bool set_parameter(DeviceRecord& device, const ParameterName& name, const ParameterValue& value) {
    // The fit check comes first, so a refused value leaves any earlier value of that name
    // untouched.
    if (!parameter_value_fits(device, name, value)) return false;
    device.parameters.insert_or_assign(name, value);
    return true;
}

// Fails without touching the face when the device is not a plug-in or has no identity, when more
// than the limit of ids is given, or when any id is unknown or repeated. An empty span succeeds
// and clears the face.
bool checked_face_knobs(DeviceRecord& device, std::span<const std::uint32_t> knob_ids) {
    if (device.kind != DeviceKind::plugin || !device.plugin || knob_ids.size() > max_face_knobs) return false;
    std::set<std::uint32_t> seen;
    for (const std::uint32_t id : knob_ids)
        if (!find_knob(*device.plugin, id) || !seen.insert(id).second) return false;
    device.face.assign(knob_ids.begin(), knob_ids.end());
    return true;
}

// Requires a non-empty id, texts within the length limit and no more knobs than the limit allows.
bool check_plugin_identity(const PluginIdentity& identity) {
    if (identity.id.empty() || identity.id.size() > max_plugin_text || identity.name.size() > max_plugin_text ||
        identity.knobs.size() > max_plugin_knobs)
        return false;
    std::set<std::uint32_t> ids;
    for (const auto& knob : identity.knobs) {
        if (!ids.insert(knob.id).second) return false;
        // Each knob must have unique id, finite bounds with minimum not above maximum (equal
        // bounds pass) and a finite default within them.
        if (!std::isfinite(knob.minimum) || !std::isfinite(knob.maximum) || knob.minimum > knob.maximum) return false;
        if (!std::isfinite(knob.default_value) || knob.default_value < knob.minimum ||
            knob.default_value > knob.maximum)
            return false;
    }
    return true;
}

std::optional<std::vector<NamedValue>> default_parameter_values(const catalogue::DeviceDescription& kind,
                                                                std::span<const catalogue::PresetSetting> preset) {
    std::vector<NamedValue> values;
    for (const ParameterDescription& description : kind.parameters) {
        // Source parameters are skipped because they have no preset or default value to give.
        if (std::holds_alternative<TrackSourceRange>(description.range)) continue;
        std::optional<ParameterValue> value;
        for (const auto& setting : preset)
            if (setting.key == description.key) value = from_preset(setting.value);
        if (!value) value = default_of(description);
        // A preset value of the wrong type for its parameter, such as text for a number, makes the
        // whole result none rather than a partial list.
        if (!value || !fits_description(description, *value)) return std::nullopt;
        values.emplace_back(ParameterName::builtin(description.key), std::move(*value));
    }
    return values;
}

namespace {

// A number parameter within the bounds instrument settings require.
std::optional<double> bounded(const DeviceRecord& device, std::string_view name, double minimum, double maximum) {
    // A missing, non-number or non-finite value, or one outside the given bounds, gives none.
    const auto value = number_parameter(device, ParameterName::builtin(name));
    if (!value || !std::isfinite(*value) || *value < minimum || *value > maximum) return std::nullopt;
    return value;
}

// Narrowed to a float, the level must still lie from 0 to 1.
std::optional<float> unit_float(std::optional<double> value) {
    if (!value) return std::nullopt;
    const float narrowed = static_cast<float>(*value);
    // The negated comparison also refuses NaN, which fails both tests.
    if (!(narrowed >= 0.0F && narrowed <= 1.0F)) return std::nullopt;
    return narrowed;
}

// Builds synth settings only when every field is present and valid; any one failure gives none.
std::optional<InstrumentSettings> synth_settings(const DeviceRecord& device) {
    const ParameterValue* waveform_value = parameter(device, ParameterName::builtin("waveform"));
    const std::string* waveform_text = waveform_value ? waveform_value->as_choice() : nullptr;
    if (!waveform_text) return std::nullopt;
    // The waveform text must match one of the known names exactly; its position in the list
    // becomes the enum value below.
    const auto waveform = std::find(std::begin(model::synth_waveform_names), std::end(model::synth_waveform_names),
                                    *waveform_text);
    if (waveform == std::end(model::synth_waveform_names)) return std::nullopt;

    const auto cutoff = bounded(device, "cutoff", 20, 20000);
    const auto resonance = bounded(device, "resonance", 0, 1);
    const auto octaves = bounded(device, "filter-envelope-octaves", 0, 8);
    const auto attack = bounded(device, "attack", 0, 10);
    const auto decay = bounded(device, "decay", 0, 10);
    const auto sustain = bounded(device, "sustain", 0, 1);
    const auto release = bounded(device, "release", 0, 20);
    const auto detune = bounded(device, "detune", 0, 100);
    if (!cutoff || !resonance || !octaves || !attack || !decay || !sustain || !release || !detune) return std::nullopt;
    const auto narrow_resonance = unit_float(resonance);
    const auto narrow_sustain = unit_float(sustain);
    // Resonance and sustain must still lie from 0 to 1 after narrowing to float, and detune must
    // be a whole number, since it is stored as an integer.
    if (!narrow_resonance || !narrow_sustain || std::round(*detune) != *detune) return std::nullopt;

    InstrumentSettings::Synth synth;
    const ParameterValue* preset_value = parameter(device, ParameterName::builtin("preset"));
    const std::string* preset_text = preset_value ? preset_value->as_choice() : nullptr;
    // A missing preset, "none", or text that is not a kebab name leaves the preset unset.
    if (preset_text && *preset_text != "none" && model::is_kebab_name(*preset_text)) synth.preset = *preset_text;
    synth.cutoff = *cutoff;
    synth.resonance = *narrow_resonance;
    synth.filter_envelope_octaves = *octaves;
    synth.attack = *attack;
    synth.decay = *decay;
    synth.sustain = *narrow_sustain;
    synth.release = *release;
    // Within 0 to 100 already; the clamp keeps the conversion defined.
    synth.detune = static_cast<std::int32_t>(std::clamp(*detune, -2147483648.0, 2147483647.0));
    // Converting the name's index to the enum relies on the name list following the enum's order.
    synth.waveform =
        static_cast<model::SynthWaveform>(waveform - std::begin(model::synth_waveform_names));
    return InstrumentSettings{std::move(synth)};
}

}  // namespace

// Drum decay and tone are checked only by unit_float, since no bound is applied first. A sampler
// needs its instrument choice to parse through instrument_number_from_text. Every other kind,
// plug-ins included, gives none.
std::optional<InstrumentSettings> instrument_settings(const DeviceRecord& device) {
    switch (device.kind) {
        case DeviceKind::synth: return synth_settings(device);
        case DeviceKind::drums: {
            const auto decay = unit_float(number_parameter(device, ParameterName::builtin("decay")));
            const auto tone = unit_float(number_parameter(device, ParameterName::builtin("tone")));
            if (!decay || !tone) return std::nullopt;
            return InstrumentSettings{InstrumentSettings::Drums{*decay, *tone}};
        }
        case DeviceKind::sampler: {
            const ParameterValue* value = parameter(device, ParameterName::builtin("instrument"));
            const std::string* text = value ? value->as_choice() : nullptr;
            if (!text) return std::nullopt;
            const auto number = model::instrument_number_from_text(*text);
            if (!number) return std::nullopt;
            return InstrumentSettings{InstrumentSettings::Sampled{*number}};
        }
        default: return std::nullopt;
    }
}

// Writes settings back as parameters under the same names instrument_settings reads.
std::vector<NamedValue> settings_parameters(const InstrumentSettings& settings) {
    std::vector<NamedValue> values;
    const auto add = [&](std::string_view name, ParameterValue value) {
        values.emplace_back(ParameterName::builtin(name), std::move(value));
    };
    if (const auto* synth = std::get_if<InstrumentSettings::Synth>(&settings.value)) {
        add("cutoff", ParameterValue::number(synth->cutoff));
        add("resonance", ParameterValue::number(synth->resonance));
        add("filter-envelope-octaves", ParameterValue::number(synth->filter_envelope_octaves));
        add("attack", ParameterValue::number(synth->attack));
        add("decay", ParameterValue::number(synth->decay));
        add("sustain", ParameterValue::number(synth->sustain));
        add("release", ParameterValue::number(synth->release));
        add("detune", ParameterValue::number(synth->detune));
        // A waveform outside the name list adds no waveform parameter, so the device keeps
        // whatever it held.
        const auto waveform = static_cast<std::size_t>(synth->waveform);
        if (waveform < std::size(model::synth_waveform_names))
            add("waveform", ParameterValue::choice(std::string(model::synth_waveform_names[waveform])));
        // An unset preset is written as "none", which synth_settings reads back as unset. A preset
        // that is not a kebab name is left out.
        if (!synth->preset)
            add("preset", ParameterValue::choice("none"));
        else if (model::is_kebab_name(*synth->preset))
            add("preset", ParameterValue::choice(*synth->preset));
    } else if (const auto* drums = std::get_if<InstrumentSettings::Drums>(&settings.value)) {
        add("decay", ParameterValue::number(drums->decay));
        add("tone", ParameterValue::number(drums->tone));
    } else {
        const auto& sampled = std::get<InstrumentSettings::Sampled>(settings.value);
        // The sampled instrument number is written as decimal text in a choice value.
        add("instrument", ParameterValue::choice(std::to_string(sampled.instrument)));
    }
    return values;
}

// Built once on first call. Volume runs from -60 to 12 decibels with default 0.
const ParameterDescription& track_volume_description() {
    static const ParameterDescription description =
        make_continuous("volume", "track-volume", "track-volume-description", "mixer#volume",
                        catalogue::ParameterUnit::decibels, -60, 12);
    return description;
}

// Pan runs from -1 to 1 with default 0.
const ParameterDescription& track_pan_description() {
    static const ParameterDescription description = make_continuous(
        "pan", "track-pan", "track-pan-description", "mixer#pan", catalogue::ParameterUnit::pan, -1, 1);
    return description;
}

// The only description with a track-source range built here; plug-ins with a side-chain share it
// for "source".
const ParameterDescription& plugin_source_description() {
    static const ParameterDescription description = {
        .range = TrackSourceRange{},
        .label_id = "plugin-listen",
        .description_id = "plugin-listen-description",
        .help = "plugins#plugins-listen",
        .key = "source",
        .group = std::nullopt,
        .presentation = catalogue::Presentation::plain,
        .kernel_number = std::nullopt,
    };
    return description;
}

}  // namespace morvalet::device

namespace morvalet::model {

// Scans every device in the project and keeps those on the track.
std::vector<const DeviceRecord*> devices_on_track(const ProjectRecord& project, ObjectId track) {
    std::vector<const DeviceRecord*> devices;
    for (const auto& [id, device] : project.devices)
        if (device.track == track) devices.push_back(&device);
    // The map gives id order; the stable sort keeps it for equal keys.
    std::stable_sort(devices.begin(), devices.end(), [](const DeviceRecord* a, const DeviceRecord* b) {
        const bool a_effect = !device::is_instrument(*a);
        const bool b_effect = !device::is_instrument(*b);
        // When exactly one of the pair is an instrument, the instrument sorts first; otherwise the
        // order keys decide.
        if (a_effect != b_effect) return !a_effect;
        return a->order < b->order;
    });
    return devices;
}

// Takes the lowest id, not the lowest order key. With several instruments it can therefore differ
// from the first instrument devices_on_track lists.
const DeviceRecord* track_instrument(const ProjectRecord& project, ObjectId track) {
    for (const auto& [id, device] : project.devices)
        if (device.track == track && device::is_instrument(device)) return &device;
    return nullptr;
}

std::optional<InstrumentSettings> track_instrument_settings(const ProjectRecord& project, ObjectId track) {
    const DeviceRecord* instrument = track_instrument(project, track);
    if (!instrument) return std::nullopt;
    return device::instrument_settings(*instrument);
}

// A device target gets its kind's catalogue description by key. A plug-in device gets none here;
// curve_description handles its knobs.
const devices::catalogue::ParameterDescription* target_parameter_description(const ProjectRecord& project,
                                                                            const AutomationTarget& target) {
    if (const DeviceRecord* device = find_device(project, target.device)) {
        if (device->kind == DeviceKind::plugin) return nullptr;
        return devices::catalogue::parameter(static_cast<devices::catalogue::DeviceKind>(device->kind),
                                             target.parameter.text());
    }
    // Otherwise the target id must name a track. Volume is offered on every track, the master
    // included; pan is offered on every track except the master.
    if (!find_track(project, target.device)) return nullptr;
    if (target.parameter.text() == "volume") return &device::track_volume_description();
    if (target.parameter.text() == "pan" && target.device != project.master) return &device::track_pan_description();
    return nullptr;
}

std::optional<devices::catalogue::ParameterDescription> curve_description(const ProjectRecord& project,
                                                                          const AutomationTarget& target) {
    // A catalogue or track description is copied out whole; only plug-in knobs get one built here.
    if (const auto* description = target_parameter_description(project, target)) return *description;
    const DeviceRecord* device = find_device(project, target.device);
    const PluginKnob* knob = device ? device::plugin_knob(*device, target.parameter) : nullptr;
    // A knob needs a maximum strictly above its minimum. A fixed knob with equal bounds cannot
    // carry a curve.
    if (!knob || !(knob->maximum > knob->minimum)) return std::nullopt;
    devices::catalogue::ParameterDescription description{};
    // The unit is never shown: a plug-in writes its values in its own words.
    description.range = devices::catalogue::ContinuousRange{
        devices::catalogue::ParameterUnit::fraction, false, false, knob->minimum, knob->maximum,
        knob->minimum, knob->maximum, std::clamp(knob->default_value, knob->minimum, knob->maximum)};
    description.description_id = "plugin-knob-description";
    description.help = "devices#devices";
    description.key = target.parameter.text();
    return description;
}

// Only a plug-in device's knob is snapped, through knob_value. Track targets, built-in parameters
// and unknown targets pass the value through unchanged.
double curve_value(const ProjectRecord& project, const AutomationTarget& target, double value) {
    const DeviceRecord* device = find_device(project, target.device);
    const PluginKnob* knob = device ? device::plugin_knob(*device, target.parameter) : nullptr;
    return knob && device->plugin ? device::knob_value(*device->plugin, *knob, value) : value;
}

}  // namespace morvalet::model
