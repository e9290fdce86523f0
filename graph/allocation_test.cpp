// Mixing runs on the audio thread: once the routing is built, summing its
// inputs must never allocate or free. The allocation counter watches it.
#include <gtest/gtest.h>

#include <vector>

#include "base/allocation_counter_for_tests.hpp"

#include "graph/routing.hpp"

using morvalet::base::testing::AllocationScope;
using morvalet::base::testing::no_allocations;

namespace morvalet::routing {
namespace {

TEST(AudioThreadAllocations, MixingEveryStepAllocatesNothing) {
    // A group with a slow child (delay lines), a send with a moving ramp and
    // a sidechain: every kind of input.
    std::vector<RoutingTrack> tracks(4);
    for (std::uint64_t j = 0; j < 4; ++j) tracks[j].id = j + 1;
    tracks[1].parent = 1;
    tracks[1].strip_latency = 32;
    tracks[2].parent = 1;
    tracks[2].sends = {{4, 0.5f}};
    tracks[3].sidechain_sources = {2};
    Routing routing = order_tracks(tracks, 0, 48'000, 256);
    ASSERT_FALSE(routing.degraded);
    std::vector<float> left(256), right(256);

    AllocationScope scope;
    for (int block = 0; block < 4; ++block) {
        for (std::size_t step = 0; step < routing.steps.size(); ++step) {
            for (RoutingInput& input : routing.steps[step].inputs) {
                if (input.send) input.gain.set_target(block % 2 ? 0.25f : 1.0f);
            }
            mix_inputs(routing, step, left, right);
        }
    }
    EXPECT_EQ(scope.count(), no_allocations);
}

}  // namespace
}  // namespace morvalet::routing
