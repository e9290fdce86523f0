/*
 * Checks the device model through its free functions: building built-in and plugin devices,
 * whether a value fits a parameter, plugin knob names, identity and face-knob checks, turning
 * instrument settings into device parameters and back, catalogue defaults and presets, and
 * per-track lookups over a whole project. The helpers at the top put every device on one shared
 * track and take a sequence number and a one-byte order key, so a test can set both a device's
 * identity and its place in the chain.
 */
#include "model/device.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "devices/catalogue/catalogue.hpp"
#include "model/project.hpp"

namespace morvalet::device {
namespace {

using model::DeviceKind;
using model::PluginKnob;

ParameterName name(std::string_view text) { return ParameterName::builtin(text); }
ParameterValue number(double value) { return ParameterValue::number(value); }
ParameterValue choice(std::string text) { return ParameterValue::choice(std::move(text)); }

const ObjectId track_id{1, 1};

// The order byte becomes a one-byte key; it must not be 0, since from_bytes then gives none and
// the dereference has nothing to read.
DeviceRecord builtin(DeviceKind kind, std::uint64_t sequence = 10, std::uint8_t order = 0x80) {
    return new_builtin({1, sequence}, track_id, *OrderKey::from_bytes({order}), kind);
}

PluginIdentity identity_with_knobs(std::vector<std::uint32_t> ids, bool instrument = false, bool sidechain = false) {
    PluginIdentity identity;
    identity.id = "com.example.plugin";
    identity.name = "Example";
    identity.instrument = instrument;
    identity.sidechain = sidechain;
    // Each knob ranges from -1 to 1 with default 0, which the fit checks below rely on; only the
    // id differs between knobs.
    for (const auto id : ids) identity.knobs.push_back(PluginKnob{"knob", -1, 1, 0, false, id});
    return identity;
}

DeviceRecord plugin(PluginIdentity identity, std::uint64_t sequence = 20, std::uint8_t order = 0x80) {
    // new_plugin gives none for an identity it refuses, such as one with duplicate knob ids, so
    // callers must pass a valid identity here.
    return *new_plugin({1, sequence}, track_id, *OrderKey::from_bytes({order}), identity);
}

// Every built-in kind starts with every catalogue parameter at a default that
// fits it; this also proves each catalogue key a valid parameter name.
TEST(Devices, NewBuiltinDevicesHoldEveryDefaultAndItFits) {
    // Walks every kind except the last; kinds 0 to 2 are the instruments, as the is_instrument
    // check below states.
    for (std::uint8_t number = 0; number < model::device_kind_count - 1; ++number) {
        const auto kind = static_cast<DeviceKind>(number);
        const DeviceRecord device = builtin(kind);
        const auto* record = kind_record(kind);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(device.parameters.size(), record->parameters.size()) << number;
        for (const auto& [key, value] : device.parameters)
            EXPECT_TRUE(parameter_value_fits(device, key, value)) << number << " " << key.text();
        EXPECT_TRUE(device.enabled);
        EXPECT_EQ(device.revision, 1u);
        EXPECT_EQ(is_instrument(device), number <= 2) << number;
    }
    // Past the catalogue there is no record; a device of an unknown kind is still built, with no
    // parameters, and every query on it answers no.
    EXPECT_EQ(kind_record(static_cast<DeviceKind>(15)), nullptr);
    const DeviceRecord unknown = builtin(static_cast<DeviceKind>(200));
    EXPECT_TRUE(unknown.parameters.empty());
    EXPECT_FALSE(is_instrument(unknown));
    EXPECT_FALSE(parameter_value_fits(unknown, name("mix"), number(0)));
    EXPECT_FALSE(instrument_settings(unknown));
}

TEST(Devices, ValuesFitTheirDescriptions) {
    const DeviceRecord compressor = builtin(DeviceKind::compressor);
    const auto* threshold = parameter_description(compressor, name("threshold"));
    ASSERT_NE(threshold, nullptr);
    // The hard minimum itself fits and the next double below it does not, so the lower bound is
    // inclusive; NaN and infinity never fit a number range.
    const double minimum = std::get<catalogue::ContinuousRange>(threshold->range).hard_minimum;
    const struct {
        const char* parameter;
        ParameterValue value;
        bool fits;
    } cases[] = {
        {"threshold", number(minimum), true},
        {"threshold", number(std::nextafter(minimum, -INFINITY)), false},
        {"threshold", number(NAN), false},
        {"threshold", number(INFINITY), false},
        {"threshold", ParameterValue::toggle(true), false},
        {"source", ParameterValue::track(ObjectId{1, 4}), true},
        {"source", ParameterValue::track(std::nullopt), true},
        {"source", number(0), false},
        {"no-such", number(0), false},
    };
    // A track parameter takes either a track id or no track, but not a number; an unknown name
    // never fits.
    for (const auto& c : cases)
        EXPECT_EQ(parameter_value_fits(compressor, name(c.parameter), c.value), c.fits) << c.parameter;

    const DeviceRecord synth = builtin(DeviceKind::synth);
    EXPECT_TRUE(parameter_value_fits(synth, name("waveform"), choice("sine")));
    EXPECT_FALSE(parameter_value_fits(synth, name("waveform"), choice("noise")));
    EXPECT_FALSE(parameter_value_fits(synth, name("detune"), number(8.5)));
    // waveform is a closed choice among the named waveforms, while preset is an open choice that
    // takes any text; volume is not automatable on the synth.
    EXPECT_TRUE(parameter_value_fits(synth, name("preset"), choice("anything-at-all")));
    EXPECT_TRUE(is_automatable(synth, name("cutoff")));
    EXPECT_FALSE(is_automatable(synth, name("waveform")));
    EXPECT_FALSE(is_automatable(synth, name("volume")));

    DeviceRecord reverb = builtin(DeviceKind::reverb);
    // set_parameter refuses a value that does not fit and keeps the old one; number_parameter
    // gives none for a parameter that is not a number.
    EXPECT_FALSE(set_parameter(reverb, name("mix"), number(7)));
    EXPECT_TRUE(set_parameter(reverb, name("mix"), number(0.5)));
    EXPECT_EQ(number_parameter(reverb, name("mix")), 0.5);
    EXPECT_EQ(number_parameter(synth, name("waveform")), std::nullopt);
}

TEST(Devices, PluginKnobsAreNumberParameters) {
    DeviceRecord device = plugin(identity_with_knobs({3, 7, 0}));
    // Knob p<id> exists for each identity knob and takes numbers within that knob's range; other
    // kinds of value are refused, and so is source when the plugin has no sidechain.
    EXPECT_TRUE(parameter_value_fits(device, name("p3"), number(-1)));
    EXPECT_TRUE(parameter_value_fits(device, name("p0"), number(0.25)));
    // p03 names knob 3 with a leading zero, which is not its name, so it matches nothing.
    EXPECT_FALSE(parameter_value_fits(device, name("p03"), number(0)));
    EXPECT_FALSE(parameter_value_fits(device, name("p5"), number(0)));
    EXPECT_FALSE(parameter_value_fits(device, name("p3"), number(1.5)));
    EXPECT_FALSE(parameter_value_fits(device, name("p3"), choice("a")));
    EXPECT_FALSE(parameter_value_fits(device, name("p3"), ParameterValue::toggle(false)));
    EXPECT_FALSE(parameter_value_fits(device, name("source"), ParameterValue::track(std::nullopt)));
    EXPECT_TRUE(is_automatable(device, name("p7")));
    EXPECT_FALSE(is_automatable(device, name("p8")));
    // Knobs have no catalogue description, unlike built-in parameters.
    EXPECT_EQ(parameter_description(device, name("p3")), nullptr);

    EXPECT_EQ(plugin_parameter_name(17).text(), "p17");
    EXPECT_EQ(plugin_parameter_name(0).text(), "p0");
    EXPECT_EQ(plugin_knob_id("p0"), 0u);
    // The largest 32-bit id parses; one more overflows and gives none, as do an empty number,
    // leading zeros, another prefix letter, trailing text and a sign.
    EXPECT_EQ(plugin_knob_id("p4294967295"), 4294967295u);
    for (const char* bad : {"p", "p00", "p01", "p4294967296", "q1", "p1a", "p-1"})
        EXPECT_EQ(plugin_knob_id(bad), std::nullopt) << bad;

    // A sidechain plugin gets an extra source parameter with no track set; iteration gives the
    // knobs first, then source.
    const DeviceRecord sidechained = plugin(identity_with_knobs({0, 1}, false, true));
    std::vector<std::string> names;
    for (const auto& [key, value] : sidechained.parameters) names.emplace_back(key.text());
    EXPECT_EQ(names, (std::vector<std::string>{"p0", "p1", "source"}));
    EXPECT_EQ(*parameter(sidechained, name("source")), ParameterValue::track(std::nullopt));
    EXPECT_TRUE(parameter_value_fits(sidechained, name("source"), ParameterValue::track(ObjectId{2, 2})));
    EXPECT_EQ(parameter_description(sidechained, name("source"))->label_id, "plugin-listen");
}

TEST(Devices, PluginIdentitiesAreChecked) {
    // An empty name is allowed, but the id must not be empty.
    EXPECT_TRUE(check_plugin_identity(identity_with_knobs({})));
    PluginIdentity unnamed = identity_with_knobs({});
    unnamed.name.clear();
    EXPECT_TRUE(check_plugin_identity(unnamed));

    const auto refused = [](auto change) {
        PluginIdentity identity = identity_with_knobs({1, 2});
        change(identity);
        return !check_plugin_identity(identity);
    };
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.id.clear(); }));
    // Ids and names are capped at 256 characters: 257 is refused, and 256 is accepted further
    // down.
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.id.assign(257, 'x'); }));
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.name.assign(257, 'x'); }));
    // Each change below breaks one rule: a repeated knob id, a default outside its range, a
    // non-finite bound, a minimum above its maximum, and 513 knobs.
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.knobs[1].id = 1; }));
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.knobs[0].default_value = 2; }));
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.knobs[0].minimum = NAN; }));
    EXPECT_TRUE(refused([](PluginIdentity& p) { p.knobs[0].maximum = INFINITY; }));
    EXPECT_TRUE(refused([](PluginIdentity& p) { std::swap(p.knobs[0].minimum, p.knobs[0].maximum); }));
    EXPECT_TRUE(refused([](PluginIdentity& p) {
        p.knobs.clear();
        for (std::uint32_t i = 0; i < 513; ++i) p.knobs.push_back({"k", 0, 1, 0, false, i});
    }));
    EXPECT_FALSE(refused([](PluginIdentity& p) { p.id.assign(256, 'x'); }));
    // new_plugin runs the same check, so duplicate knob ids make no device.
    EXPECT_FALSE(new_plugin({1, 1}, track_id, OrderKey::middle(), identity_with_knobs({4, 4})));
}

