/*
 * Decides whether a preset value suits a parameter, and expands a preset into a full list of
 * settings. fits visits the parameter's range and the value together, default_value visits the
 * range alone, and load_preset uses both. It first refuses any listed setting that names no
 * parameter or does not fit, then walks the device's parameters in catalogue order.
 */
#include "devices/catalogue/preset.hpp"

#include <algorithm>
#include <cmath>

#include "devices/catalogue/catalogue.hpp"

namespace morvalet::devices::catalogue {
namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// Bounds are the hard ones and are inclusive: for compressor threshold (-80 to 0), both -80 and 0
// fit but -80.0001 does not. NaN and infinities fail first, and -0.0 truncates to itself.
bool number_fits(const ContinuousRange& range, double number) {
    if (!std::isfinite(number)) return false;
    if (number < range.hard_minimum || number > range.hard_maximum) return false;
    return !range.whole_numbers || std::trunc(number) == number;
}

bool choice_fits(const ChoiceRange& range, std::string_view key) {
    // An open choice has no option list and accepts any key.
    if (!range.options) return true;
    return std::ranges::any_of(*range.options,
                               [&](const ChoiceOption& option) { return option.key == key; });
}

}  // namespace

bool fits(const ParameterDescription& parameter, const PresetValue& value) {
    // The typed lambdas are non-templates, so they win over the generic catch-all on an exact
    // match. Any other pairing, including every value for a track source, lands in the catch-all
    // and fails.
    return std::visit(
        Overloaded{
            [](const ContinuousRange& range, double number) { return number_fits(range, number); },
            [](const ChoiceRange& range, std::string_view key) { return choice_fits(range, key); },
            [](const ToggleRange&, bool) { return true; },
            [](const auto&, const auto&) { return false; },
        },
        parameter.range, value);
}

std::optional<PresetValue> default_value(const ParameterDescription& parameter) {
    // std::visit needs a case for every range alternative, so a new kind of range will not compile
    // here until it gets one.
    return std::visit(
        Overloaded{
            [](const ContinuousRange& range) -> std::optional<PresetValue> {
                // in_place_index picks the variant slot directly: slot 0 holds numbers, slot 1
                // choice keys and slot 2 toggles.
                return PresetValue{std::in_place_index<0>, range.default_value};
            },
            [](const ChoiceRange& range) -> std::optional<PresetValue> {
                return PresetValue{std::in_place_index<1>, range.default_key};
            },
            [](const ToggleRange& range) -> std::optional<PresetValue> {
                return PresetValue{std::in_place_index<2>, range.default_on};
            },
            [](const TrackSourceRange&) -> std::optional<PresetValue> { return std::nullopt; },
        },
        parameter.range);
}

const PresetDescription* preset(DeviceKind kind, std::string_view name_key) {
    const DeviceDescription* device = description(kind);
    if (device == nullptr) return nullptr;
    for (const PresetDescription& candidate : device->presets) {
        if (candidate.name_key == name_key) return &candidate;
    }
    return nullptr;
}

std::optional<std::vector<PresetSetting>> load_preset(const DeviceDescription& device,
                                                      const PresetDescription& preset) {
    // A listed key the device does not have would be dropped silently by the
    // walk below; refuse it like a value that does not fit.
    for (const PresetSetting& setting : preset.settings) {
        const bool known = std::ranges::any_of(device.parameters, [&](const auto& parameter) {
            return parameter.key == setting.key && fits(parameter, setting.value);
        });
        if (!known) return std::nullopt;
    }
    std::vector<PresetSetting> settings;
    settings.reserve(device.parameters.size());
    for (const ParameterDescription& parameter : device.parameters) {
        std::optional<PresetValue> chosen = default_value(parameter);
        if (!chosen) continue;  // track sources keep whatever they name
        for (const PresetSetting& setting : preset.settings) {
            if (setting.key == parameter.key) {
                // When a key is listed twice, the first listing wins.
                chosen = setting.value;
                break;
            }
        }
        settings.push_back({parameter.key, *chosen});
    }
    return settings;
}

}  // namespace morvalet::devices::catalogue
