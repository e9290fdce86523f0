/*
 * Tests that build_engine_state turns hand-made playback plans into states with the expected
 * tracks, routing, lists and sound. Plans are made with the helpers track_plan, level_instrument
 * and test_effect. Most tests inspect the returned state directly. The first installs the state in
 * an Engine with apply_message and renders blocks with process_block to check one output sample.
 * The automation test also resolves lanes one by one with collect_automation against a built
 * state.
 */
#include "engine/build_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/block.hpp"
#include "engine/install.hpp"
#include "engine/messages.hpp"
#include "engine/plan_for_tests.hpp"
#include "units/rational.hpp"

namespace morvalet::engine {
namespace {

using rational::exact;
using testing::level_instrument;
using testing::test_effect;
using testing::track_plan;

// Every state here is built for this rate and largest block; at 48000 Hz the 480-frame ramp length
// checked below is 10 ms.
constexpr std::uint32_t rate = 48000;
constexpr std::uint64_t block = 256;
// A non-finite point value drops a whole lane, while a NaN rest value only empties the lane's
// default.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

plan::AutomationLane lane(plan::AutomationTarget target, std::vector<plan::CurvePoint> points,
                          std::optional<double> rest = std::nullopt) {
    return {target, 1, std::move(points), rest};
}

// Plays the state from beat 0 and gives the last output sample pair after
// `blocks` blocks.
std::pair<float, float> play(Engine& engine, std::unique_ptr<EngineState> state, int blocks) {
    (void)apply_message(engine, message::InstallState{std::move(state)});
    (void)apply_message(engine, message::Play{{0, 1}});
    // The buffers are reused for every block, so back() gives the final frame of the last block
    // rendered.
    std::vector<float> left(block), right(block);
    for (int i = 0; i < blocks; ++i) EXPECT_TRUE(process_block(engine, left, right).has_value());
    return {left.back(), right.back()};
}

TEST(BuildEngineState, PlanGivesItsSignalPath) {
    // Tracks 10 and 20 play into group 30; 10 also sends half into aux 40,
    // whose effect adds what track 20 plays on its sidechain. Track 20's
    // volume is automated to -6.02 dB, the master chain halves, and the
    // master gain is 0.8.
    plan::PlaybackPlan plan;
    plan.tracks.push_back(track_plan(10, level_instrument(0.1f)));
    plan.tracks[0].parent = 30;
    plan.tracks[0].sends = {{40, 0.5f}};
    plan.tracks.push_back(track_plan(20, level_instrument(0.2f)));
    plan.tracks[1].parent = 30;
    plan.tracks.push_back(track_plan(30, std::nullopt, {test_effect({.factor = 2.0f})}));
    plan.tracks.push_back(track_plan(40, std::nullopt, {test_effect()}));
    plan.tracks[3].sidechains = {{0, 20}};
    plan.master_chain.push_back(test_effect({.factor = 0.5f}));
    plan.master_gain = 0.8f;
    // -6.0206 dB is a linear factor of about 0.5, so track 20 plays 0.1 instead of 0.2; with two
    // equal points the lane holds that level throughout.
    plan.automation.push_back(lane(plan::automation_target::TrackVolume{20},
                                   {{exact(0, 1), -6.0206}, {exact(64, 1), -6.0206}}));

    std::unique_ptr<EngineState> state = routing::build_engine_state(std::move(plan), rate, block);
    ASSERT_EQ(state->tracks.size(), 4u);
    EXPECT_FALSE(state->routing.degraded);
    ASSERT_EQ(state->automation.size(), 1u);
    // The lane names track id 20 but stores its index, 1, the track's position in the plan.
    EXPECT_EQ(state->automation[0].track, 1u);

    Engine engine(rate, block);
    // Enough blocks for the track's gain ramp to settle on the automated value.
    const auto [left, right] = play(engine, std::move(state), 40);
    // group (0.1 + 0.2 / 2) × 2, aux 0.1 / 2 + 0.1, master × 0.5 × 0.8
    const float expected = (0.4f + 0.15f) * 0.5f * 0.8f;
    // Traced: group (0.1 + 0.1) × 2 = 0.4; aux 0.1 × 0.5 from the send plus 0.1 from the sidechain
    // = 0.15; master (0.4 + 0.15) × 0.5 × 0.8 = 0.22 on both sides.
    EXPECT_NEAR(left, expected, 1e-4);
    EXPECT_NEAR(right, expected, 1e-4);
}

// Links are (device index, source track id) pairs; the strip gets one sidechain input per distinct
// source in order of first appearance, and each device uses the input of its first link.
TEST(BuildEngineState, SidechainsAndLatencies) {
    plan::PlaybackPlan plan;
    plan.tracks.push_back(track_plan(5, level_instrument(0.1f)));
    plan.tracks.push_back(track_plan(6, level_instrument(0.1f)));
    plan.tracks.push_back(track_plan(7, level_instrument(0.1f)));
    plan.tracks.push_back(
        track_plan(8, std::nullopt,
                   {test_effect({.latency = -5}), test_effect({.latency = 12}), test_effect()}));
    // Two links on device 0: only the first counts; a link past the chain
    // still brings its source in.
    plan.tracks[3].sidechains = {{0, 6}, {0, 5}, {7, 7}, {2, 6}};
    plan.master_chain.push_back(test_effect({.latency = 4}));

    std::unique_ptr<EngineState> state = routing::build_engine_state(std::move(plan), rate, block);
    const EngineTrack& track = state->tracks[3];
    ASSERT_TRUE(track.sidechain.has_value());
    using Assignment = std::optional<std::size_t>;
    // Device 0 takes its first link (source 6, input 0), device 1 has none, and device 2 links to
    // 6 again and shares input 0; the links to 5 and to device 7 only add inputs 1 and 2.
    EXPECT_EQ(track.sidechain->assignments, (std::vector<Assignment>{0, std::nullopt, 0}));
    EXPECT_EQ(track.sidechain->left.size(), block);
    EXPECT_EQ(track.sidechain->right.size(), block);
    // Track 0 is only a source, so it gets no sidechain part.
    EXPECT_FALSE(state->tracks[0].sidechain.has_value());
    EXPECT_FALSE(state->routing.degraded);
    // Port k + 2 carries source k: 6, 5, 7.
    const std::uint64_t expected_sources[] = {6, 5, 7};
    // Only ports from 2 up are counted as sidechain inputs; the port minus 2 indexes
    // expected_sources.
    for (const routing::RoutingStep& step : state->routing.steps) {
        if (step.role.kind != routing::NodeRole::Kind::Strip || step.role.track != 3) continue;
        int sidechain_inputs = 0;
        for (const routing::RoutingInput& input : step.inputs) {
            if (input.port < 2) continue;
            ++sidechain_inputs;
            ASSERT_LT(input.port - 2u, 3u);
            EXPECT_EQ(input.producer.track, expected_sources[input.port - 2]);
        }
        EXPECT_EQ(sidechain_inputs, 3);
    }
    // Pairs are (track id, frames): the -5 adds nothing, so track 8 reports 12; track 5 has no
    // effects and reports 0.
    EXPECT_EQ(state->track_latencies[3], (std::pair<std::uint64_t, std::int64_t>{8, 12}));
    EXPECT_EQ(state->track_latencies[0], (std::pair<std::uint64_t, std::int64_t>{5, 0}));
    // 12 from track 8's chain plus 4 from the master chain gives 16.
    EXPECT_EQ(state->routing.total_latency, 16);
}

TEST(BuildEngineState, TracksGainsAndRequests) {
    plan::PlaybackPlan plan;
    plan.tracks.push_back(track_plan(1, level_instrument(0.1f), {test_effect({.meter = -3.0f})}));
    // A NaN gain silences the track: both targets are 0.
    plan.tracks[0].gain = std::numeric_limits<float>::quiet_NaN();
    plan.tracks.push_back(
        track_plan(2, std::nullopt, {test_effect(), test_effect({.meter = 1.0f})}));
    plan.tracks[1].gain = 0.5f;
    // Pan 1 gives theta π/2: the left gain is a single-precision cos(π/2), near but not exactly 0,
    // hence the tolerance below; the right is 0.5 × √2.
    plan.tracks[1].pan = 1.0f;
    plan.tracks.push_back(track_plan(3, level_instrument(0.1f)));
    plan.tracks[2].audible = false;
    // A later track with an id already used takes the id's place.
    plan.tracks.push_back(track_plan(2));
    // Pan -1 with the default gain 1 gives theta 0: left √2, right exactly 0.
    plan.tracks[3].pan = -1.0f;
    plan.master_chain = {test_effect(), test_effect({.meter = 0.0f})};

    std::unique_ptr<EngineState> state = routing::build_engine_state(std::move(plan), rate, block);
    ASSERT_EQ(state->tracks.size(), 4u);
    EXPECT_EQ(state->tracks[0].left.target(), 0.0f);
    EXPECT_EQ(state->tracks[0].right.target(), 0.0f);
    EXPECT_LT(std::fabs(state->tracks[1].left.target()), 1e-7f);
    EXPECT_FLOAT_EQ(state->tracks[1].right.target(), 0.5f * 1.4142135f);
    EXPECT_EQ(state->tracks[2].left.target(), 0.0f);
    EXPECT_EQ(state->tracks[2].right.target(), 0.0f);
    EXPECT_FLOAT_EQ(state->tracks[3].left.target(), 1.4142135f);
    EXPECT_EQ(state->tracks[3].right.target(), 0.0f);
    for (const EngineTrack& track : state->tracks) {
        // Ramps start at their targets, so a fresh state plays at its gains from the first frame.
        EXPECT_EQ(track.left.current(), track.left.target());
        EXPECT_TRUE(track.left.is_idle());
        EXPECT_EQ(track.left.length(), 480u);
        EXPECT_EQ(track.events.capacity(), 1024u);
        EXPECT_EQ(track.device_times.size(), track.devices.size());
    }
    // Id 2 maps to index 3, the later of its two tracks; the map holds the three distinct ids.
    EXPECT_EQ(state->track_map.at(2), 3u);
    EXPECT_EQ(state->track_map.size(), 3u);
    EXPECT_EQ(state->tracks[1].devices.size(), 2u);
    EXPECT_EQ(static_cast<testing::TestEffect&>(*state->tracks[0].devices[0]).meter_value, -3.0f);

    ASSERT_EQ(state->track_peaks.size(), 4u);
    // Peaks are one per track in track order and carry the track id, not the index.
    EXPECT_EQ(state->track_peaks[3].track, 2u);
    EXPECT_EQ(state->master_times.size(), 2u);

    using Kind = MeteredKind;
    const auto entries = [](const std::vector<MeterReading>& list) {
        std::vector<std::tuple<Kind, std::uint64_t, std::uint64_t>> out;
        for (const MeterReading& r : list) out.emplace_back(r.kind, r.track, r.device);
        return out;
    };
    using Entry = std::tuple<Kind, std::uint64_t, std::uint64_t>;
    // Only devices that set a meter value are requested, 0 and negative values included, as (kind,
    // track id or 0 for the master, device index).
    EXPECT_EQ(entries(state->meter_requests), (std::vector<Entry>{{Kind::track_device, 1, 0},
                                                                  {Kind::track_device, 2, 1},
                                                                  {Kind::master_device, 0, 1}}));
    // Every instrument and device is requested, each track's instrument before its devices, then
    // the master chain.
    EXPECT_EQ(entries(state->load_requests), (std::vector<Entry>{{Kind::instrument, 1, 0},
                                                                 {Kind::track_device, 1, 0},
                                                                 {Kind::track_device, 2, 0},
                                                                 {Kind::track_device, 2, 1},
                                                                 {Kind::instrument, 3, 0},
                                                                 {Kind::master_device, 0, 0},
                                                                 {Kind::master_device, 0, 1}}));
}

// With no tracks the routing holds only the master step, while the master chain's meter and load
// requests remain.
TEST(BuildEngineState, EmptyPlanHasOnlyTheMaster) {
    plan::PlaybackPlan plan;
    plan.master_chain = {test_effect({.meter = 2.0f})};
    plan.master_gain = 0.25f;
    std::unique_ptr<EngineState> state = routing::build_engine_state(std::move(plan), rate, block);
    EXPECT_TRUE(state->tracks.empty());
    EXPECT_TRUE(state->track_peaks.empty());
    ASSERT_EQ(state->routing.steps.size(), 1u);
    EXPECT_EQ(state->routing.steps[0].role.kind, routing::NodeRole::Kind::Master);
    EXPECT_EQ(state->meter_requests.size(), 1u);
    EXPECT_EQ(state->load_requests.size(), 1u);
    EXPECT_EQ(state->master_gain, 0.25f);
    EXPECT_EQ(state->sample_rate, rate);
    EXPECT_EQ(state->largest_block, block);
    // Even with no tempo data the timeline holds at least one segment.
    EXPECT_FALSE(state->timeline.segments.empty());
}

TEST(BuildEngineState, AutomationIsKeptOnlyWhenItsTargetAndPointsAreSound) {
    namespace at = plan::automation_target;
    const std::vector<plan::CurvePoint> good = {{exact(0, 1), 1.0}, {exact(4, 1), 2.0}};
    struct Case {
        const char* name;
        plan::AutomationLane entry;
        bool kept;
    };
    // Equal positions are kept, since points need only not decrease; a position going back or an
    // infinite value drops the lane.
    const Case cases[] = {
        {"instrument of a track with one", lane(at::InstrumentParameter{1}, good), true},
        {"instrument of a track without", lane(at::InstrumentParameter{2}, good), false},
        {"last device", lane(at::EffectParameter{1, 1}, good), true},
        {"device index at the count", lane(at::EffectParameter{1, 2}, good), false},
        {"master device", lane(at::MasterEffectParameter{0}, good), true},
        {"master device past the chain", lane(at::MasterEffectParameter{1}, good), false},
        {"volume of an unknown track", lane(at::TrackVolume{9}, good), false},
        {"pan", lane(at::TrackPan{2}, good), true},
        {"master volume", lane(at::MasterVolume{}, good), true},
        {"no points", lane(at::MasterVolume{}, {}), false},
        {"equal positions",
         lane(at::MasterVolume{}, {{exact(1, 1), 0.0}, {exact(1, 1), 1.0}, {exact(2, 1), 0.0}}),
         true},
        {"decreasing positions", lane(at::MasterVolume{}, {{exact(2, 1), 0.0}, {exact(1, 1), 1.0}}),
         false},
        {"infinite value", lane(at::MasterVolume{}, {{exact(0, 1), infinity}}), false},
    };
    plan::PlaybackPlan plan;
    // Track 1 has an instrument and two effects, track 2 no instrument, and the master chain one
    // effect, so a device index must be below its chain's length.
    plan.tracks.push_back(track_plan(1, level_instrument(0.1f), {test_effect(), test_effect()}));
    plan.tracks.push_back(track_plan(2));
    plan.master_chain = {test_effect()};
    // Built from a copy so that the plan can take the cases and be built again below.
    std::unique_ptr<EngineState> state = routing::build_engine_state(plan, rate, block);
    for (const Case& c : cases) {
        EXPECT_EQ(routing::collect_automation(c.entry, *state).has_value(), c.kept) << c.name;
    }

    // Kept lanes come in plan order with their targets resolved.
    for (const Case& c : cases) plan.automation.push_back(c.entry);
    plan.automation.push_back(lane(at::TrackPan{2}, {{exact(1, 2), 0.25}}, nan));
    plan.automation.push_back(lane(at::EffectParameter{1, 1}, {{exact(3, 4), 0.5}}, 0.75));
    state = routing::build_engine_state(std::move(plan), rate, block);
    // Six cases are kept, so the two lanes added last sit at indices 6 and 7.
    ASSERT_EQ(state->automation.size(), 8u);
    const AutomationLane& pan = state->automation[6];
    EXPECT_EQ(pan.kind, AutomationKind::track_pan);
    EXPECT_EQ(pan.track, 1u);
    EXPECT_FALSE(pan.default_value.has_value());
    const AutomationLane& device = state->automation[7];
    EXPECT_EQ(device.kind, AutomationKind::device_parameter);
    EXPECT_EQ(device.track, 0u);
    EXPECT_EQ(device.device, 1u);
    EXPECT_EQ(device.parameter, 1u);
    EXPECT_EQ(device.default_value, 0.75);
    ASSERT_EQ(device.points.size(), 1u);
    // The rational position 3/4 beats becomes the double 0.75.
    EXPECT_EQ(device.points[0].position, 0.75);
    EXPECT_EQ(device.points[0].value, 0.5);
}

}  // namespace
}  // namespace morvalet::engine