TEST(Devices, FaceKnobs) {
    std::vector<std::uint32_t> all;
    // Twenty-five knobs with ids 0 to 24; choosing all of them as face knobs is too many.
    for (std::uint32_t i = 0; i < 25; ++i) all.push_back(i);
    PluginIdentity identity = identity_with_knobs(all);
    DeviceRecord device = plugin(identity);
    const std::vector<std::uint32_t> kept = {7, 3};
    EXPECT_TRUE(checked_face_knobs(device, kept));
    // Face knobs keep the order they were given in, so 7 stays before 3.
    EXPECT_EQ(device.face, kept);
    EXPECT_FALSE(checked_face_knobs(device, all));
    EXPECT_FALSE(checked_face_knobs(device, std::vector<std::uint32_t>{1, 1}));
    EXPECT_FALSE(checked_face_knobs(device, std::vector<std::uint32_t>{99}));
    // A refused list leaves the previous face untouched, while the empty list clears it.
    EXPECT_EQ(device.face, kept);
    EXPECT_TRUE(checked_face_knobs(device, {}));
    EXPECT_TRUE(device.face.empty());
    DeviceRecord reverb = builtin(DeviceKind::reverb);
    // Only plugins take face knobs.
    EXPECT_FALSE(checked_face_knobs(reverb, kept));
}

