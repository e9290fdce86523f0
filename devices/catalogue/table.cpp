// The device catalogue's data. Rows follow the panel order of each kind;
// the kernel numbers are the kernels' own and need not follow that order.
//
// A number row reads: key, label id, description id, help, unit, scale,
// steps, hard minimum and maximum, shown minimum and maximum, default,
// kernel number.
#include "devices/catalogue/table.hpp"

namespace morvalet::devices::catalogue {
namespace {

// Local to this table; continuous() turns each of these into one bool of ContinuousRange, so rows
// name the choice instead of passing a bare true or false.
enum class Scale { linear, logarithmic };
// whole makes fits refuse any number with a fractional part, as synth detune refuses 8.5; any
// accepts every finite number within the hard bounds.
enum class Steps { any, whole };
using enum Scale;
using enum Steps;
using enum ParameterUnit;
using enum Presentation;

// Builds a number parameter. The hard bounds are what fits enforces, and in these rows the shown
// bounds lie within them, so a preset may hold, for example, compressor threshold -70: it fits the
// hard -80 but lies below the shown -60.
constexpr ParameterDescription continuous(std::string_view key, std::string_view label_id,
                                          std::string_view description_id, std::string_view help,
                                          ParameterUnit unit, Scale scale, Steps steps,
                                          double hard_minimum, double hard_maximum,
                                          double shown_minimum, double shown_maximum,
                                          double default_value, std::uint16_t kernel_number,
                                          Presentation presentation = Presentation::plain,
                                          std::optional<std::string_view> group = std::nullopt) {
    // In C++20, designated initializers must follow the declaration order of
    // ParameterDescription's members. ContinuousRange is filled positionally: unit, the two flags,
    // the hard bounds, the shown bounds, then the default.
    return {
        .range =
            ContinuousRange{unit, steps == Steps::whole, scale == Scale::logarithmic, hard_minimum,
                            hard_maximum, shown_minimum, shown_maximum, default_value},
        .label_id = label_id,
        .description_id = description_id,
        .help = help,
        .key = key,
        .group = group,
        .presentation = presentation,
        .kernel_number = kernel_number,
    };
}

// A closed choice: fits accepts only keys found in options, compared byte for byte, so waveform
// takes sine but neither pulse nor Saw. The default key is not checked against options, either
// here or by load_preset.
constexpr ParameterDescription choice(std::string_view key, std::string_view label_id,
                                      std::string_view description_id, std::string_view help,
                                      std::span<const ChoiceOption> options,
                                      std::string_view default_key, std::uint16_t kernel_number,
                                      std::optional<std::string_view> group = std::nullopt) {
    return {
        .range = ChoiceRange{options, default_key},
        .label_id = label_id,
        .description_id = description_id,
        .help = help,
        .key = key,
        .group = group,
        .presentation = Presentation::plain,
        .kernel_number = kernel_number,
    };
}

// Open choices get their options from elsewhere and have their own chooser.
constexpr ParameterDescription open_choice(std::string_view key, std::string_view label_id,
                                           std::string_view description_id, std::string_view help,
                                           std::string_view default_key,
                                           std::optional<std::uint16_t> kernel_number) {
    // With no option list, fits accepts any key, so the sampler's instrument takes 4294967296 and
    // the synth's preset takes warm-bass. The kernel number is optional here: the sampler passes
    // none and the synth passes 110.
    return {
        .range = ChoiceRange{std::nullopt, default_key},
        .label_id = label_id,
        .description_id = description_id,
        .help = help,
        .key = key,
        .group = std::nullopt,
        .presentation = Presentation::own_chooser,
        .kernel_number = kernel_number,
    };
}

// Any bool fits a toggle; default_on is the value load_preset gives when a preset does not list
// the key.
constexpr ParameterDescription toggle(std::string_view key, std::string_view label_id,
                                      std::string_view description_id, std::string_view help,
                                      bool default_on, std::uint16_t kernel_number,
                                      std::optional<std::string_view> group = std::nullopt) {
    return {
        .range = ToggleRange{default_on},
        .label_id = label_id,
        .description_id = description_id,
        .help = help,
        .key = key,
        .group = group,
        .presentation = Presentation::plain,
        .kernel_number = kernel_number,
    };
}

// A sidechain source becomes routing, not a kernel setting: no number.
constexpr ParameterDescription track_source(std::string_view key, std::string_view label_id,
                                            std::string_view description_id,
                                            std::string_view help) {
    // TrackSourceRange has no default and fits no value. load_preset therefore leaves a source out
    // of its result and refuses any preset that lists one, as the compressor and ducker tests
    // check.
    return {
        .range = TrackSourceRange{},
        .label_id = label_id,
        .description_id = description_id,
        .help = help,
        .key = key,
        .group = std::nullopt,
        .presentation = Presentation::plain,
        .kernel_number = std::nullopt,
    };
}

// Slot 0 holds the number; integer literals such as value(80) convert to double.
constexpr PresetValue value(double number) { return PresetValue{std::in_place_index<0>, number}; }
// Slot 1 holds the choice key, which fits checks against the parameter's options.
constexpr PresetValue key(std::string_view choice_key) {
    return PresetValue{std::in_place_index<1>, choice_key};
}
// Slot 2 set to true; presets use it to switch toggles on, such as an equalizer band whose default
// is off.
constexpr PresetValue on{std::in_place_index<2>, true};

// ---- synth

constexpr ChoiceOption waveforms[] = {
    {"saw", "synth-saw"},
    {"square", "synth-square"},
    {"triangle", "synth-triangle"},
    {"sine", "synth-sine"},
};

// The synth gets no presets in the table, and its own preset parameter is an open choice
// defaulting to none. Detune sits fifth on the panel yet carries 109, while attack to release
// carry 105 to 108, so kernel order and panel order differ here.
constexpr ParameterDescription synth_parameters[] = {
    choice("waveform", "synth-waveform", "synth-waveform-description", "instruments#waveform",
           waveforms, "saw", 101),
    continuous("cutoff", "synth-cutoff", "synth-cutoff-description", "instruments#cutoff", hertz,
               logarithmic, any, 20, 20000, 20, 18000, 1800, 102),
    continuous("resonance", "synth-resonance", "synth-resonance-description",
               "instruments#resonance", fraction, linear, any, 0, 1, 0, 1, 0.25, 103),
    continuous("filter-envelope-octaves", "synth-envelope", "synth-envelope-description",
               "instruments#filter-envelope", octaves, linear, any, 0, 8, 0, 6, 2, 104),
    continuous("detune", "synth-detune", "synth-detune-description", "instruments#detune", cents,
               linear, whole, 0, 100, 0, 50, 8, 109),
    continuous("attack", "synth-attack", "synth-attack-description", "instruments#attack", seconds,
               logarithmic, any, 0, 10, 0.001, 4, 0.005, 105),
    continuous("decay", "synth-decay", "synth-decay-description", "instruments#decay", seconds,
               logarithmic, any, 0, 10, 0.005, 4, 0.25, 106),
    continuous("sustain", "synth-sustain", "synth-sustain-description", "instruments#sustain",
               fraction, linear, any, 0, 1, 0, 1, 0.6, 107),
    continuous("release", "synth-release", "synth-release-description", "instruments#release",
               seconds, logarithmic, any, 0, 20, 0.005, 6, 0.2, 108),
    open_choice("preset", "synth-preset", "synth-preset-description", "instruments#synth", "none",
                110),
};

// ---- drums

constexpr ParameterDescription drums_parameters[] = {
    continuous("decay", "drums-decay", "drums-decay-description", "instruments#drums", fraction,
               linear, any, 0, 1, 0, 1, 0.5, 201),
    continuous("tone", "drums-tone", "drums-tone-description", "instruments#drums", fraction,
               linear, any, 0, 1, 0, 1, 0.5, 202),
};

// ---- sampler

constexpr ParameterDescription sampler_parameters[] = {
    open_choice("instrument", "inspector-section-instrument",
                "device-sampler-instrument-description", "instruments#sampled", "9", std::nullopt),
};

// ---- reverb

constexpr ParameterDescription reverb_parameters[] = {
    continuous("mix", "reverb-mix", "reverb-mix-description", "reverb#reverb-mix", fraction, linear,
               any, 0, 1, 0, 1, 0.25, 301),
    continuous("decay", "reverb-decay", "reverb-decay-description", "reverb#reverb-decay", seconds,
               logarithmic, any, 0.1, 8, 0.2, 8, 1.8, 302),
    continuous("pre-delay", "reverb-pre-delay", "reverb-pre-delay-description",
               "reverb#reverb-pre-delay", seconds, linear, any, 0, 0.2, 0, 0.12, 0.02, 303),
    continuous("brightness", "reverb-brightness", "reverb-brightness-description",
               "reverb#reverb-brightness", fraction, linear, any, 0, 1, 0, 1, 0.5, 304),
};

constexpr PresetSetting small_room[] = {{"mix", value(0.15)},
                                        {"decay", value(0.5)},
                                        {"pre-delay", value(0.005)},
                                        {"brightness", value(0.55)}};
// A decay of 2.4 lies inside both the hard and the shown span.
constexpr PresetSetting warm_hall[] = {{"mix", value(0.25)},
                                       {"decay", value(2.4)},
                                       {"pre-delay", value(0.025)},
                                       {"brightness", value(0.35)}};
// A pre-delay of 0.06 fits both the hard range 0 to 0.2 and the shown range 0 to 0.12.
constexpr PresetSetting behind_the_voice[] = {{"mix", value(0.18)},
                                              {"decay", value(1.4)},
                                              {"pre-delay", value(0.06)},
                                              {"brightness", value(0.6)}};
// A pre-delay of 0 equals the hard minimum and fits because the bounds are inclusive; a decay of 5
// is within 0.1 to 8.
constexpr PresetSetting far_away[] = {
    {"mix", value(0.6)}, {"decay", value(5)}, {"pre-delay", value(0)}, {"brightness", value(0.3)}};

// Each entry is a name key, an id string and the settings; preset() matches the first field
// exactly.
constexpr PresetDescription reverb_presets[] = {
    {"small-room", "preset-reverb-small-room", small_room},
    {"warm-hall", "preset-reverb-warm-hall", warm_hall},
    {"behind-the-voice", "preset-reverb-behind-the-voice", behind_the_voice},
    {"far-away", "preset-reverb-far-away", far_away},
};

// ---- equalizer

constexpr ChoiceOption band_shapes[] = {
    {"bell", "eq-shape-bell"},
    {"low-shelf", "eq-shape-low-shelf"},
    {"high-shelf", "eq-shape-high-shelf"},
    {"low-cut", "eq-shape-low-cut"},
    {"high-cut", "eq-shape-high-cut"},
};

// Every band's on-switch shares one label, description and help, and differs only by key, group
// and kernel number.
constexpr ParameterDescription band_toggle(std::string_view key, std::string_view group,
                                           bool default_on, std::uint16_t kernel_number) {
    return toggle(key, "eq-on", "eq-on-description", "equaliser#eq-band", default_on, kernel_number,
                  group);
}

// Each band shape chooses from band_shapes, so a preset key other than bell, low-shelf,
// high-shelf, low-cut or high-cut is refused.
constexpr ParameterDescription band_shape(std::string_view key, std::string_view group,
                                          std::string_view default_key,
                                          std::uint16_t kernel_number) {
    return choice(key, "eq-shape", "eq-shape-description", "equaliser#eq-shape", band_shapes,
                  default_key, kernel_number, group);
}

// Frequency spans 20 to 20000 for both the hard and the shown range, on a logarithmic scale; only
// the default changes from band to band.
constexpr ParameterDescription band_frequency(std::string_view key, std::string_view group,
                                              double default_value, std::uint16_t kernel_number) {
    return continuous(key, "eq-frequency", "eq-frequency-description", "equaliser#eq-frequency",
                      hertz, logarithmic, any, 20, 20000, 20, 20000, default_value, kernel_number,
                      Presentation::plain, group);
}

// Gain starts at 0 in every band, and its hard span of -24 to 24 is wider than the shown -18 to
// 18.
constexpr ParameterDescription band_gain(std::string_view key, std::string_view group,
                                         std::uint16_t kernel_number) {
    return continuous(key, "eq-gain", "eq-gain-description", "equaliser#eq-gain", decibels, linear,
                      any, -24, 24, -18, 18, 0, kernel_number, Presentation::plain, group);
}

// Width defaults to 1.5 in every band, which is why a loaded preset that leaves band-3-width out
// reports 1.5.
constexpr ParameterDescription band_width(std::string_view key, std::string_view group,
                                          std::uint16_t kernel_number) {
    return continuous(key, "eq-width", "eq-width-description", "equaliser#eq-width", octaves,
                      logarithmic, any, 0.1, 4, 0.1, 4, 1.5, kernel_number, Presentation::plain,
                      group);
}

// Thirty parameters, five per band, in the order on, shape, frequency, gain, width; the equalizer
// load test relies on that order. Band 1 starts off with a low-cut shape while the other bands
// start on, and each band's kernel numbers start ten above the previous band's.
constexpr ParameterDescription equalizer_parameters[] = {
    band_toggle("band-1-on", "eq-band-1", false, 401),
    band_shape("band-1-shape", "eq-band-1", "low-cut", 402),
    band_frequency("band-1-frequency", "eq-band-1", 30, 403),
    band_gain("band-1-gain", "eq-band-1", 404),
    band_width("band-1-width", "eq-band-1", 405),
    band_toggle("band-2-on", "eq-band-2", true, 411),
    band_shape("band-2-shape", "eq-band-2", "low-shelf", 412),
    band_frequency("band-2-frequency", "eq-band-2", 120, 413),
    band_gain("band-2-gain", "eq-band-2", 414),
    band_width("band-2-width", "eq-band-2", 415),
    band_toggle("band-3-on", "eq-band-3", true, 421),
    band_shape("band-3-shape", "eq-band-3", "bell", 422),
    band_frequency("band-3-frequency", "eq-band-3", 400, 423),
    band_gain("band-3-gain", "eq-band-3", 424),
    band_width("band-3-width", "eq-band-3", 425),
    band_toggle("band-4-on", "eq-band-4", true, 431),
    band_shape("band-4-shape", "eq-band-4", "bell", 432),
    band_frequency("band-4-frequency", "eq-band-4", 1500, 433),
    band_gain("band-4-gain", "eq-band-4", 434),
    band_width("band-4-width", "eq-band-4", 435),
    band_toggle("band-5-on", "eq-band-5", true, 441),
    band_shape("band-5-shape", "eq-band-5", "bell", 442),
    band_frequency("band-5-frequency", "eq-band-5", 5000, 443),
    band_gain("band-5-gain", "eq-band-5", 444),
    band_width("band-5-width", "eq-band-5", 445),
    band_toggle("band-6-on", "eq-band-6", true, 451),
    band_shape("band-6-shape", "eq-band-6", "high-shelf", 452),
    band_frequency("band-6-frequency", "eq-band-6", 10000, 453),
    band_gain("band-6-gain", "eq-band-6", 454),
    band_width("band-6-width", "eq-band-6", 455),
};

// The spectrum meter is the equalizer's only meter; the compressor, ducker, gate and limiter carry
// gain-reduction meters instead.
constexpr MeterDescription equalizer_meters[] = {
    SpectrumMeter{"band-1", "eq-spectrum-description", "equaliser#eq-spectrum"},
};

// Lists band-1-on to switch band 1 from its off default; the shape stays the default low-cut, and
// the frequency moves from 30 to 80.
constexpr PresetSetting clear_the_rumble[] = {{"band-1-on", on}, {"band-1-frequency", value(80)}};
// Band 2 changes shape from low-shelf to bell, while band 3's width and bands 4 and 6 stay at
// their defaults.
constexpr PresetSetting tighten_a_kick[] = {{"band-1-on", on},
                                            {"band-1-frequency", value(35)},
                                            {"band-2-shape", key("bell")},
                                            {"band-2-frequency", value(60)},
                                            {"band-2-gain", value(3)},
                                            {"band-3-frequency", value(350)},
                                            {"band-3-gain", value(-4)},
                                            {"band-5-frequency", value(4000)},
                                            {"band-5-gain", value(2.5)}};
// Moves bands 1, 3 and 6; bands 2, 4 and 5 keep their defaults.
constexpr PresetSetting air_on_a_vocal[] = {{"band-1-on", on},
                                            {"band-1-frequency", value(90)},
                                            {"band-3-frequency", value(300)},
                                            {"band-3-gain", value(-2.5)},
                                            {"band-6-frequency", value(11000)},
                                            {"band-6-gain", value(3.5)}};
// Touches only band 3, narrowing its width from 1.5 to 1.2, which fits the hard range 0.1 to 4.
constexpr PresetSetting less_mud[] = {
    {"band-3-frequency", value(280)}, {"band-3-gain", value(-3.5)}, {"band-3-width", value(1.2)}};
// Cuts band 6 by 4 at 7000, within gain's hard range of -24 to 24.
constexpr PresetSetting soften_the_top[] = {{"band-6-frequency", value(7000)},
                                            {"band-6-gain", value(-4)}};

// Five presets; tighten-a-kick is the one the load test checks setting by setting.
constexpr PresetDescription equalizer_presets[] = {
    {"clear-the-rumble", "preset-eq-clear-the-rumble", clear_the_rumble},
    {"tighten-a-kick", "preset-eq-tighten-a-kick", tighten_a_kick},
    {"air-on-a-vocal", "preset-eq-air-on-a-vocal", air_on_a_vocal},
    {"less-mud", "preset-eq-less-mud", less_mud},
    {"soften-the-top", "preset-eq-soften-the-top", soften_the_top},
};

// ---- compressor

constexpr ParameterDescription compressor_parameters[] = {
    continuous("threshold", "compressor-threshold", "compressor-threshold-description",
               "compressor#compressor-threshold", decibels, linear, any, -80, 0, -60, 0, -18, 501),
    continuous("ratio", "compressor-ratio", "compressor-ratio-description",
               "compressor#compressor-ratio", ratio, logarithmic, any, 1, 100, 1, 20, 3, 502),
    continuous("attack", "compressor-attack", "compressor-attack-description",
               "compressor#compressor-attack", seconds, logarithmic, any, 0.00002, 0.5, 0.0001, 0.3,
               0.01, 503),
    continuous("release", "compressor-release", "compressor-release-description",
               "compressor#compressor-release", seconds, logarithmic, any, 0.005, 5, 0.01, 2, 0.12,
               504),
    continuous("gain", "compressor-gain", "compressor-gain-description",
               "compressor#compressor-gain", decibels, linear, any, -24, 24, -12, 24, 0, 505),
    continuous("mix", "compressor-mix", "compressor-mix-description", "compressor#compressor-mix",
               fraction, linear, any, 0, 1, 0, 1, 1, 506),
    track_source("source", "compressor-source", "compressor-source-description",
                 "compressor#compressor"),
    continuous("listen-low-cut", "compressor-listen-low-cut",
               "compressor-listen-low-cut-description", "compressor#compressor-listen-low-cut",
               hertz, logarithmic, any, 20, 500, 20, 500, 20, 507, lowest_means_off),
};

// Gain-reduction meters take a description id and a help string; the compressor, ducker, gate and
// limiter each carry exactly one.
constexpr MeterDescription compressor_meters[] = {
    GainReductionMeter{"compressor-reduction-description", "compressor#compressor-reduction"},
};

// Compressor presets list neither source nor listen-low-cut, so source is skipped and
// listen-low-cut loads at its default of 20, which is also its hard and shown minimum.
constexpr PresetSetting even_out_a_vocal[] = {{"threshold", value(-22)},
                                              {"ratio", value(3)},
                                              {"attack", value(0.008)},
                                              {"release", value(0.15)},
                                              {"gain", value(4)}};
// An attack of 0.03 lies within both the hard range 0.00002 to 0.5 and the shown range 0.0001 to
// 0.3.
constexpr PresetSetting punchy_drums[] = {{"threshold", value(-18)},
                                          {"ratio", value(4)},
                                          {"attack", value(0.03)},
                                          {"release", value(0.1)},
                                          {"gain", value(3)}};
// A ratio of 5 is within the shown range 1 to 20; a ratio up to 100 would still fit the hard
// bound.
constexpr PresetSetting steady_bass[] = {{"threshold", value(-20)},
                                         {"ratio", value(5)},
                                         {"attack", value(0.015)},
                                         {"release", value(0.2)},
                                         {"gain", value(4)}};
// The only compressor preset that sets mix, at 0.4 against the default of 1; a gain of 8 fits the
// hard range -24 to 24.
constexpr PresetSetting body_underneath[] = {{"threshold", value(-35)}, {"ratio", value(8)},
                                             {"attack", value(0.002)},  {"release", value(0.08)},
                                             {"gain", value(8)},        {"mix", value(0.4)}};
// A threshold of -14 and a ratio of 2 are the highest threshold and lowest ratio among these
// presets.
constexpr PresetSetting glue_the_mix[] = {{"threshold", value(-14)},
                                          {"ratio", value(2)},
                                          {"attack", value(0.03)},
                                          {"release", value(0.25)},
                                          {"gain", value(1.5)}};

// preset() scans this list front to back and returns the first name-key match, so with a repeated
// name key only the first entry would be found.
constexpr PresetDescription compressor_presets[] = {
    {"even-out-a-vocal", "preset-compressor-even-out-a-vocal", even_out_a_vocal},
    {"punchy-drums", "preset-compressor-punchy-drums", punchy_drums},
    {"steady-bass", "preset-compressor-steady-bass", steady_bass},
    {"body-underneath", "preset-compressor-body-underneath", body_underneath},
    {"glue-the-mix", "preset-compressor-glue-the-mix", glue_the_mix},
};

// ---- ducker

constexpr ParameterDescription ducker_parameters[] = {
    track_source("source", "ducker-source", "ducker-source-description", "ducker#ducker-source"),
    continuous("amount", "ducker-amount", "ducker-amount-description", "ducker#ducker-amount",
               decibels, linear, any, 0, 60, 0, 36, 9, 601),
    continuous("release", "ducker-release", "ducker-release-description", "ducker#ducker-release",
               seconds, logarithmic, any, 0.005, 5, 0.01, 2, 0.15, 602),
};

constexpr MeterDescription ducker_meters[] = {
    GainReductionMeter{"ducker-reduction-description", "ducker#ducker"},
};

// Ducker presets set amount and release; source is never listed, because a listed source would
// refuse the preset.
constexpr PresetSetting room_for_the_kick[] = {{"amount", value(6)}, {"release", value(0.12)}};
// An amount of 18 lies within the shown range 0 to 36 and the hard range 0 to 60.
constexpr PresetSetting pumping[] = {{"amount", value(18)}, {"release", value(0.3)}};
// A release of 0.6 is within the hard range 0.005 to 5.
constexpr PresetSetting under_the_voice[] = {{"amount", value(4)}, {"release", value(0.6)}};

// preset(DeviceKind::ducker, name) searches only this list, so the same name under another kind is
// a different preset.
constexpr PresetDescription ducker_presets[] = {
    {"room-for-the-kick", "preset-ducker-room-for-the-kick", room_for_the_kick},
    {"pumping", "preset-ducker-pumping", pumping},
    {"under-the-voice", "preset-ducker-under-the-voice", under_the_voice},
};

// ---- gate

constexpr ParameterDescription gate_parameters[] = {
    continuous("threshold", "gate-threshold", "gate-threshold-description", "gate#gate-threshold",
               decibels, linear, any, -80, 0, -80, 0, -40, 1101),
    continuous("attack", "gate-attack", "gate-attack-description", "gate#gate-attack", seconds,
               logarithmic, any, 0.00002, 0.5, 0.0001, 0.1, 0.001, 1102),
    continuous("hold", "gate-hold", "gate-hold-description", "gate#gate-hold", seconds, linear, any,
               0, 2, 0, 1, 0.05, 1103),
    continuous("release", "gate-release", "gate-release-description", "gate#gate-release", seconds,
               logarithmic, any, 0.005, 5, 0.01, 2, 0.15, 1104),
    continuous("range", "gate-range", "gate-range-description", "gate#gate-range", decibels, linear,
               any, 0, 80, 0, 80, 80, 1105),
};

constexpr MeterDescription gate_meters[] = {
    GainReductionMeter{"gate-reduction-description", "gate#gate"},
};

constexpr PresetSetting tight_drum[] = {{"threshold", value(-30)},
                                        {"attack", value(0.0002)},
                                        {"hold", value(0.04)},
                                        {"release", value(0.08)}};
// The only gate preset that lists range, at 18 instead of the default 80.
constexpr PresetSetting quiet_between_phrases[] = {{"threshold", value(-45)},
                                                   {"attack", value(0.002)},
                                                   {"hold", value(0.15)},
                                                   {"release", value(0.3)},
                                                   {"range", value(18)}};
// A threshold of -50 lies within the hard and shown range of -80 to 0.
constexpr PresetSetting silence_the_amp[] = {{"threshold", value(-50)},
                                             {"attack", value(0.001)},
                                             {"hold", value(0.1)},
                                             {"release", value(0.2)}};

// The test finds punchy-drums under the compressor but not under the gate, because this list lacks
// it.
constexpr PresetDescription gate_presets[] = {
    {"tight-drum", "preset-gate-tight-drum", tight_drum},
    {"quiet-between-phrases", "preset-gate-quiet-between-phrases", quiet_between_phrases},
    {"silence-the-amp", "preset-gate-silence-the-amp", silence_the_amp},
};

// ---- limiter

constexpr ParameterDescription limiter_parameters[] = {
    continuous("gain", "limiter-gain", "limiter-gain-description", "limiter#limiter-gain", decibels,
               linear, any, 0, 36, 0, 24, 0, 701),
    continuous("ceiling", "limiter-ceiling", "limiter-ceiling-description",
               "limiter#limiter-ceiling", decibels, linear, any, -24, 0, -12, 0, -1, 702),
    continuous("release", "limiter-release", "limiter-release-description",
               "limiter#limiter-release", seconds, logarithmic, any, 0.01, 2, 0.01, 2, 0.1, 703),
};

constexpr MeterDescription limiter_meters[] = {
    GainReductionMeter{"limiter-reduction-description", "limiter#limiter-reduction"},
};

// Both presets leave ceiling at its default of -1; gains of 4 and 8 fit the hard range 0 to 36.
constexpr PresetSetting louder[] = {{"gain", value(4)}, {"release", value(0.15)}};
constexpr PresetSetting loud[] = {{"gain", value(8)}, {"release", value(0.08)}};

// An empty span passes load_preset's first check with nothing to test, and the walk then gives
// every limiter parameter its default.
constexpr PresetDescription limiter_presets[] = {
    // Every parameter at its default.
    {"catch-the-peaks", "preset-limiter-catch-the-peaks", {}},
    {"louder", "preset-limiter-louder", louder},
    {"loud", "preset-limiter-loud", loud},
};

// ---- delay

constexpr ChoiceOption delay_times[] = {
    {"1-32", "delay-time-1-32"},
    {"1-16-triplet", "delay-time-1-16-triplet"},
    {"1-16", "delay-time-1-16"},
    {"1-8-triplet", "delay-time-1-8-triplet"},
    {"1-16-dotted", "delay-time-1-16-dotted"},
    {"1-8", "delay-time-1-8"},
    {"1-4-triplet", "delay-time-1-4-triplet"},
    {"1-8-dotted", "delay-time-1-8-dotted"},
    {"1-4", "delay-time-1-4"},
    {"1-4-dotted", "delay-time-1-4-dotted"},
    {"1-2", "delay-time-1-2"},
};

// Time comes first and stereo last, which the refusal test relies on when it checks front() and
// back(). Time defaults to 1-8 from delay_times, and stereo defaults to off.
constexpr ParameterDescription delay_parameters[] = {
    choice("time", "delay-time", "delay-time-description", "delay#delay-time", delay_times, "1-8",
           801),
    continuous("feedback", "delay-feedback", "delay-feedback-description", "delay#delay-feedback",
               fraction, linear, any, 0, 1, 0, 1, 0.35, 802),
    continuous("mix", "delay-mix", "delay-mix-description", "delay#delay-mix", fraction, linear,
               any, 0, 1, 0, 1, 0.25, 803),
    continuous("tone", "delay-tone", "delay-tone-description", "delay#delay-tone", fraction, linear,
               any, 0, 1, 0, 1, 0.65, 804),
    toggle("stereo", "delay-stereo", "delay-stereo-description", "delay#delay-stereo", false, 805),
};

// 1-16 is one of delay_times, so the key fits; stereo stays off.
constexpr PresetSetting slap_behind_the_voice[] = {
    {"time", key("1-16")}, {"feedback", value(0.05)}, {"mix", value(0.18)}, {"tone", value(0.5)}};
// Lists no tone, so tone loads at its default of 0.65.
constexpr PresetSetting dotted_eighth[] = {
    {"time", key("1-8-dotted")}, {"feedback", value(0.4)}, {"mix", value(0.28)}};
// The only delay preset that turns stereo on.
constexpr PresetSetting side_to_side[] = {
    {"time", key("1-8")}, {"feedback", value(0.45)}, {"mix", value(0.3)}, {"stereo", on}};
// A feedback of 0.65 fits the hard range 0 to 1; a tone of 0.25 is below the default 0.65.
constexpr PresetSetting long_dark_trail[] = {
    {"time", key("1-4")}, {"feedback", value(0.65)}, {"mix", value(0.25)}, {"tone", value(0.25)}};

// Name keys here are matched byte for byte, so dotted-eighth is found but Dotted-eighth is not.
constexpr PresetDescription delay_presets[] = {
    {"slap-behind-the-voice", "preset-delay-slap-behind-the-voice", slap_behind_the_voice},
    {"dotted-eighth", "preset-delay-dotted-eighth", dotted_eighth},
    {"side-to-side", "preset-delay-side-to-side", side_to_side},
    {"long-dark-trail", "preset-delay-long-dark-trail", long_dark_trail},
};

// ---- filter

constexpr ChoiceOption filter_shapes[] = {
    {"low-pass", "filter-shape-low-pass"},
    {"high-pass", "filter-shape-high-pass"},
    {"band-pass", "filter-shape-band-pass"},
    {"notch", "filter-shape-notch"},
};

// Shape comes first and defaults to low-pass; frequency defaults to 18000 within 20 to 20000, on a
// logarithmic scale.
constexpr ParameterDescription filter_parameters[] = {
    choice("shape", "filter-shape", "filter-shape-description", "filter#filter-shape",
           filter_shapes, "low-pass", 901),
    continuous("frequency", "filter-frequency", "filter-frequency-description",
               "filter#filter-frequency", hertz, logarithmic, any, 20, 20000, 20, 20000, 18000,
               902),
    continuous("resonance", "filter-resonance", "filter-resonance-description",
               "filter#filter-resonance", fraction, linear, any, 0, 1, 0, 1, 0.2, 903),
};

// Lists no shape, so the filter stays at the default, low-pass.
constexpr PresetSetting dark_and_distant[] = {{"frequency", value(900)},
                                              {"resonance", value(0.15)}};
// band-pass is one of filter_shapes, so the key fits.
constexpr PresetSetting telephone[] = {
    {"shape", key("band-pass")}, {"frequency", value(1500)}, {"resonance", value(0.3)}};
constexpr PresetSetting thin[] = {
    {"shape", key("high-pass")}, {"frequency", value(600)}, {"resonance", value(0.15)}};
// Also keeps the default shape; a resonance of 0.55 fits 0 to 1.
constexpr PresetSetting ready_to_sweep[] = {{"frequency", value(400)}, {"resonance", value(0.55)}};

// Of these presets, only telephone and thin change the shape.
constexpr PresetDescription filter_presets[] = {
    {"dark-and-distant", "preset-filter-dark-and-distant", dark_and_distant},
    {"telephone", "preset-filter-telephone", telephone},
    {"thin", "preset-filter-thin", thin},
    {"ready-to-sweep", "preset-filter-ready-to-sweep", ready_to_sweep},
};

// ---- drive

constexpr ChoiceOption drive_shapes[] = {
    {"soft", "drive-shape-soft"},
    {"tape", "drive-shape-tape"},
    {"tube", "drive-shape-tube"},
    {"fuzz", "drive-shape-fuzz"},
};

// Amount runs 0 to 48 hard and 0 to 36 shown; level runs -24 to 24 hard but -12 to 12 shown.
constexpr ParameterDescription drive_parameters[] = {
    continuous("amount", "drive-amount", "drive-amount-description", "drive#drive-amount", decibels,
               linear, any, 0, 48, 0, 36, 6, 1001),
    choice("shape", "drive-shape", "drive-shape-description", "drive#drive-shape", drive_shapes,
           "soft", 1002),
    continuous("tone", "drive-tone", "drive-tone-description", "drive#drive-tone", fraction, linear,
               any, 0, 1, 0, 1, 0.8, 1003),
    continuous("mix", "drive-mix", "drive-mix-description", "drive#drive-mix", fraction, linear,
               any, 0, 1, 0, 1, 1, 1004),
    continuous("level", "drive-level", "drive-level-description", "drive#drive", decibels, linear,
               any, -24, 24, -12, 12, 0, 1005),
};

// Lists only amount and shape, so tone, mix and level load at 0.8, 1 and 0.
constexpr PresetSetting a_little_warmth[] = {{"amount", value(6)}, {"shape", key("tape")}};
// The only drive preset that sets mix, to 0.5.
constexpr PresetSetting thicker_bass[] = {
    {"amount", value(14)}, {"shape", key("tube")}, {"tone", value(0.55)}, {"mix", value(0.5)}};
// Lists shape soft even though it is the default; listing a value equal to the default leaves the
// result unchanged.
constexpr PresetSetting crunch[] = {
    {"amount", value(20)}, {"shape", key("soft")}, {"tone", value(0.7)}};
// The key fuzz names a drive shape; the preset's own name key is also fuzz, but preset() matches
// only name keys and fits only shape keys.
constexpr PresetSetting fuzz[] = {
    {"amount", value(30)}, {"shape", key("fuzz")}, {"tone", value(0.6)}};

// Each drive preset names a shape from drive_shapes; a shape outside that list would make
// load_preset refuse the preset.
constexpr PresetDescription drive_presets[] = {
    {"a-little-warmth", "preset-drive-a-little-warmth", a_little_warmth},
    {"thicker-bass", "preset-drive-thicker-bass", thicker_bass},
    {"crunch", "preset-drive-crunch", crunch},
    {"fuzz", "preset-drive-fuzz", fuzz},
};

// ---- chorus

constexpr ParameterDescription chorus_parameters[] = {
    continuous("rate", "chorus-rate", "chorus-rate-description", "chorus#chorus-rate", hertz,
               logarithmic, any, 0.01, 10, 0.05, 8, 0.6, 1201),
    continuous("depth", "chorus-depth", "chorus-depth-description", "chorus#chorus-depth", fraction,
               linear, any, 0, 1, 0, 1, 0.4, 1202),
    continuous("feedback", "chorus-feedback", "chorus-feedback-description",
               "chorus#chorus-feedback", fraction, linear, any, 0, 1, 0, 1, 0, 1203),
    continuous("mix", "chorus-mix", "chorus-mix-description", "chorus#chorus-mix", fraction, linear,
               any, 0, 1, 0, 1, 0.5, 1204),
};

// Every chorus preset except jet leaves feedback at its default of 0.
constexpr PresetSetting gentle_widening[] = {
    {"rate", value(0.4)}, {"depth", value(0.25)}, {"mix", value(0.3)}};
constexpr PresetSetting lush[] = {
    {"rate", value(0.8)}, {"depth", value(0.55)}, {"mix", value(0.5)}};
// A rate of 5 is within the shown range 0.05 to 8 and the hard range 0.01 to 10.
constexpr PresetSetting wobble[] = {{"rate", value(5)}, {"depth", value(0.3)}, {"mix", value(0.5)}};
// A feedback of 0.7 fits the hard range 0 to 1.
constexpr PresetSetting jet[] = {
    {"rate", value(0.2)}, {"depth", value(0.8)}, {"feedback", value(0.7)}, {"mix", value(0.5)}};

constexpr PresetDescription chorus_presets[] = {
    {"gentle-widening", "preset-chorus-gentle-widening", gentle_widening},
    {"lush", "preset-chorus-lush", lush},
    {"wobble", "preset-chorus-wobble", wobble},
    {"jet", "preset-chorus-jet", jet},
};

// ---- utility

constexpr ParameterDescription utility_parameters[] = {
    continuous("gain", "utility-gain", "utility-gain-description", "utility#utility-gain", decibels,
               linear, any, -80, 24, -36, 24, 0, 1301),
    continuous("pan", "utility-pan", "utility-pan-description", "utility#utility-pan", pan, linear,
               any, -1, 1, -1, 1, 0, 1302),
    continuous("width", "utility-width", "utility-width-description", "utility#utility-width",
               fraction, linear, any, 0, 2, 0, 2, 1, 1303),
    toggle("mono", "utility-mono", "utility-mono-description", "utility#utility-mono", false, 1304),
    toggle("phase", "utility-phase", "utility-phase-description", "utility#utility-phase", false,
           1305),
    continuous("mono-below", "utility-mono-below", "utility-mono-below-description",
               "utility#utility-mono-below", hertz, logarithmic, any, 20, 500, 20, 500, 20, 1306,
               lowest_means_off),
};

// Each utility preset sets a single parameter; everything else, including mono-below at 20, loads
// at its default.
constexpr PresetSetting check_in_mono[] = {{"mono", on}};
// A width of 1.4 fits the hard range 0 to 2; the default is 1.
constexpr PresetSetting wider[] = {{"width", value(1.4)}};
constexpr PresetSetting flip_the_phase[] = {{"phase", on}};

// Each of these lists one key, so load_preset's first pass checks one setting and the walk returns
// all six utility parameters.
constexpr PresetDescription utility_presets[] = {
    {"check-in-mono", "preset-utility-check-in-mono", check_in_mono},
    {"wider", "preset-utility-wider", wider},
    {"flip-the-phase", "preset-utility-flip-the-phase", flip_the_phase},
};

}  // namespace

// constinit forces constant initialization, so code in other translation units can read the table
// during its own static initialization. Entries sit in DeviceKind order, synth first and plugin
// last. Each entry holds three strings, then the parameters, meters and presets, an optional
// string and a flag. The optional string, where present, equals the third string. The first three
// kinds have no presets, no optional string and a false flag, and the plugin has no parameters,
// meters or presets.
constinit const std::array<DeviceDescription, kind_count> device_table = {{
    {"instrument-synth",
     "device-synth-description",
     "instruments#synth",
     synth_parameters,
     {},
     {},
     std::nullopt,
     false},
    {"inspector-section-drums",
     "instrument-synth-drums-description",
     "instruments#drums",
     drums_parameters,
     {},
     {},
     std::nullopt,
     false},
    {"inspector-section-recorded",
     "device-sampler-description",
     "instruments#sampled",
     sampler_parameters,
     {},
     {},
     std::nullopt,
     false},
    {"device-reverb",
     "device-reverb-description",
     "reverb#reverb",
     reverb_parameters,
     {},
     reverb_presets,
     "reverb#reverb",
     true},
    {"device-equalizer", "device-equalizer-description", "equaliser#eq", equalizer_parameters,
     equalizer_meters, equalizer_presets, "equaliser#eq", true},
    {"device-compressor", "device-compressor-description", "compressor#compressor",
     compressor_parameters, compressor_meters, compressor_presets, "compressor#compressor", true},
    {"device-ducker", "device-ducker-description", "ducker#ducker", ducker_parameters,
     ducker_meters, ducker_presets, "ducker#ducker", true},
    {"device-gate", "device-gate-description", "gate#gate", gate_parameters, gate_meters,
     gate_presets, "gate#gate", true},
    {"device-limiter", "device-limiter-description", "limiter#limiter", limiter_parameters,
     limiter_meters, limiter_presets, "limiter#limiter", true},
    {"device-delay",
     "device-delay-description",
     "delay#delay",
     delay_parameters,
     {},
     delay_presets,
     "delay#delay",
     true},
    {"device-filter",
     "device-filter-description",
     "filter#filter",
     filter_parameters,
     {},
     filter_presets,
     "filter#filter",
     true},
    {"device-drive",
     "device-drive-description",
     "drive#drive",
     drive_parameters,
     {},
     drive_presets,
     "drive#drive",
     true},
    {"device-chorus",
     "device-chorus-description",
     "chorus#chorus",
     chorus_parameters,
     {},
     chorus_presets,
     "chorus#chorus",
     true},
    {"device-utility",
     "device-utility-description",
     "utility#utility",
     utility_parameters,
     {},
     utility_presets,
     std::nullopt,
     true},
    {"device-plugin",
     "device-plugin-description",
     "devices#devices",
     {},
     {},
     {},
     std::nullopt,
     true},
}};

}  // namespace morvalet::devices::catalogue
