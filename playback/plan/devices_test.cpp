/*
 * Tests how songs built with the test fixture become device specs, effect chains, device places
 * and automation lanes. Each test builds a Song, adds devices and parameter values, then calls
 * device_spec, effect_spec, device_place, effect_place, effect_places or compile against a
 * FakeSource or a StudioPlanSource. Some tests fill in the FakeSource's running plug-ins or
 * sampled instruments between calls. Results are checked by the ids and values of kernel settings,
 * by place variants, and by the chains, sidechains and automation lanes of the compiled plan.
 */
#include "playback/plan/devices.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "devices/drum_kit_blueprint.hpp"
#include "devices/sampler_blueprint.hpp"
#include "devices/synth_blueprint.hpp"
#include "playback/plan/automation.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::plan {
namespace {

using model::DeviceKind;
using model::ObjectId;
using model::ParameterName;
using model::ParameterValue;
using testing::FakeSource;
using testing::r;
using testing::Song;
using units::Rational;

// Gives the value of the first setting numbered id, but only when that setting holds a number. A
// toggle or choice with the same id, or no setting with that id, gives none, so callers that
// dereference the result assume a number setting is there.
std::optional<double> number_setting(const DeviceSpec& spec, std::uint32_t id) {
    for (const auto& s : spec.settings)
        if (s.number == id && s.value.kind == devices::KernelValueKind::number)
            return s.value.number;
    return std::nullopt;
}

// Setting ids in the order the spec holds them, so the comparisons below check order as well as
// which ids appear.
std::vector<std::uint32_t> ids_of(const DeviceSpec& spec) {
    std::vector<std::uint32_t> ids;
    for (const auto& s : spec.settings) ids.push_back(s.number);
    return ids;
}

TEST(DeviceSpec, TurnsNoteValuedDelayTimesIntoSecondsAtTheStartingTempo) {
    Song song;
    auto& delay = song.device(song.track(), DeviceKind::delay);
    song.set(delay, "time", ParameterValue::choice("1-8-dotted"));
    const FakeSource source;
    // Setting 801 gets 0.375 s at tempo 120: a beat lasts 60/120 = 0.5 s, an eighth 0.25 s, and
    // dotted makes it 1.5 × 0.25 = 0.375 s. At tempo 90 a beat lasts 0.667 s, so the same choice
    // gives 0.5 s, as checked next.
    auto spec = device_spec(delay, source, 120);
    ASSERT_TRUE(spec);
    EXPECT_EQ(ids_of(*spec), (std::vector<std::uint32_t>{801, 802, 803, 804, 805}));
    EXPECT_DOUBLE_EQ(*number_setting(*spec, 801), 0.375);
    EXPECT_DOUBLE_EQ(*number_setting(*device_spec(delay, source, 90), 801), 0.5);
    // The stereo toggle reaches the kernel as a toggle.
    EXPECT_EQ(spec->settings[4].value.kind, devices::KernelValueKind::toggle);
}

TEST(DeviceSpec, BuildsTheSynthsSettings) {
    Song song;
    auto& synth = song.device(song.track(), DeviceKind::synth);
    const FakeSource source;
    struct Case {
        double octaves;
        std::optional<std::string> preset;
        double envelope;
        double level;
    };
    // Setting 104 follows octaves × 1200: 2.2 gives 2640 and 1 gives 1200, while 0.0004 octaves
    // (0.48) comes out as 0. Level setting 110 is 1.24, a float widened to double, only for the
    // known preset. An unknown preset name still builds a spec, with level 1.
    const Case cases[] = {{2.2, std::nullopt, 2640, 1.0},
                          {0.0004, std::nullopt, 0, 1.0},
                          {1, "warm-bass", 1200, static_cast<double>(1.24f)},
                          {1, "no-such-preset", 1200, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.octaves);
        // Each case edits its own copy, so one case's parameters do not leak into the next.
        auto device = synth;
        device.parameters.insert_or_assign(ParameterName::builtin("filter-envelope-octaves"),
                                           ParameterValue::number(c.octaves));
        if (c.preset)
            device.parameters.insert_or_assign(ParameterName::builtin("preset"),
                                               ParameterValue::choice(*c.preset));
        const auto spec = device_spec(device, source, 120);
        ASSERT_TRUE(spec);
        EXPECT_EQ(ids_of(*spec),
                  (std::vector<std::uint32_t>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
        // The first setting reaches the kernel as a choice, unlike the number settings checked
        // below.
        EXPECT_EQ(spec->settings[0].value.kind, devices::KernelValueKind::choice);
        EXPECT_EQ(*number_setting(*spec, 104), c.envelope);
        EXPECT_EQ(*number_setting(*spec, 110), c.level);
        EXPECT_TRUE(spec->blueprint->same_type(devices::SynthBlueprint{}));
    }
}

TEST(DeviceSpec, BuildsDrumsSamplersAndPluginsFromWhatIsLoaded) {
    Song song;
    const auto track = song.track();
    FakeSource source;
    auto& drums = song.device(track, DeviceKind::drums);
    const auto drum_spec = device_spec(drums, source, 120);
    ASSERT_TRUE(drum_spec);
    EXPECT_EQ(ids_of(*drum_spec), (std::vector<std::uint32_t>{201, 202}));
    // The drum kit has two settings and holds the one shared drum kit blueprint, compared here by
    // pointer.
    EXPECT_EQ(drum_spec->blueprint, devices::shared_drum_kit_blueprint());

    model::PluginIdentity identity;
    identity.name = "Echoes";
    identity.id = "echoes";
    identity.knobs = {
        {.name = "Time", .id = 7}, {.name = "Mix", .id = 3}, {.name = "Tone", .id = 5}};
    auto plugin = *device::new_plugin(song.next(), track, model::OrderKey::middle(), identity);
    plugin.parameters.insert_or_assign(device::plugin_parameter_name(7),
                                       ParameterValue::number(0.25));
    plugin.parameters.insert_or_assign(device::plugin_parameter_name(3),
                                       ParameterValue::number(0.5));
    // Knobs 7 and 3 get stored values and knob 5 loses its value, to show that a knob without a
    // stored number is skipped rather than failing the spec.
    plugin.parameters.erase(device::plugin_parameter_name(5));
    // No running plug-in in the source means no spec.
    EXPECT_FALSE(device_spec(plugin, source, 120));
    // Any blueprint marks the plug-in as running; the drum kit blueprint here only gives a
    // non-null kernel.
    source.plugins[plugin.id] = devices::shared_drum_kit_blueprint();
    const auto plugin_settings = device_spec(plugin, source, 120);
    ASSERT_TRUE(plugin_settings);
    // Settings follow the identity's knob order, 7 then 3, not id order, and they use the knob ids
    // themselves as setting numbers.
    EXPECT_EQ(ids_of(*plugin_settings), (std::vector<std::uint32_t>{7, 3}));
    EXPECT_EQ(*number_setting(*plugin_settings, 7), 0.25);
}

TEST(DeviceSpec, SamplersHoldTheirOwnCopyOfTheLoadedInstrument) {
    Song song;
    const auto track = song.track();
    auto& sampler = song.device(track, DeviceKind::sampler);
    // The choice text "9" must match the key of source.instruments for the sampler to build.
    sampler.parameters.insert_or_assign(ParameterName::builtin("instrument"),
                                        ParameterValue::choice("9"));
    FakeSource source;
    devices::SampledInstrument piano;
    piano.zones.push_back({.sample = 1u << 31, .root = 6000, .lowest = 0, .highest = 12700});
    piano.release_level = 1.0f;

    struct Case {
        const char* name;
        bool loaded;
    };
    for (const Case c : {Case{"not loaded", false}, Case{"loaded", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one source, so it is cleared first and the loaded case's instrument
        // cannot carry over.
        source.instruments.clear();
        if (c.loaded) source.instruments[9] = piano;
        const auto spec = device_spec(sampler, source, 120);
        // Compiling in the same pass checks that the plan's instrument and device_place agree with
        // device_spec about whether the sampler builds.
        const PlaybackPlan plan = compile(song.record, source);
        EXPECT_EQ(spec.has_value(), c.loaded);
        EXPECT_EQ(plan.tracks.at(0).instrument.has_value(), c.loaded);
        EXPECT_EQ(device_place(song.record, sampler, source).has_value(), c.loaded);
        if (!c.loaded) continue;
        // A sampler passes its whole state in its blueprint, so it has no numbered settings.
        EXPECT_TRUE(spec->settings.empty());
        const auto* blueprint =
            dynamic_cast<const devices::SamplerBlueprint*>(spec->blueprint.get());
        ASSERT_NE(blueprint, nullptr);
        EXPECT_EQ(*blueprint->instrument(), piano);
        // The instrument grows in the source after compiling; the plan's copy
        // stays as it was.
        source.instruments[9].zones.push_back({.sample = 2, .root = 7200});
        const auto& planned =
            dynamic_cast<const devices::SamplerBlueprint&>(*plan.tracks[0].instrument->blueprint);
        EXPECT_EQ(planned.instrument()->zones.size(), 1u);
        EXPECT_EQ(*planned.instrument(), piano);
    }
}

TEST(DeviceSpec, RefusesEffectsWithMissingOrUnusableParameters) {
    Song song;
    const auto track = song.track();
    const FakeSource source;
    auto& reverb = song.device(track, DeviceKind::reverb);
    ASSERT_TRUE(effect_spec(reverb, source, 120));
    EXPECT_EQ(ids_of(*effect_spec(reverb, source, 120)),
              (std::vector<std::uint32_t>{301, 302, 303, 304}));
    // Each broken value alone makes the reverb unbuildable: a decay of 9, a pre-delay of 0.3 and a
    // NaN decay are all refused. The defaults build, with settings 301 to 304.
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"decay", 9.0}, {"pre-delay", 0.3}, {"decay", std::nan("")}}) {
        auto broken = reverb;
        broken.parameters.insert_or_assign(ParameterName::builtin(name),
                                           ParameterValue::number(value));
        EXPECT_FALSE(effect_spec(broken, source, 120)) << name;
    }
    auto& eq = song.device(track, DeviceKind::equalizer);
    const auto eq_spec = effect_spec(eq, source, 120);
    ASSERT_TRUE(eq_spec);
    // Thirty settings, five per band, numbered in tens by band: the first band starts at 401, the
    // second band's first setting (index 5) is 411, and the last setting is 455.
    ASSERT_EQ(eq_spec->settings.size(), 30u);
    EXPECT_EQ(eq_spec->settings.front().number, 401u);
    EXPECT_EQ(eq_spec->settings[5].number, 411u);
    EXPECT_EQ(eq_spec->settings.back().number, 455u);

    auto& filter = song.device(track, DeviceKind::filter);
    filter.parameters.insert_or_assign(ParameterName::builtin("shape"),
                                       ParameterValue::choice("no-such-shape"));
    // An unknown filter shape makes the spec fail rather than fall back to some default shape.
    EXPECT_FALSE(effect_spec(filter, source, 120));
    auto& synth = song.device(track, DeviceKind::synth);
    // effect_spec refuses instruments even though device_spec builds the same synth.
    EXPECT_FALSE(effect_spec(synth, source, 120));
}

TEST(EffectChain, DropsDisabledAndUnbuildableEffectsAndPlacesTheRest) {
    Song song;
    const auto track = song.track();
    const auto source_track = song.track();
    auto& synth = song.device(track, DeviceKind::synth);
    synth.enabled = false;  // instruments play even when disabled
    auto& compressor = song.device(track, DeviceKind::compressor);
    auto& disabled = song.device(track, DeviceKind::gate);
    disabled.enabled = false;
    auto& ducker = song.device(track, DeviceKind::ducker);
    song.set(ducker, "source", ParameterValue::track(source_track));
    auto& gone = song.device(track, DeviceKind::compressor);
    // This second compressor listens to a track that does not exist. It still builds and keeps its
    // chain place, but it gets no sidechain link.
    song.set(gone, "source", ParameterValue::track(ObjectId{77, 77}));
    // The limiter is the master's only effect, so it sits at master index 0.
    auto& master_limiter = song.device(song.master(), DeviceKind::limiter);
    const FakeSource source;

    // Compiles afresh on every call, so the chain, places and sidechains follow the current edits
    // to song.record. places holds the expected places of the compressor, the ducker and the
    // second compressor, in that order; links holds the expected sidechains by chain index.
    auto check = [&](std::vector<std::optional<DevicePlace>> places,
                     std::vector<SidechainLink> links) {
        const PlaybackPlan plan = compile(song.record, source);
        EXPECT_TRUE(plan.tracks.at(0).instrument);
        // The chain holds three effects when the first compressor builds and two when it does not;
        // the disabled gate never counts.
        EXPECT_EQ(plan.tracks[0].chain.size(), 3u - (places[0] ? 0 : 1));
        EXPECT_EQ(plan.master_chain.size(), 1u);
        EXPECT_EQ(device_place(song.record, synth, source),
                  DevicePlace{place::Instrument{track_key(track)}});
        EXPECT_EQ(device_place(song.record, compressor, source), places[0]);
        // A disabled effect gets no place even though it stays among the track's devices.
        EXPECT_EQ(effect_place(song.record, disabled.id, source), std::nullopt);
        EXPECT_EQ(effect_place(song.record, ducker.id, source), places[1]);
        EXPECT_EQ(effect_place(song.record, gone.id, source), places[2]);
        // An instrument never has an effect place, while device_place still gives it Instrument.
        EXPECT_EQ(effect_place(song.record, synth.id, source), std::nullopt);
        EXPECT_EQ(effect_place(song.record, master_limiter.id, source),
                  DevicePlace{place::MasterEffect{0}});
        // effect_places must equal the answers for each effect with the unplaced ones left out, in
        // chain order.
        std::vector<std::pair<ObjectId, DevicePlace>> walked;
        for (const auto& [device, place] : {std::pair{compressor.id, places[0]}, {ducker.id, places[1]},
                                            {gone.id, places[2]}})
            if (place) walked.emplace_back(device, *place);
        EXPECT_EQ(effect_places(song.record, track, source), walked);
        EXPECT_EQ(effect_places(song.record, song.master(), source),
                  (std::vector<std::pair<ObjectId, DevicePlace>>{{master_limiter.id, place::MasterEffect{0}}}));
        // A link names the chain index of the listening effect and the key of the track it hears.
        ASSERT_EQ(plan.tracks[0].sidechains.size(), links.size());
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(plan.tracks[0].sidechains[i].device, links[i].device);
            EXPECT_EQ(plan.tracks[0].sidechains[i].source, links[i].source);
        }
    };
    const auto key = track_key(track);
    // The ducker sits at index 1 and is the only link.
    check({place::Effect{key, 0}, place::Effect{key, 1}, place::Effect{key, 2}},
          {{1, track_key(source_track)}});
    // Without its listen-low-cut the compressor is not built and the effects
    // after it move up.
    compressor.parameters.erase(ParameterName::builtin("listen-low-cut"));
    // With the compressor gone, the ducker and its link move up from index 1 to 0.
    check({std::nullopt, place::Effect{key, 0}, place::Effect{key, 1}},
          {{0, track_key(source_track)}});
}

TEST(DevicePlace, TheStudioPlacesEverythingButSamplers) {
    Song song;
    const auto track = song.track();
    auto& sampler = song.device(track, DeviceKind::sampler);
    const auto other = song.track();
    auto& synth = song.device(other, DeviceKind::synth);
    model::PluginIdentity identity;
    identity.name = "Verb";
    identity.id = "verb";
    auto plugin = *device::new_plugin(song.next(), other, model::OrderKey::middle(), identity);
    song.record.devices.emplace(plugin.id, plugin);
    // Only the plug-in in this list counts as running. Sampled instrument lookups give nullptr.
    const StudioPlanSource studio({plugin.id});
    // The studio knows no sampled instruments, so the sampler gets no place.
    EXPECT_EQ(device_place(song.record, sampler, studio), std::nullopt);
    EXPECT_EQ(device_place(song.record, synth, studio),
              DevicePlace{place::Instrument{track_key(other)}});
    // The plug-in is the other track's only effect, at index 0; the synth on that track is its
    // instrument and takes no effect index.
    EXPECT_EQ(effect_place(song.record, plugin.id, studio),
              (DevicePlace{place::Effect{track_key(other), 0}}));
    // With an empty running list the same plug-in has no place.
    EXPECT_EQ(effect_place(song.record, plugin.id, StudioPlanSource({})), std::nullopt);
}

// Replaces any curve already stored for this target and parameter with one point per pair, each
// keyed by a fresh id from the song.
void automate(Song& song, ObjectId target, std::string_view parameter,
              std::vector<std::pair<Rational, double>> points) {
    model::Curve curve;
    for (const auto& [at, value] : points) {
        const ObjectId id = song.next();
        curve.emplace(id, model::PointRecord{id, at, value});
    }
    song.record.automation[{target, ParameterName::builtin(parameter)}] = curve;
}

TEST(AutomationLanes, ResolveTargetsToPlacesAndKernelParameters) {
    Song song;
    const auto track = song.track();
    auto& compressor = song.device(track, DeviceKind::compressor);
    song.set(compressor, "threshold", ParameterValue::number(-12));
    auto& synth = song.device(track, DeviceKind::synth);
    auto& master_delay = song.device(song.master(), DeviceKind::delay);
    song.at(track).mixer.pan = 0.25f;
    song.at(song.master()).mixer.volume = -3;
    automate(song, compressor.id, "threshold", {{r(0), -20}, {r(4), -10}});
    automate(song, synth.id, "resonance", {{r(1), 0.5}});
    automate(song, master_delay.id, "feedback", {{r(0), 0.2}});
    automate(song, master_delay.id, "time", {{r(0), 0.2}});  // a choice: no lane
    automate(song, synth.id, "cutoff", {{r(0), 1e9}});       // out of range: no lane
    automate(song, track, "pan", {{r(2), -1}});
    automate(song, song.master(), "volume", {{r(2), -6}});
    automate(song, song.master(), "pan", {{r(2), -1}});        // the master has no pan
    automate(song, ObjectId{99, 99}, "volume", {{r(2), -6}});  // nothing there

    // Nine curves go in and four make no lane: the delay's time choice, the out-of-range cutoff,
    // the master's pan and the curve on a missing object.
    const auto lanes = compile(song.record, FakeSource{}).automation;
    // Map order: by target id, then parameter name.
    ASSERT_EQ(lanes.size(), 5u);
    const auto key = track_key(track);
    // Checks the target alternative, and for effect targets also its track and index, then the
    // kernel parameter id, every point, and the rest value against the stored mixer or device
    // setting.
    auto expect_lane = [](const AutomationLane& lane, AutomationTarget target,
                          std::uint32_t parameter, std::vector<std::pair<Rational, double>> points,
                          std::optional<double> rest) {
        EXPECT_EQ(lane.target.index(), target.index());
        if (auto* e = std::get_if<automation_target::EffectParameter>(&lane.target)) {
            EXPECT_EQ(e->track, std::get<automation_target::EffectParameter>(target).track);
            EXPECT_EQ(e->index, std::get<automation_target::EffectParameter>(target).index);
        }
        EXPECT_EQ(lane.parameter, parameter);
        ASSERT_EQ(lane.points.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(lane.points[i].at, points[i].first);
            EXPECT_DOUBLE_EQ(lane.points[i].value, points[i].second);
        }
        EXPECT_EQ(lane.rest.has_value(), rest.has_value());
        if (lane.rest && rest) {
            EXPECT_DOUBLE_EQ(*lane.rest, *rest);
        }
    };
    // Master volume uses parameter 0 and rests at its mixer setting of -3.
    expect_lane(lanes[0], automation_target::MasterVolume{}, 0, {{r(2), -6}}, -3);
    expect_lane(lanes[1], automation_target::TrackPan{key}, 0, {{r(2), -1}}, 0.25);
    // Threshold is kernel parameter 501 and rests at the stored -12, not at the curve's first
    // point.
    expect_lane(lanes[2], automation_target::EffectParameter{key, 0}, 501,
                {{r(0), -20}, {r(4), -10}}, -12);
    // The synth's resting resonance comes from its instrument settings, a float widened to double.
    expect_lane(lanes[3], automation_target::InstrumentParameter{key}, 103, {{r(1), 0.5}},
                static_cast<double>(std::get<model::InstrumentSettings::Synth>(
                                        device::instrument_settings(synth)->value)
                                        .resonance));
    expect_lane(lanes[4], automation_target::MasterEffectParameter{0}, 802, {{r(0), 0.2}},
                *device::number_parameter(master_delay, ParameterName::builtin("feedback")));
}

// A plug-in knob is automated in its own units: the lane goes to the
// plug-in's place with the knob's id, its values held within the knob's range.
TEST(AutomationLanes, APluginKnobIsALaneOfItsOwnValues) {
    Song song;
    const auto track = song.track();
    model::PluginIdentity identity;
    identity.name = "Gain";
    identity.id = "gain";
    // The clamping of 20 to 12 below shows that this knob's range tops out at 12.
    identity.knobs = {{"Gain", -60.0, 12.0, 0.0, false, 7}};
    auto plugin = *device::new_plugin(song.next(), track, model::OrderKey::middle(), identity);
    plugin.parameters.insert_or_assign(device::plugin_parameter_name(7), ParameterValue::number(-6));
    song.record.devices.emplace(plugin.id, plugin);
    const auto curve = [&](std::vector<std::pair<Rational, double>> points) {
        model::Curve made;
        for (const auto& [at, value] : points) {
            const ObjectId id = song.next();
            made.emplace(id, model::PointRecord{id, at, value});
        }
        return made;
    };
    song.record.automation[{plugin.id, device::plugin_parameter_name(7)}] = curve({{r(0), -60}, {r(4), 20}});
    song.record.automation[{plugin.id, device::plugin_parameter_name(8)}] = curve({{r(0), 1}});  // no such knob

    FakeSource source;
    EXPECT_TRUE(compile(song.record, source).automation.empty()) << "not running: nowhere to play it";
    source.plugins[plugin.id] = devices::shared_drum_kit_blueprint();
    const auto lanes = compile(song.record, source).automation;
    ASSERT_EQ(lanes.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<automation_target::EffectParameter>(lanes[0].target));
    EXPECT_EQ(std::get<automation_target::EffectParameter>(lanes[0].target).track, track_key(track));
    EXPECT_EQ(std::get<automation_target::EffectParameter>(lanes[0].target).index, 0u);
    EXPECT_EQ(lanes[0].parameter, 7u);
    ASSERT_EQ(lanes[0].points.size(), 2u);
    // -60 lies inside the range and is kept, 20 is held at the top of 12, and the rest value is
    // the stored -6.
    EXPECT_EQ(lanes[0].points[0].value, -60.0);
    EXPECT_EQ(lanes[0].points[1].value, 12.0);
    EXPECT_EQ(lanes[0].rest, -6.0);
}

}  // namespace
}  // namespace morvalet::plan