TEST(InstrumentSettings, SynthSettingsNeedEveryValue) {
    DeviceRecord synth = builtin(DeviceKind::synth);
    const auto defaults = instrument_settings(synth);
    ASSERT_TRUE(defaults);
    // Default synth settings have no preset.
    EXPECT_FALSE(std::get<model::InstrumentSettings::Synth>(defaults->value).preset);

    const struct {
        const char* parameter;
        std::optional<ParameterValue> value;  // none: removed
        bool gives_settings;
        std::optional<std::string> preset;
    } cases[] = {
        {"detune", std::nullopt, false, std::nullopt},
        {"detune", number(8.5), false, std::nullopt},
        {"waveform", choice("noise"), false, std::nullopt},
        {"resonance", number(1.0000001), false, std::nullopt},
        {"cutoff", number(NAN), false, std::nullopt},
        {"preset", choice("none"), true, std::nullopt},
        {"preset", choice("Warm Bass"), true, std::nullopt},
        {"preset", number(1), true, std::nullopt},
        {"preset", std::nullopt, true, std::nullopt},
        {"preset", choice("warm-bass"), true, std::string("warm-bass")},
    };
    // Each case starts from a fresh copy of the default synth. Removing or spoiling any playing
    // value gives no settings, while the preset parameter only names a preset: here only warm-bass
    // yields one, and every other value, or none at all, still gives settings without a preset.
    for (const auto& c : cases) {
        DeviceRecord changed = synth;
        if (c.value)
            changed.parameters.insert_or_assign(name(c.parameter), *c.value);
        else
            changed.parameters.erase(name(c.parameter));
        const auto settings = instrument_settings(changed);
        ASSERT_EQ(settings.has_value(), c.gives_settings) << c.parameter;
        if (settings) {
            EXPECT_EQ(std::get<model::InstrumentSettings::Synth>(settings->value).preset, c.preset);
        }
    }
}

