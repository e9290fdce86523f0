#pragma once
// What the device catalogue says about one kind of device: its message ids,
// help references, parameters, meters and presets. Every text is a view of
// static storage and every list a span over constant data, so descriptions
// are handed out by reference, never copied or freed, and any thread may
// read them without locking.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace morvalet::devices::catalogue {

// Stored codes; the numbers are part of the data.
enum class ParameterUnit : std::uint8_t {
    hertz = 0,
    seconds = 1,
    fraction = 2,
    octaves = 3,
    cents = 4,
    decibels = 5,
    ratio = 6,
    pan = 7,  // −1 left to +1 right
};

// A number. The hard bounds are what a stored value may hold; the shown
// bounds are the span of the knob, which moves on a logarithmic scale when
// `logarithmic` is set.
struct ContinuousRange {
    ParameterUnit unit;
    bool whole_numbers;
    bool logarithmic;
    double hard_minimum;
    double hard_maximum;
    double shown_minimum;
    double shown_maximum;
    double default_value;
};

struct ChoiceOption {
    std::string_view key;
    std::string_view label_id;
};

// A choice among named options. With no option list the choice is open: its
// options come from elsewhere (synth presets, library instruments) and any
// choice fits.
struct ChoiceRange {
    std::optional<std::span<const ChoiceOption>> options;
    std::string_view default_key;
};

struct ToggleRange {
    bool default_on;
};

// The parameter names another track (a sidechain source); it starts at no
// track and has no kernel number.
struct TrackSourceRange {};

using ParameterRange = std::variant<ContinuousRange, ChoiceRange, ToggleRange, TrackSourceRange>;

enum class Presentation : std::uint8_t {
    plain = 0,
    lowest_means_off = 1,  // the lowest value of the range switches the function off
    own_chooser = 2,       // not among the knobs: the panel has its own chooser
};

struct ParameterDescription {
    ParameterRange range;
    std::string_view label_id;
    std::string_view description_id;
    std::string_view help;
    std::string_view key;  // the stored parameter name
    std::optional<std::string_view> group;
    Presentation presentation;
    // The number under which the setting reaches the kind's kernel; none for
    // parameters that never reach it (track sources, the sampler's
    // instrument).
    std::optional<std::uint16_t> kernel_number;
};

// The panel shows how far the device turns the sound down now.
struct GainReductionMeter {
    std::string_view description_id;
    std::string_view help;
};

// The panel shows the spectrum of the sound passing through the device.
struct SpectrumMeter {
    std::string_view text;
    std::string_view description_id;
    std::string_view help;
};

using MeterDescription = std::variant<GainReductionMeter, SpectrumMeter>;

// A number, a choice key or a toggle state.
using PresetValue = std::variant<double, std::string_view, bool>;

struct PresetSetting {
    std::string_view key;
    PresetValue value;
};

struct PresetDescription {
    std::string_view name_key;
    std::string_view message_id;
    std::span<const PresetSetting> settings;
};

struct DeviceDescription {
    std::string_view name_id;
    std::string_view description_id;
    std::string_view help;
    std::span<const ParameterDescription> parameters;
    std::span<const MeterDescription> meters;
    std::span<const PresetDescription> presets;
    std::optional<std::string_view> second_help;
    // False for the built-in instruments; true for the effects and for the
    // plug-in kind, whose devices say themselves whether they are
    // instruments.
    bool effect;
};

}  // namespace morvalet::devices::catalogue
