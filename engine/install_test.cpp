// Installing a large state over a large one: what stays carries on, what is
// new starts fresh, and the audio thread neither allocates nor frees.
#include "engine/install.hpp"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"
#include "engine/engine_for_tests.hpp"
#include "engine/messages.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::engine {
namespace install_test {

using routing::NodeRole;
using routing::RoutingInput;
using routing::RoutingStep;

constexpr std::uint32_t rate = 48000;
constexpr std::uint64_t block = 64;
constexpr std::uint64_t aux = 1;
constexpr std::uint64_t shared_id = 7777;
constexpr std::size_t delay = 16;
constexpr float send_level = 0.3f;

// 64 groups of a group track and 7 children (512 tracks), each child
// sending to one aux track and the first child of each group 16 frames
// late, so that the group's other inputs have delay lines. Groups from
// `renamed` on take new ids. `shared` tracks share one id and send too.
std::unique_ptr<EngineState> make_state(std::size_t renamed, int shared) {
    auto state = std::make_unique<EngineState>();
    state->timeline = build_tempo_segments(plan::PlaybackPlan{}, rate, block);
    std::vector<routing::RoutingTrack> wiring;
    const auto add = [&](routing::RoutingTrack track) {
        routing::index_insert(state->track_map, track.id, state->tracks.size());
        state->tracks.push_back(testing::make_track(track.id));
        wiring.push_back(std::move(track));
    };
    add({.id = aux});
    for (std::size_t g = 0; g < 64; ++g) {
        const std::uint64_t base = (g < renamed ? 10'000 : 50'000) + g * 8;
        add({.id = base});
        for (std::uint64_t c = 1; c < 8; ++c) {
            add({.parent = base,
                 .sends = {{aux, send_level}},
                 .id = base + c,
                 .strip_latency = c == 1 ? static_cast<std::int64_t>(delay) : 0});
        }
    }
    for (int k = 0; k < shared; ++k) add({.sends = {{aux, send_level}}, .id = shared_id});
    state->routing = routing::order_tracks(wiring, 0, rate, block);
    state->sample_rate = rate;
    state->largest_block = block;
    return state;
}

using InputKey =
    std::tuple<NodeRole::Kind, std::uint64_t, NodeRole::Kind, std::uint64_t, std::uint16_t>;
InputKey key_of(const RoutingStep& step, const RoutingInput& input) {
    return {step.identity.kind, step.identity.track, input.producer.kind, input.producer.track,
            input.port};
}

// The master's identity is 0.
bool kept(std::uint64_t id) {
    return id == 0 || id == aux || id == shared_id || (id >= 10'000 && id < 50'000);
}

TEST(InstallState, CarriesOverWhatStaysAndStartsWhatIsNewWithoutAllocating) {
    Engine engine(rate, block);
    std::ignore = apply_message(engine, message::InstallState{make_state(64, 2)});
    ASSERT_FALSE(engine.routing.degraded);

    // Mark every send's level and every delay line's contents with a value
    // of its own; the first of two inputs with one producer gets the lower.
    std::map<InputKey, float> marks;
    float next_mark = 1.0f;
    std::vector<float> filled(delay), out(delay);
    for (RoutingStep& step : engine.routing.steps) {
        for (RoutingInput& input : step.inputs) {
            if (!input.send && !input.delay_lines) continue;
            const float mark = next_mark++;
            marks.emplace(key_of(step, input), mark);
            if (input.send) input.gain = dsp::Ramp(mark, rate / 100);
            if (input.delay_lines) {
                std::fill(filled.begin(), filled.end(), mark);
                input.delay_lines->left.push_block(filled, out);
                input.delay_lines->right.push_block(filled, out);
            }
        }
    }

    // Half the groups keep their ids, half are new; one track has the id two
    // shared before.
    EngineMessage install = message::InstallState{make_state(32, 1)};
    Disposal old;
    {
        base::testing::AllocationScope scope;
        old = apply_message(engine, std::move(install));
        EXPECT_EQ(scope.count(), base::testing::no_allocations);
    }
    ASSERT_EQ(old.index(), 1u);

    std::size_t carried = 0;
    std::size_t fresh = 0;
    const std::vector<float> silence(delay, 0.0f);
    for (RoutingStep& step : engine.routing.steps) {
        for (RoutingInput& input : step.inputs) {
            if (!input.send && !input.delay_lines) continue;
            const bool stays = kept(step.identity.track) && kept(input.producer.track);
            const auto mark = marks.find(key_of(step, input));
            ASSERT_EQ(mark != marks.end(), stays);
            const float expected = stays ? mark->second : 0.0f;
            if (input.send) {
                EXPECT_EQ(input.gain.current(), stays ? expected : send_level);
                EXPECT_FLOAT_EQ(input.gain.target(), send_level);
            }
            if (input.delay_lines) {
                input.delay_lines->left.push_block(silence, out);
                EXPECT_EQ(out, std::vector<float>(delay, expected));
            }
            (stays ? carried : fresh) += 1;
        }
    }
    EXPECT_GT(carried, 32u * 14);
    EXPECT_GE(fresh, 32u * 14);
}

}  // namespace
}  // namespace morvalet::engine