TEST(InstrumentSettings, DrumsAndSampledInstruments) {
    DeviceRecord drums = builtin(DeviceKind::drums);
    // Default drums decay and tone are both 0.5; a tone below 0 spoils the settings.
    EXPECT_EQ(instrument_settings(drums), (model::InstrumentSettings{model::InstrumentSettings::Drums{0.5F, 0.5F}}));
    drums.parameters.insert_or_assign(name("tone"), number(-0.1));
    EXPECT_FALSE(instrument_settings(drums));

    // Settings become double parameters, so decay holds the float 0.2 widened rather than 0.2
    // exactly; the tone of 2.0 is not kept, and the device holds 0.5.
    const DeviceRecord made = new_with_settings({1, 3}, track_id, OrderKey::middle(),
                                                {model::InstrumentSettings::Drums{0.2F, 2.0F}});
    EXPECT_EQ(made.kind, DeviceKind::drums);
    EXPECT_EQ(number_parameter(made, name("decay")), static_cast<double>(0.2F));
    EXPECT_EQ(number_parameter(made, name("tone")), 0.5);

    DeviceRecord sampler = builtin(DeviceKind::sampler);
    const struct {
        const char* text;
        std::optional<std::uint32_t> instrument;
    } cases[] = {{"9", 9},       {"grand-piano", 9}, {"xylophone", 31},          {"acoustic-drums", 1},
                 {"77", 77},     {"09", std::nullopt}, {"0", std::nullopt},       {"Grand-Piano", std::nullopt},
                 {"4294967296", std::nullopt},          {"4294967295", 4294967295u}, {"mystery", std::nullopt}};
    // Names count from 1 in list order, so grand-piano is 9, like the text 9. Zero and leading
    // zeros are refused, names are case-sensitive and numbers must fit 32 bits. The instrument
    // parameter accepts any text, but only a text that parses gives settings.
    for (const auto& c : cases) {
        EXPECT_EQ(model::instrument_number_from_text(c.text), c.instrument) << c.text;
        // An open choice: any text fits, but only numbers and names play.
        ASSERT_TRUE(set_parameter(sampler, name("instrument"), choice(c.text)));
        const auto settings = instrument_settings(sampler);
        EXPECT_EQ(settings.has_value(), c.instrument.has_value()) << c.text;
    }
    // The instrument number is written back as decimal text.
    const auto parameters = settings_parameters({model::InstrumentSettings::Sampled{31}});
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0].first.text(), "instrument");
    EXPECT_EQ(parameters[0].second, choice("31"));
}