namespace morvalet::plan {
namespace {

TEST(EffectChain, PluginsListenToTheirSourceOnlyWithASidechainInput) {
    testing::Song song;
    const auto track = song.track();
    const auto kick = song.track();
    model::PluginIdentity identity;
    identity.name = "Pump";
    identity.id = "pump";
    identity.sidechain = true;
    auto with_input = *device::new_plugin(song.next(), track, model::OrderKey::middle(), identity);
    identity.sidechain = false;
    // Ordered after with_input, so with_input is chain index 0.
    auto without_input = *device::new_plugin(
        song.next(), track, order_key::between(with_input.order, std::nullopt), identity);
    // Both plug-ins store a source track, but only the one whose identity declares a sidechain
    // input gets a link.
    for (auto* plugin : {&with_input, &without_input}) {
        plugin->parameters.insert_or_assign(model::ParameterName::builtin("source"),
                                            model::ParameterValue::track(kick));
        song.record.devices.emplace(plugin->id, *plugin);
    }
    testing::FakeSource source;
    // Neither plug-in runs yet, so the chain is empty.
    EXPECT_TRUE(compile(song.record, source).tracks.at(0).chain.empty());  // not running yet
    source.plugins[with_input.id] = devices::shared_drum_kit_blueprint();
    source.plugins[without_input.id] = devices::shared_drum_kit_blueprint();
    const PlaybackPlan plan = compile(song.record, source);
    ASSERT_EQ(plan.tracks.at(0).chain.size(), 2u);
    ASSERT_EQ(plan.tracks[0].sidechains.size(), 1u);
    EXPECT_EQ(plan.tracks[0].sidechains[0].device, 0u);
    EXPECT_EQ(plan.tracks[0].sidechains[0].source, track_key(kick));
}

}  // namespace
}  // namespace morvalet::plan
