/*
 * Checks fits against real catalogue parameters through a table of cases, then checks load_preset
 * and preset against the catalogue's own presets and hand-built ones. The tests read the live
 * table, so changing a bound, default, option list or preset in table.cpp can change their
 * expected results.
 */
#include "devices/catalogue/preset.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "devices/catalogue/catalogue.hpp"

namespace morvalet::devices::catalogue {
namespace {

// Each helper builds one PresetValue alternative by index: 0 is a number, 1 a choice key and 2 a
// toggle, the same slots fits and default_value use.
PresetValue number(double n) { return PresetValue{std::in_place_index<0>, n}; }
PresetValue choice(std::string_view key) { return PresetValue{std::in_place_index<1>, key}; }
PresetValue toggle(bool on) { return PresetValue{std::in_place_index<2>, on}; }

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(Fits, ChecksTheValueAgainstItsRange) {
    struct Case {
        DeviceKind kind;
        std::string_view key;
        PresetValue value;
        bool fits;
    };
    // Each case names a parameter by kind and key, and its expected result follows from that
    // parameter's row in the table; synth detune, for example, takes whole numbers from 0 to 100.
    const Case cases[] = {
        // whole numbers only
        {DeviceKind::synth, "detune", number(8), true},
        {DeviceKind::synth, "detune", number(8.5), false},
        {DeviceKind::synth, "detune", number(100), true},
        {DeviceKind::synth, "detune", number(100.5), false},
        {DeviceKind::synth, "detune", number(-0.0), true},
        // hard bounds are inclusive, and lie beyond the knob's span
        {DeviceKind::compressor, "attack", number(0.00002), true},
        {DeviceKind::compressor, "attack", number(0.000019), false},
        {DeviceKind::compressor, "threshold", number(-80), true},
        {DeviceKind::compressor, "threshold", number(-80.0001), false},
        {DeviceKind::compressor, "threshold", number(0), true},
        {DeviceKind::compressor, "threshold", number(0.5), false},
        {DeviceKind::compressor, "threshold", number(nan), false},
        {DeviceKind::compressor, "threshold", number(-infinity), false},
        {DeviceKind::synth, "cutoff", number(infinity), false},
        {DeviceKind::compressor, "threshold", toggle(true), false},
        {DeviceKind::compressor, "threshold", choice("low"), false},
        // choices
        {DeviceKind::synth, "waveform", choice("sine"), true},
        {DeviceKind::synth, "waveform", choice("pulse"), false},
        {DeviceKind::synth, "waveform", choice("Saw"), false},
        {DeviceKind::synth, "waveform", number(0), false},
        {DeviceKind::sampler, "instrument", choice("anything-at-all"), true},
        {DeviceKind::sampler, "instrument", choice("4294967296"), true},
        {DeviceKind::synth, "preset", choice("warm-bass"), true},
        {DeviceKind::delay, "time", choice("1-16-dotted"), true},
        {DeviceKind::delay, "time", choice("1-16-dotted-triplet"), false},
        // toggles
        {DeviceKind::delay, "stereo", toggle(true), true},
        {DeviceKind::delay, "stereo", toggle(false), true},
        {DeviceKind::delay, "stereo", number(1), false},
        // a track source is never set from a preset value
        {DeviceKind::compressor, "source", toggle(false), false},
        {DeviceKind::ducker, "source", choice("kick"), false},
    };
    for (const Case& c : cases) {
        // The call is qualified because the variable being declared is already in scope in its own
        // initializer, where a bare parameter would name the variable rather than the lookup
        // function.
        const ParameterDescription* parameter = catalogue::parameter(c.kind, c.key);
        // Stops the test before the dereference below when the catalogue lacks the key.
        ASSERT_NE(parameter, nullptr) << c.key;
        EXPECT_EQ(fits(*parameter, c.value), c.fits)
            << *kind_name(c.kind) << " " << c.key << " value index " << c.value.index();
    }
}

// The settings of a loaded preset, keyed for lookup.
std::map<std::string_view, PresetValue> loaded(DeviceKind kind, std::string_view name) {
    const PresetDescription* p = preset(kind, name);
    EXPECT_NE(p, nullptr) << name;
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; the empty map makes a later at() throw, which the test then reports as a
    // failure.
    if (p == nullptr) return {};
    const auto settings = load_preset(*description(kind), *p);
    EXPECT_TRUE(settings) << name;
    if (!settings) return {};
    std::map<std::string_view, PresetValue> by_key;
    for (const PresetSetting& s : *settings) by_key.emplace(s.key, s.value);
    return by_key;
}

// The limiter preset lists nothing, so its three settings are the table defaults: gain 0, ceiling
// -1 and release 0.1.
TEST(LoadPreset, APresetListingNothingGivesEveryDefault) {
    const auto settings = loaded(DeviceKind::limiter, "catch-the-peaks");
    EXPECT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings.at("gain"), number(0));
    EXPECT_EQ(settings.at("ceiling"), number(-1));
    EXPECT_EQ(settings.at("release"), number(0.1));
}

TEST(LoadPreset, SetsEveryParameterListedOrNotInCatalogueOrder) {
    const PresetDescription* p = preset(DeviceKind::equalizer, "tighten-a-kick");
    ASSERT_NE(p, nullptr);
    const auto settings = load_preset(*description(DeviceKind::equalizer), *p);
    ASSERT_TRUE(settings);
    // Six bands of five parameters each.
    ASSERT_EQ(settings->size(), 30u);
    for (std::size_t b = 0; b < equalizer_band_count; ++b) {
        const auto keys = equalizer_band_keys(b);
        // Setting b*5+i is band b's i-th key; band 2's width, for example, sits at 1*5+4 = 9.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ((*settings)[b * 5 + i].key, keys[i]);
    }
    const auto by_key = loaded(DeviceKind::equalizer, "tighten-a-kick");
    // Listed values and untouched defaults together: band-1-shape low-cut, band-3-width 1.5 and
    // all of band 4 come from defaults, while band-2-shape bell overrides the low-shelf default.
    const std::pair<std::string_view, PresetValue> expected[] = {
        {"band-1-on", toggle(true)},         {"band-1-shape", choice("low-cut")},
        {"band-1-frequency", number(35)},    {"band-2-shape", choice("bell")},
        {"band-2-frequency", number(60)},    {"band-2-gain", number(3)},
        {"band-3-frequency", number(350)},   {"band-3-gain", number(-4)},
        {"band-3-width", number(1.5)},       {"band-4-on", toggle(true)},
        {"band-4-shape", choice("bell")},    {"band-4-frequency", number(1500)},
        {"band-4-gain", number(0)},          {"band-5-frequency", number(4000)},
        {"band-5-gain", number(2.5)},        {"band-6-shape", choice("high-shelf")},
        {"band-6-frequency", number(10000)},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(by_key.at(key), value) << key;
}

TEST(LoadPreset, NeverTouchesATrackSource) {
    // The compressor and the ducker each hold one track source named source, so every loaded
    // preset is one setting shorter than the parameter list.
    for (const DeviceKind kind : {DeviceKind::compressor, DeviceKind::ducker}) {
        const DeviceDescription& d = *description(kind);
        ASSERT_FALSE(d.presets.empty());
        for (const PresetDescription& p : d.presets) {
            const auto settings = load_preset(d, p);
            ASSERT_TRUE(settings) << p.name_key;
            EXPECT_EQ(settings->size(), d.parameters.size() - 1);
            for (const PresetSetting& s : *settings) EXPECT_NE(s.key, "source");
        }
    }
}

// Each bad set fails for its own reason: mix 1.5 is above the hard maximum of 1, stereo is a
// toggle given a number, wet is not a delay parameter even though feedback fits, and 1-64 is not a
// delay time.
TEST(LoadPreset, RefusesThePresetWholeWhenOneValueDoesNotFit) {
    const DeviceDescription& delay = *description(DeviceKind::delay);
    const PresetSetting too_much[] = {{"feedback", number(0.5)}, {"mix", number(1.5)}};
    const PresetSetting wrong_variant[] = {{"stereo", number(1)}};
    const PresetSetting unknown_key[] = {{"feedback", number(0.5)}, {"wet", number(0.5)}};
    const PresetSetting unknown_choice[] = {{"time", choice("1-64")}};
    const PresetSetting ok[] = {{"time", choice("1-4-dotted")}, {"stereo", toggle(true)}};
    EXPECT_FALSE(load_preset(delay, {"a", "preset-delay-a", too_much}));
    EXPECT_FALSE(load_preset(delay, {"b", "preset-delay-b", wrong_variant}));
    EXPECT_FALSE(load_preset(delay, {"c", "preset-delay-c", unknown_key}));
    EXPECT_FALSE(load_preset(delay, {"d", "preset-delay-d", unknown_choice}));
    const auto settings = load_preset(delay, {"e", "preset-delay-e", ok});
    ASSERT_TRUE(settings);
    // The output follows catalogue order, not the preset's order: time is the delay's first
    // parameter and stereo its last.
    EXPECT_EQ(settings->front().value, choice("1-4-dotted"));
    EXPECT_EQ(settings->back().value, toggle(true));
    // Naming a track source refuses the whole preset, since no value fits one.
    const PresetSetting source[] = {{"source", toggle(false)}};
    EXPECT_FALSE(
        load_preset(*description(DeviceKind::compressor), {"f", "preset-compressor-f", source}));
}

TEST(Preset, IsFoundByItsExactNameKey) {
    EXPECT_NE(preset(DeviceKind::compressor, "punchy-drums"), nullptr);
    // Lookup compares bytes exactly and searches only the kind it is given.
    EXPECT_EQ(preset(DeviceKind::compressor, "Punchy-drums"), nullptr);
    EXPECT_EQ(preset(DeviceKind::gate, "punchy-drums"), nullptr);
    EXPECT_EQ(preset(DeviceKind::synth, "warm-bass"), nullptr);  // synth presets live elsewhere
}

}  // namespace
}  // namespace morvalet::devices::catalogue