TEST(InstrumentSettings, SynthPresetsPlayBackThroughADevice) {
    // Preset lookup goes by exact id, so the title Pluck finds nothing.
    EXPECT_EQ(model::synth_preset("Pluck"), nullptr);
    ASSERT_NE(model::synth_preset("pluck"), nullptr);
    EXPECT_EQ(model::synth_preset("pluck")->title, "Pluck");
    EXPECT_EQ(model::synth_presets().size(), 8u);
    // Every built-in preset must turn into settings; building a device from them and reading the
    // settings back gives the same settings.
    for (const model::SynthPreset& preset : model::synth_presets()) {
        const auto settings = model::synth_preset_record(preset);
        ASSERT_TRUE(settings) << preset.id;
        // Settings → device → settings gives the settings back.
        const DeviceRecord device = new_with_settings({1, 3}, track_id, OrderKey::middle(), *settings);
        EXPECT_EQ(instrument_settings(device), settings) << preset.id;
    }
    // A sustain above 1, or an id that is not in kebab form, makes the preset give no settings.
    model::SynthPreset broken = *model::synth_preset("sub-bass");
    broken.sustain = 1.5F;
    EXPECT_FALSE(model::synth_preset_record(broken));
    broken = *model::synth_preset("sub-bass");
    broken.id = "Sub Bass";
    EXPECT_FALSE(model::synth_preset_record(broken));

    model::InstrumentSettings::Synth unnamed;
    unnamed.preset = "Not Kebab";
    bool has_preset = false;
    // A preset id that is not in kebab form is left out of the parameters entirely.
    for (const auto& [key, value] : settings_parameters({unnamed})) has_preset |= key.text() == "preset";
    EXPECT_FALSE(has_preset);
}

TEST(Devices, DefaultValuesWithCataloguePresets) {
    // This loop covers every kind, the last included, and each kind must have a record.
    for (std::uint8_t number = 0; number < model::device_kind_count; ++number) {
        const auto* record = kind_record(static_cast<DeviceKind>(number));
        ASSERT_NE(record, nullptr);
        const auto defaults = default_parameter_values(*record, {});
        ASSERT_TRUE(defaults) << number;
        for (const auto& preset : record->presets) {
            // A preset overrides some defaults but yields the same number of values, and each of
            // its keys is among them.
            const auto values = default_parameter_values(*record, preset.settings);
            ASSERT_TRUE(values) << preset.name_key;
            ASSERT_EQ(values->size(), defaults->size());
            for (const auto& setting : preset.settings) {
                const auto found = std::find_if(values->begin(), values->end(),
                                                [&](const NamedValue& v) { return v.first.text() == setting.key; });
                ASSERT_NE(found, values->end()) << preset.name_key << " " << setting.key;
            }
        }
    }
    const auto* compressor = kind_record(DeviceKind::compressor);
    const auto values = default_parameter_values(*compressor, {});
    // The compressor's default values leave out source.
    EXPECT_TRUE(std::none_of(values->begin(), values->end(),
                             [](const NamedValue& v) { return v.first.text() == "source"; }));
    // A preset value outside the parameter's range, or of the wrong variant, refuses the whole
    // list.
    const catalogue::PresetSetting too_loud[] = {{"threshold", catalogue::PresetValue(1000.0)}};
    EXPECT_FALSE(default_parameter_values(*compressor, too_loud));
    const catalogue::PresetSetting wrong_variant[] = {{"threshold", catalogue::PresetValue(true)}};
    EXPECT_FALSE(default_parameter_values(*compressor, wrong_variant));
}

