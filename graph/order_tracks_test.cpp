/*
 * Tests order_tracks, which builds a Routing from RoutingTrack descriptions. Helpers make tracks,
 * find a step by identity and list a step's producers per port, so tests can say which strips feed
 * which ports. The cases cover plain and nested groups, parents and sends that cannot be followed,
 * and loops that force later attempts to drop sidechains or sends. They also cover summed send
 * levels, latency compensation with its range and byte budget, and tracks that share an id. The
 * budget test also runs mix_inputs to show which inputs arrive late.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph/routing.hpp"

namespace morvalet::routing {
namespace order_tracks_test {

using Kind = NodeRole::Kind;

// Gain ramps are sample_rate / 100 frames long, so 480 frames here.
constexpr std::uint32_t rate = 48'000;
// Passed as largest_block, so buffers and scratch vectors get this many frames.
constexpr std::uint64_t block = 256;

RoutingTrack track(std::uint64_t id, std::optional<std::uint64_t> parent = std::nullopt) {
    RoutingTrack t;
    t.id = id;
    t.parent = parent;
    return t;
}

// Returns the first step with that identity. When there is none, the test is failed and the first
// step is returned so the test can go on.
const RoutingStep& step_of(const Routing& routing, NodeRole identity) {
    for (const auto& step : routing.steps) {
        if (step.identity == identity) return step;
    }
    ADD_FAILURE() << "no step with that identity";
    return routing.steps.front();
}

NodeRole strip(std::uint64_t id) { return {Kind::Strip, id}; }
NodeRole source(std::uint64_t id) { return {Kind::Source, id}; }
const NodeRole master{Kind::Master, 0};

// Producers in the step's input order, which pack builds port by port.
std::vector<NodeRole> producers(const RoutingStep& step, std::uint16_t port) {
    std::vector<NodeRole> found;
    for (const auto& input : step.inputs) {
        if (input.port == port) found.push_back(input.producer);
    }
    return found;
}

// Counts the send and sidechain inputs of all steps. Port 0 is the plain signal path.
std::size_t inputs_on_ports_above_0(const Routing& routing) {
    std::size_t count = 0;
    for (const auto& step : routing.steps) {
        for (const auto& input : step.inputs) count += input.port > 0 ? 1 : 0;
    }
    return count;
}

TEST(OrderTracks, NoTracksIsTheMasterAloneWithAClickDelayOnlyForItsLatency) {
    // Latency 0 is not compensable and gets no click line. 1 and 100 each get one line of latency
    // + 1 samples.
    for (const std::int64_t latency : {0, 1, 100}) {
        const Routing routing = order_tracks({}, latency, rate, block);
        ASSERT_EQ(routing.steps.size(), 1u);
        EXPECT_EQ(routing.steps[0].role, master);
        EXPECT_TRUE(routing.steps[0].inputs.empty());
        EXPECT_EQ(routing.steps[0].output, std::optional<std::uint32_t>(0));
        ASSERT_EQ(routing.buffers.size(), 1u);
        EXPECT_EQ(routing.buffers[0].left, std::vector<float>(block, 0.0f));
        EXPECT_EQ(routing.buffers[0].right.size(), block);
        EXPECT_EQ(routing.scratch_left.size(), block);
        EXPECT_EQ(routing.scratch_right.size(), block);
        EXPECT_EQ(routing.total_latency, latency);
        EXPECT_EQ(routing.click_delay.has_value(), latency >= 1) << latency;
        if (routing.click_delay) {
            EXPECT_EQ(routing.click_delay->delay(), static_cast<std::size_t>(latency));
            EXPECT_EQ(routing.click_delay->capacity(), static_cast<std::size_t>(latency) + 1);
        }
        // With no tracks nothing is dropped, so even latency 100 is not degraded.
        EXPECT_FALSE(routing.degraded);
    }
}

TEST(OrderTracks, TwoPlainTracksPlayIntoTheMaster) {
    const Routing routing = order_tracks({track(10), track(20)}, 0, rate, block);
    ASSERT_EQ(routing.steps.size(), 5u);
    const std::vector<NodeRole> roles{
        {Kind::Source, 0}, {Kind::Source, 1}, {Kind::Strip, 0}, {Kind::Strip, 1}, master};
    const std::vector<NodeRole> identities{source(10), source(20), strip(10), strip(20), master};
    // The master writes buffer 1 again. That was source 20's output, which strip 20 has already
    // read.
    const std::vector<std::uint32_t> outputs{0, 1, 2, 3, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(routing.steps[i].role, roles[i]) << i;
        EXPECT_EQ(routing.steps[i].identity, identities[i]) << i;
        EXPECT_EQ(routing.steps[i].output, outputs[i]) << i;
    }
    ASSERT_EQ(routing.steps[2].inputs.size(), 1u);
    EXPECT_EQ(routing.steps[2].inputs[0].buffer, 0u);
    EXPECT_EQ(routing.steps[2].inputs[0].producer, source(10));
    EXPECT_EQ(routing.steps[3].inputs[0].buffer, 1u);
    const RoutingStep& last = routing.steps[4];
    ASSERT_EQ(last.inputs.size(), 2u);
    EXPECT_EQ(last.inputs[0].buffer, 2u);
    EXPECT_EQ(last.inputs[1].buffer, 3u);
    EXPECT_EQ(producers(last, 0), (std::vector<NodeRole>{strip(10), strip(20)}));
    for (const auto& input : last.inputs) {
        EXPECT_FALSE(input.send);
        EXPECT_FALSE(input.delay_lines.has_value());
    }
    // Four buffers serve five outputs because buffer 1 is reused.
    EXPECT_EQ(routing.buffers.size(), 4u);
    // The total latency is 0, so there is no click line.
    EXPECT_FALSE(routing.click_delay.has_value());
    EXPECT_FALSE(routing.degraded);
}

TEST(OrderTracks, NestedGroupsRenderInnermostFirst) {
    // 1 is the outer group, 2 a group inside it, 3 a track inside 2.
    const Routing routing = order_tracks({track(1), track(2, 1), track(3, 2)}, 0, rate, block);
    EXPECT_FALSE(routing.degraded);
    std::vector<NodeRole> strips;
    for (const auto& step : routing.steps) {
        if (step.identity.kind != Kind::Source) strips.push_back(step.identity);
    }
    // Sources are filtered out. The innermost group's strip comes first, since each group reads
    // its child's output.
    EXPECT_EQ(strips, (std::vector<NodeRole>{strip(3), strip(2), strip(1), master}));
    // A group reads its own source first, then its child strip.
    EXPECT_EQ(producers(step_of(routing, strip(2)), 0),
              (std::vector<NodeRole>{source(2), strip(3)}));
    EXPECT_EQ(producers(step_of(routing, strip(1)), 0),
              (std::vector<NodeRole>{source(1), strip(2)}));
    EXPECT_EQ(producers(step_of(routing, master), 0), (std::vector<NodeRole>{strip(1)}));
}

TEST(OrderTracks, ParentsThatCannotBeFollowedFallBackToTheMaster) {
    struct Case {
        const char* name;
        std::vector<RoutingTrack> tracks;
    };
    // Each case leaves every parent unfollowable, so every strip plays into the master and the
    // routing is degraded.
    const Case cases[] = {
        {"own parent", {track(7, 7)}},
        {"missing parent", {track(7, 99)}},
        // A cycle through groups: only the attempt without groups schedules.
        {"groups naming each other", {track(1, 2), track(2, 1)}},
    };
    for (const Case& c : cases) {
        // For the groups that name each other, the first three attempts keep groups and fail to
        // schedule, and the fourth drops groups.
        const Routing routing = order_tracks(c.tracks, 0, rate, block);
        EXPECT_TRUE(routing.degraded) << c.name;
        std::vector<NodeRole> expected;
        for (const auto& t : c.tracks) expected.push_back(strip(t.id));
        EXPECT_EQ(producers(step_of(routing, master), 0), expected) << c.name;
    }
}

TEST(OrderTracks, SendsIntoEachOtherDropEverySendAndSidechain) {
    std::vector<RoutingTrack> tracks{track(1), track(2), track(3)};
    // Tracks 1 and 2 send to each other. Dropping sidechains still leaves the loop, so the third
    // attempt, which drops sends as well, is the one used.
    tracks[0].sends = {{2, 1.0f}};
    tracks[1].sends = {{1, 1.0f}};
    // Not on the cycle, and still left out with every other send.
    tracks[2].sends = {{1, 0.5f}};
    // This sidechain is on no loop, but the third attempt has sidechains off too.
    tracks[2].sidechain_sources = {1};
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_TRUE(routing.degraded);
    // Ports above 0 carry only sends and sidechains, and none are left.
    EXPECT_EQ(inputs_on_ports_above_0(routing), 0u);
    EXPECT_EQ(producers(step_of(routing, master), 0),
              (std::vector<NodeRole>{strip(1), strip(2), strip(3)}));
}

TEST(OrderTracks, SidechainThatClosesACycleIsDroppedAndTheSendKept) {
    // 1 sends to 2, and a device of 1 listens to 2.
    std::vector<RoutingTrack> tracks{track(1), track(2)};
    // Strip 1 feeds strip 2's port 1 and strip 2 feeds strip 1's port 2, which is a loop. The
    // second attempt drops the sidechain and schedules.
    tracks[0].sends = {{2, 0.5f}};
    tracks[0].sidechain_sources = {2};
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_TRUE(routing.degraded);
    EXPECT_EQ(producers(step_of(routing, strip(2)), 1), (std::vector<NodeRole>{strip(1)}));
    EXPECT_TRUE(producers(step_of(routing, strip(1)), 2).empty());
}

TEST(OrderTracks, SidechainSourcesArriveOnTheirPorts) {
    std::vector<RoutingTrack> tracks{track(1), track(2), track(3)};
    // Sidechain k lands on port k + 2: source 2 is k = 0, on port 2, and source 1 is on port 3.
    tracks[2].sidechain_sources = {2, 1};
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_FALSE(routing.degraded);
    const RoutingStep& listener = step_of(routing, strip(3));
    EXPECT_EQ(producers(listener, 2), (std::vector<NodeRole>{strip(2)}));
    EXPECT_EQ(producers(listener, 3), (std::vector<NodeRole>{strip(1)}));
    // A sidechain source is read by its listener, and still plays into the master.
    EXPECT_EQ(producers(step_of(routing, master), 0),
              (std::vector<NodeRole>{strip(1), strip(2), strip(3)}));
}

TEST(OrderTracks, SendsToOneTargetMakeOneInputAtTheirSummedLevel) {
    std::vector<RoutingTrack> tracks{track(1), track(2), track(3), track(4)};
    // 0.5 and 0.25 into track 3 make one input at 0.75.
    tracks[0].sends = {{3, 0.5f}, {3, 0.25f}};
    // NaN becomes level 0, but the input is still made.
    tracks[1].sends = {{3, std::numeric_limits<float>::quiet_NaN()}};
    tracks[3].sends = {{99, 1.0f}};  // names no track
    const Routing routing = order_tracks(tracks, 0, rate, block);
    // Degraded only because of the send to 99.
    EXPECT_TRUE(routing.degraded);
    const RoutingStep& target = step_of(routing, strip(3));
    ASSERT_EQ(producers(target, 1), (std::vector<NodeRole>{strip(1), strip(2)}));
    // inputs[0] is the target's own source on port 0, so the two sends follow at indices 1 and 2.
    const RoutingInput& first = target.inputs[1];
    const RoutingInput& second = target.inputs[2];
    EXPECT_TRUE(first.send);
    EXPECT_EQ(first.gain.current(), 0.75f);
    EXPECT_EQ(first.gain.target(), 0.75f);
    // A ramp built at its own level has nowhere to go, so it is idle.
    EXPECT_TRUE(first.gain.is_idle());
    // 48,000 / 100 = 480 frames, and at 44,100 Hz it is 441.
    EXPECT_EQ(first.gain.length(), 480u);
    EXPECT_EQ(second.gain.current(), 0.0f);
    // The sample rate changes ramp lengths only, not the steps.
    EXPECT_EQ(order_tracks(tracks, 0, 44'100, block).steps.size(), routing.steps.size());
    EXPECT_EQ(step_of(order_tracks(tracks, 0, 44'100, block), strip(3)).inputs[1].gain.length(),
              441u);
}

TEST(OrderTracks, FasterPathsIntoAGroupAreDelayedToTheSlowChild) {
    std::vector<RoutingTrack> tracks{track(1), track(2, 1), track(3, 1)};
    // Track 2 is 64 frames late, so the group's source and track 3 must wait for it.
    tracks[1].strip_latency = 64;
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_FALSE(routing.degraded);
    const RoutingStep& group = step_of(routing, strip(1));
    ASSERT_EQ(producers(group, 0), (std::vector<NodeRole>{source(1), strip(2), strip(3)}));
    for (const RoutingInput& input : group.inputs) {
        const bool slow = input.producer == strip(2);
        // Only the slowest path goes without a line. The others get a 64-frame delay in lines of
        // 65 samples.
        ASSERT_EQ(input.delay_lines.has_value(), !slow);
        if (slow) continue;
        EXPECT_EQ(input.delay_lines->left.delay(), 64u);
        EXPECT_EQ(input.delay_lines->left.capacity(), 65u);
        EXPECT_EQ(input.delay_lines->right.capacity(), 65u);
    }
    // The group's output is already aligned, so the master's input needs no line.
    EXPECT_FALSE(step_of(routing, master).inputs.at(0).delay_lines.has_value());
    EXPECT_EQ(routing.total_latency, 64);
    ASSERT_TRUE(routing.click_delay.has_value());
    EXPECT_EQ(routing.click_delay->delay(), 64u);
}

TEST(OrderTracks, DelaysTooLongToCompensateAreLeftOut) {
    std::vector<RoutingTrack> tracks{track(1), track(2)};
    // Track 1's path into the master is one frame longer than longest_delay, so strip 2's path
    // would need a delay no line may hold.
    tracks[0].source_latency = longest_delay + 1;
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_TRUE(routing.degraded);
    for (const auto& input : step_of(routing, master).inputs)
        EXPECT_FALSE(input.delay_lines.has_value());
    // The latency is still reported, but the click line is left out as too long.
    EXPECT_EQ(routing.total_latency, longest_delay + 1);
    EXPECT_FALSE(routing.click_delay.has_value());
}

TEST(OrderTracks, AbsurdLatenciesDoNotOverflow) {
    std::vector<RoutingTrack> tracks{track(1), track(2)};
    // int64 maximum latencies on a source, its strip and the master. The routing still has all
    // five steps, and its total is the maximum itself.
    tracks[0].source_latency = std::numeric_limits<std::int64_t>::max();
    tracks[0].strip_latency = std::numeric_limits<std::int64_t>::max();
    const Routing routing =
        order_tracks(tracks, std::numeric_limits<std::int64_t>::max(), rate, block);
    EXPECT_TRUE(routing.degraded);
    EXPECT_EQ(routing.steps.size(), 5u);
    EXPECT_EQ(routing.total_latency, std::numeric_limits<std::int64_t>::max());
}

TEST(OrderTracks, NegativeLatencyGivesTheEmptyDegradedRouting) {
    std::vector<RoutingTrack> tracks{track(1)};
    // A negative latency makes every attempt fail to schedule, so the empty fallback comes back.
    tracks[0].strip_latency = -1;
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_TRUE(routing.degraded);
    EXPECT_TRUE(routing.steps.empty());
    EXPECT_TRUE(routing.buffers.empty());
    // Even the empty routing has scratch vectors of largest_block.
    EXPECT_EQ(routing.scratch_left, std::vector<float>(block, 0.0f));
    EXPECT_EQ(routing.scratch_right.size(), block);
    EXPECT_FALSE(routing.click_delay.has_value());
    EXPECT_EQ(routing.total_latency, 0);
}

TEST(OrderTracks, TracksSharingAnIdKeepTheirOwnSendLevels) {
    // Tracks 0 and 1 both have id 5: each sends to 6 at its own level, and
    // a send to 5 reaches the later one.
    std::vector<RoutingTrack> tracks{track(5), track(5), track(6), track(7)};
    tracks[0].sends = {{6, 0.5f}};
    tracks[1].sends = {{6, 0.25f}};
    tracks[3].sends = {{5, 0.125f}};
    const Routing routing = order_tracks(tracks, 0, rate, block);
    EXPECT_FALSE(routing.degraded);
    const RoutingStep& target = step_of(routing, strip(6));
    // Both strips with id 5 feed track 6, with levels from their own index pairs (0, 2) and (1,
    // 2).
    ASSERT_EQ(producers(target, 1), (std::vector<NodeRole>{strip(5), strip(5)}));
    EXPECT_EQ(target.inputs[1].gain.current(), 0.5f);
    EXPECT_EQ(target.inputs[2].gain.current(), 0.25f);
    for (const auto& step : routing.steps) {
        if (step.identity != strip(5)) continue;
        // Only the track at index 1 receives track 7's send.
        EXPECT_EQ(producers(step, 1).size(), step.role.track == 1 ? 1u : 0u);
    }
}

TEST(OrderTracks, DelayLinesStayWithinTheBudget) {
    // A group of four children, one 100 frames late: the group's own source
    // and its three quick children each want a pair of 101-sample lines,
    // and the metronome one line of 101 samples.
    constexpr std::size_t pair = 2 * 101 * sizeof(float);
    constexpr std::size_t click = 101 * sizeof(float);
    std::vector<RoutingTrack> tracks{track(1), track(2, 1), track(3, 1), track(4, 1), track(5, 1)};
    tracks[1].strip_latency = 100;
    struct Case {
        std::size_t budget;
        bool click_delay;
        std::size_t lines;
        bool degraded;
    };
    // The click line is taken first, then pairs in input order. One byte short of four pairs
    // leaves three. Exactly the click line leaves no pair, and one byte less loses the click too.
    const Case cases[] = {
        {delay_line_budget, true, 4, false},
        {click + 4 * pair, true, 4, false},
        {click + 4 * pair - 1, true, 3, true},
        {click + 2 * pair, true, 2, true},
        {click, true, 0, true},
        {click - 1, false, 0, true},
        {0, false, 0, true},
    };
    // Longer than the 100-frame delay, so one block shows both the silent frames and the delayed
    // ones.
    constexpr std::size_t frames = 128;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        Routing routing = order_tracks(tracks, 0, rate, frames, c.budget);
        EXPECT_EQ(routing.click_delay.has_value(), c.click_delay);
        EXPECT_EQ(routing.degraded, c.degraded);
        EXPECT_EQ(routing.total_latency, 100);

        std::size_t group = 0;
        while (routing.steps[group].identity != strip(1)) ++group;
        // Lines go to the inputs in schedule order; once the budget is out
        // every later input goes without.
        std::size_t lines = 0;
        bool ran_out = false;
        float expected_late = 0.0f;  // written into inputs that get lines
        float expected_now = 0.0f;   // and into those that do not
        // Fills each group input's buffer with 1 for the slow child and 10 for the rest, adding
        // each value to the total expected at once or from frame 100 on.
        for (const RoutingInput& input : routing.steps[group].inputs) {
            const bool slow = input.producer == strip(2);
            if (!slow) {
                if (input.delay_lines) {
                    EXPECT_FALSE(ran_out);
                    EXPECT_EQ(input.delay_lines->left.delay(), 100u);
                    ++lines;
                } else {
                    ran_out = true;
                }
            } else {
                EXPECT_FALSE(input.delay_lines.has_value());
            }
            const float value = slow ? 1.0f : 10.0f;
            (input.delay_lines ? expected_late : expected_now) += value;
            auto& buffer = routing.buffers[input.buffer];
            std::fill(buffer.left.begin(), buffer.left.end(), value);
            std::fill(buffer.right.begin(), buffer.right.end(), value);
        }
        EXPECT_EQ(lines, c.lines);

        // Inputs with lines arrive 100 frames late; the rest are still
        // summed, at once.
        std::vector<float> left(frames), right(frames);
        mix_inputs(routing, group, left, right);
        for (std::size_t i = 0; i < frames; ++i) {
            // For example, with 3 lines, the uncompensated quick input plus the slow child give 11
            // before frame 100 and 11 + 30 = 41 after it.
            ASSERT_EQ(left[i], i < 100 ? expected_now : expected_now + expected_late) << i;
        }
        EXPECT_EQ(right, left);
    }
}

TEST(OrderTracks, ARoutingWithoutDelaysNeedsNoBudget) {
    std::vector<RoutingTrack> tracks{track(1), track(2, 1), track(3, 1)};
    // Every latency is 0, so no input needs a line and there is no click line. A zero budget costs
    // nothing and nothing is degraded.
    const Routing routing = order_tracks(tracks, 0, rate, block, 0);
    EXPECT_FALSE(routing.degraded);
    EXPECT_FALSE(routing.click_delay.has_value());
}

}  // namespace
}  // namespace morvalet::routing