TEST(Devices, EqualizerBandNames) {
    // Band indexes count from 0 while names count from 1; each band has five names, in the order
    // on, shape, frequency, gain, width.
    const auto first = equalizer_band_parameters(0);
    EXPECT_EQ(first[0].text(), "band-1-on");
    EXPECT_EQ(first[4].text(), "band-1-width");
    const auto last = equalizer_band_parameters(5);
    EXPECT_EQ(last[1].text(), "band-6-shape");
    EXPECT_EQ(last[2].text(), "band-6-frequency");
    EXPECT_EQ(last[3].text(), "band-6-gain");
}

TEST(DeviceLookups, RolesOrderAndTargets) {
    // A real project supplies the master; the test adds one track under it and three devices on
    // that track.
    model::IdAllocator ids{1, 100};
    model::ProjectRecord song = *model::new_project(ids);
    model::TrackRecord track;
    track.id = track_id;
    track.parent = song.master;
    track.name = "Keys";
    song.tracks.emplace(track.id, track);

    const DeviceRecord reverb = builtin(DeviceKind::reverb, 30, 0x10);
    const DeviceRecord instrument = plugin(identity_with_knobs({1}, true), 31, 0x90);
    const DeviceRecord delay = builtin(DeviceKind::delay, 29, 0x10);
    for (const auto& d : {reverb, instrument, delay}) song.devices.emplace(d.id, d);

    std::vector<ObjectId> order;
    // The instrument comes first even though its key 0x90 is above the others. The two effects
    // share key 0x10 and then follow id order, delay's sequence 29 before reverb's 30.
    for (const DeviceRecord* d : model::devices_on_track(song, track_id)) order.push_back(d->id);
    EXPECT_EQ(order, (std::vector<ObjectId>{instrument.id, delay.id, reverb.id}));
    EXPECT_EQ(model::track_instrument(song, track_id), &song.devices.at(instrument.id));
    // A plugin instrument counts as the track's instrument but has no built-in settings; the
    // master has no instrument.
    EXPECT_FALSE(model::track_instrument_settings(song, track_id));
    EXPECT_EQ(model::track_instrument(song, song.master), nullptr);

    const auto target = [](ObjectId on, const char* parameter) { return model::AutomationTarget{on, name(parameter)}; };
    // The master has volume but no pan, and a track has pan but no mix. A device answers with its
    // own parameters, a plugin knob has no description, and an unknown object gives none.
    EXPECT_EQ(model::target_parameter_description(song, target(song.master, "pan")), nullptr);
    EXPECT_EQ(model::target_parameter_description(song, target(song.master, "volume"))->key, "volume");
    EXPECT_EQ(model::target_parameter_description(song, target(track_id, "pan"))->key, "pan");
    EXPECT_EQ(model::target_parameter_description(song, target(track_id, "mix")), nullptr);
    EXPECT_EQ(model::target_parameter_description(song, target(reverb.id, "mix"))->key, "mix");
    EXPECT_EQ(model::target_parameter_description(song, target(instrument.id, "p1")), nullptr);
    EXPECT_EQ(model::target_parameter_description(song, target({9, 9}, "volume")), nullptr);

    // Replacing the plugin with a built-in synth gives the track instrument settings.
    song.devices.erase(instrument.id);
    const DeviceRecord synth = builtin(DeviceKind::synth, 40, 0xF0);
    song.devices.emplace(synth.id, synth);
    EXPECT_TRUE(model::track_instrument_settings(song, track_id));
}

}  // namespace
}  // namespace morvalet::device
