/*
 * Turns a list of tracks into a Routing: scheduled source, strip and master steps with the buffers
 * they read and write, delay lines that align paths of unequal latency, and send gains. build
 * indexes the tracks by id and tries up to four graphs, each leaving out one more kind of
 * connection, until one of them schedules. pack walks that schedule to make the steps and hands
 * out delay lines within a byte budget. index_routing then sorts lookup tables over the steps and
 * their inputs and cuts the steps into waves. Whatever cannot be honoured sets degraded instead of
 * failing, and running out of memory while building becomes a panic in order_tracks.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/panic.hpp"
#include "graph/graph.hpp"
#include "graph/routing.hpp"

namespace morvalet::routing {

namespace {

// Which kinds of connection an attempt makes. Each later attempt gives up
// one more kind, so a song whose sends or sidechains feed a track back into
// itself still plays, with those connections left out.
struct ConnectionKinds {
    // A kind that is off counts as dropped, and each send or sidechain asked for then marks the
    // attempt degraded.
    bool sidechains;
    bool sends;
    bool groups;
};

// Tried in this order, and the first graph that schedules is used. For example, a sidechain that
// closes a loop through a send costs only the sidechain.
constexpr ConnectionKinds attempts[] = {
    {true, true, true},
    {false, true, true},
    {false, false, true},
    {false, false, false},
};

// The most input ports a strip is given, and the cap pack applies to each input's port number.
constexpr std::uint16_t most_ports = 65'535;
// Sidechain k arrives on port k + 2, which must still be a port number.
constexpr std::size_t most_sidechains = 65'534;

// role gives a node's kind with the track's position in the list, and identity gives its kind with
// the track's id. The two differ whenever ids are out of order or shared.
struct NodeTags {
    NodeRole role;
    NodeRole identity;
};

using TrackPair = std::pair<std::size_t, std::size_t>;  // (sending track, receiving track)

// One try at the graph: the graph, the tags of each node it made, the summed send level for each
// (sending, receiving) index pair that got a connection, and whether anything asked for was left
// out.
struct Attempt {
    graph::Graph graph;
    std::map<graph::NodeId, NodeTags> tags;
    std::map<TrackPair, float> send_levels;
    bool degraded = false;
};

// Every track gets a source node feeding port 0 of its strip. The strip then feeds its group's
// strip or the master, while keys_only strips feed only keys_only groups and targets and their
// sidechain listeners. Sends arrive on port 1 and sidechain k on port k + 2. An id that is
// missing, or that names the track itself, is dropped and marks degraded.
Attempt build_graph(const std::vector<RoutingTrack>& tracks, std::int64_t master_latency,
                    const std::unordered_map<std::uint64_t, std::size_t>& index,
                    ConnectionKinds kinds) {
    Attempt attempt;
    auto& graph = attempt.graph;
    std::vector<graph::NodeId> source_of(tracks.size());
    std::vector<graph::NodeId> strip_of(tracks.size());
    for (std::size_t j = 0; j < tracks.size(); ++j) {
        const RoutingTrack& track = tracks[j];
        source_of[j] = graph.add_node({"source", track.source_latency, 0, 1});
        // Port 0 takes the source, port 1 the sends, and each sidechain one more port. The count
        // is capped so it fits in uint16_t.
        const auto inputs = std::min<std::size_t>(track.sidechain_sources.size() + 2, most_ports);
        strip_of[j] =
            graph.add_node({"strip", track.strip_latency, static_cast<std::uint16_t>(inputs), 1});
        attempt.tags[source_of[j]] = {{NodeRole::Kind::Source, j},
                                      {NodeRole::Kind::Source, track.id}};
        attempt.tags[strip_of[j]] = {{NodeRole::Kind::Strip, j}, {NodeRole::Kind::Strip, track.id}};
    }
    // The master has one input port, which every strip without a group shares.
    const graph::NodeId master = graph.add_node({"master", master_latency, 1, 1});
    attempt.tags[master] = {{NodeRole::Kind::Master, 0}, {NodeRole::Kind::Master, 0}};

    // A failed connect marks degraded. The result tells a send whether its connection exists
    // before its level is recorded.
    const auto connect = [&](graph::NodeId from, graph::NodeId to, std::uint16_t port) {
        const bool made = graph.connect(from, 0, to, port).has_value();
        if (!made) attempt.degraded = true;
        return made;
    };
    // An id naming track j itself is treated like a missing one, so a track cannot be its own
    // parent, send target or sidechain source.
    const auto other_track = [&](std::uint64_t id, std::size_t j) -> std::optional<std::size_t> {
        const auto found = index.find(id);
        if (found == index.end() || found->second == j) return std::nullopt;
        return found->second;
    };

    for (std::size_t j = 0; j < tracks.size(); ++j) {
        const RoutingTrack& track = tracks[j];
        connect(source_of[j], strip_of[j], 0);

        // With groups off this is empty even for a track that has a parent, so that track takes
        // the master branch and marks degraded.
        const auto group =
            track.parent && kinds.groups ? other_track(*track.parent, j) : std::nullopt;
        if (track.keys_only) {
            // Into the mix only by way of the keys it feeds.
            if (group && tracks[*group].keys_only) connect(strip_of[j], strip_of[*group], 0);
        } else if (group) {
            connect(strip_of[j], strip_of[*group], 0);
        } else {
            connect(strip_of[j], master, 0);
            // The parent is missing, is the track itself, or groups are off in this attempt, so
            // the track plays straight into the master.
            if (track.parent) attempt.degraded = true;
        }

        for (const SendLevel& send : track.sends) {
            const auto target = kinds.sends ? other_track(send.target, j) : std::nullopt;
            if (!target) {
                attempt.degraded = true;
                continue;
            }
            // A keys_only track sends only into keys_only targets, and skipping any other target
            // is not counted as degraded.
            if (track.keys_only && !tracks[*target].keys_only) continue;
            // A NaN or infinite level becomes 0, so the connection is made but is silent.
            const float level = std::isfinite(send.level) ? send.level : 0.0f;
            // All sends of one track into one target make a single input at
            // their summed level.
            const auto known = attempt.send_levels.find({j, *target});
            // The first send makes the port-1 connection, and each later send to the same target
            // adds to its level: 0.5 then 0.25 give 0.75.
            if (known != attempt.send_levels.end()) {
                known->second += level;
            } else if (connect(strip_of[j], strip_of[*target], 1)) {
                attempt.send_levels.emplace(TrackPair{j, *target}, level);
            }
        }

        for (std::size_t k = 0; k < track.sidechain_sources.size(); ++k) {
            const auto source = kinds.sidechains && k < most_sidechains
                                    ? other_track(track.sidechain_sources[k], j)
                                    : std::nullopt;
            if (!source) {
                attempt.degraded = true;
                continue;
            }
            // k < most_sidechains keeps k + 2 at or below 65,535.
            connect(strip_of[*source], strip_of[j], static_cast<std::uint16_t>(k + 2));
        }
    }
    return attempt;
}

// What is left of the routing's delay-line budget while it is packed.
class DelayBudget {
public:
    // Holds the bytes left for all delay lines of one routing. pack makes a new one per call.
    explicit DelayBudget(std::size_t bytes) : left_(bytes) {}

    // Takes the bytes of `lines` lines of `delay` + 1 samples, or nothing
    // when they do not fit.
    bool take(std::size_t delay, std::size_t lines) {
        const std::size_t samples_per_line = delay + 1;  // delay <= longest_delay
        // Dividing the bytes left, rather than multiplying the request, keeps this check from
        // overflowing. With 4-byte floats, 808 bytes and a delay of 100 on 2 lines give 808 / 4 /
        // 2 = 101 samples, exactly enough. 807 bytes give 100, so the take fails. lines must not
        // be 0.
        if (samples_per_line > left_ / sizeof(float) / lines) return false;
        left_ -= samples_per_line * sizeof(float) * lines;
        return true;
    }

    // Gives back exactly what a successful take of the same delay and line count removed. Used
    // when the allocation after a take throws.
    void give_back(std::size_t delay, std::size_t lines) {
        left_ += (delay + 1) * sizeof(float) * lines;
    }

private:
    std::size_t left_;
};

// A delay of 0 needs no line, and negative delays or delays above longest_delay are not
// compensated.
bool compensable(std::int64_t delay) { return delay >= 1 && delay <= longest_delay; }

// A delay of 0 returns nothing without marking degraded. Any other delay that gets no lines,
// because it is out of range, over budget or fails to allocate, marks degraded, and the input is
// then mixed unaligned.
std::optional<DelayPair> delay_lines(std::int64_t delay, DelayBudget& budget, bool& degraded) {
    if (delay == 0) return std::nullopt;
    // A negative delay only comes from latencies too large to add up.
    if (!compensable(delay)) {
        degraded = true;
        return std::nullopt;
    }
    const auto frames = static_cast<std::size_t>(delay);
    if (!budget.take(frames, 2)) {
        degraded = true;
        return std::nullopt;
    }
    // The budget is taken before allocating, so a throw must hand it back for later inputs to use.
    try {
        return DelayPair{dsp::DelayLine(frames), dsp::DelayLine(frames)};
    } catch (const std::bad_alloc&) {
        // Uncompensated audio is better than no audio.
        budget.give_back(frames, 2);
        degraded = true;
        return std::nullopt;
    }
}

// A single line delaying the metronome by the total latency. Unlike delay_lines, an out-of-range
// latency, 0 included, is left out without marking degraded. Only a budget or allocation failure
// marks it.
std::optional<dsp::DelayLine> click_delay(std::int64_t delay, DelayBudget& budget, bool& degraded) {
    if (!compensable(delay)) return std::nullopt;
    const auto frames = static_cast<std::size_t>(delay);
    if (!budget.take(frames, 1)) {
        degraded = true;
        return std::nullopt;
    }
    try {
        return dsp::DelayLine(frames);
    } catch (const std::bad_alloc&) {
        budget.give_back(frames, 1);
        degraded = true;
        return std::nullopt;
    }
}

Routing pack(const Attempt& attempt, const graph::Schedule& schedule, std::uint32_t sample_rate,
             std::uint64_t largest_block, std::size_t delay_budget) {
    Routing routing;
    routing.degraded = attempt.degraded;
    DelayBudget budget(delay_budget);
    routing.total_latency = schedule.total_latency;
    // Taken before any input's lines. With a budget of exactly one click line, the click is kept
    // and every input goes without.
    routing.click_delay = click_delay(schedule.total_latency, budget, routing.degraded);
    // 0.01 s, truncated: 441 frames at 44,100 Hz.
    const std::uint32_t ramp_frames = sample_rate / 100;
    // Updated from a step's outputs only after its inputs are read, so an input names the step
    // that last wrote its buffer earlier in the schedule.
    std::unordered_map<std::uint32_t, NodeTags> producer_of;  // buffer -> its latest writer
    routing.steps.reserve(schedule.steps.size());
    for (const graph::ScheduleStep& scheduled : schedule.steps) {
        const auto found = attempt.tags.find(scheduled.node);
        if (found == attempt.tags.end()) continue;
        const NodeTags& tags = found->second;
        RoutingStep step;
        step.role = tags.role;
        step.identity = tags.identity;
        for (std::size_t port = 0; port < scheduled.inputs.size(); ++port) {
            for (const graph::ScheduledInput& entry : scheduled.inputs[port]) {
                const auto producer = producer_of.find(entry.buffer);
                // An input from a buffer no earlier step wrote is dropped.
                if (producer == producer_of.end()) continue;
                // Only strip-to-strip sends look up a level. Every other input gets a ramp at 0.
                float level = 0.0f;
                if (port == 1 && tags.role.kind == NodeRole::Kind::Strip &&
                    producer->second.role.kind == NodeRole::Kind::Strip) {
                    // The producer's own index, so that tracks sharing an id
                    // still find their own send level.
                    const auto pair =
                        attempt.send_levels.find({producer->second.role.track, tags.role.track});
                    // For example, tracks at indices 0 and 1 that both have id 5 and send to index
                    // 2 keep separate levels under (0, 2) and (1, 2).
                    if (pair != attempt.send_levels.end()) level = pair->second;
                }
                // Lines are handed out in this order, step by step and port by port, so the inputs
                // reached first get the budget first.
                step.inputs.push_back(RoutingInput{
                    .producer = producer->second.identity,
                    .delay_lines = delay_lines(entry.delay, budget, routing.degraded),
                    .send = port == 1,
                    .gain = dsp::Ramp(level, ramp_frames),
                    .buffer = entry.buffer,
                    .port = static_cast<std::uint16_t>(std::min<std::size_t>(port, most_ports)),
                });
            }
        }
        // Only the first output becomes the step's output, but every output is recorded as written
        // by this step.
        if (!scheduled.outputs.empty()) step.output = scheduled.outputs.front();
        for (std::uint32_t buffer : scheduled.outputs) producer_of[buffer] = tags;
        routing.steps.push_back(std::move(step));
    }
    // buffer_count zeroed stereo buffers of largest_block frames per channel.
    routing.buffers.assign(schedule.buffer_count, StereoBuffer{std::vector<float>(largest_block),
                                                               std::vector<float>(largest_block)});
    return routing;
}

// degraded carries across attempts, so a routing that needed a kind dropped is marked degraded
// even when the attempt that scheduled lost nothing of its own. The first attempt that schedules
// is packed, given scratch vectors of largest_block, indexed and returned.
Routing build(const std::vector<RoutingTrack>& tracks, std::int64_t master_latency,
              std::uint32_t sample_rate, std::uint64_t largest_block, std::size_t delay_budget) {
    // When two tracks share an id, the later one is the one named by it.
    std::unordered_map<std::uint64_t, std::size_t> index;
    for (std::size_t j = 0; j < tracks.size(); ++j) index[tracks[j].id] = j;

    bool degraded = false;
    for (const ConnectionKinds& kinds : attempts) {
        const Attempt attempt = build_graph(tracks, master_latency, index, kinds);
        degraded = degraded || attempt.degraded;
        // No schedule means this graph cannot be ordered, and the next attempt drops one more
        // kind.
        const auto schedule = attempt.graph.schedule();
        if (!schedule) {
            degraded = true;
            continue;
        }
        Routing routing = pack(attempt, *schedule, sample_rate, largest_block, delay_budget);
        routing.scratch_left.assign(largest_block, 0.0f);
        routing.scratch_right.assign(largest_block, 0.0f);
        routing.degraded = routing.degraded || degraded;
        index_routing(routing);
        return routing;
    }
    // Only negative latencies get here: with every kind off the graph has
    // no cycle.
    Routing empty;
    empty.scratch_left.assign(largest_block, 0.0f);
    empty.scratch_right.assign(largest_block, 0.0f);
    empty.degraded = true;
    return empty;
}

}  // namespace

namespace {
// The role's track index is not in the key, so the steps of two tracks with the same id compare
// equal.
auto step_key(const RoutingStep& step) {
    return std::tuple(step.role.kind, step.identity.kind, step.identity.track);
}
// Inputs order by the producer's kind and id, then by port.
auto input_key(const RoutingInput& input) {
    return std::tuple(input.producer.kind, input.producer.track, input.port);
}
}  // namespace

bool step_before(const RoutingStep& a, const RoutingStep& b) noexcept {
    return step_key(a) < step_key(b);
}
bool same_step(const RoutingStep& a, const RoutingStep& b) noexcept {
    return step_key(a) == step_key(b);
}
bool input_before(const RoutingInput& a, const RoutingInput& b) noexcept {
    return input_key(a) < input_key(b);
}
bool same_input(const RoutingInput& a, const RoutingInput& b) noexcept {
    return input_key(a) == input_key(b);
}

namespace {

// Greedy runs along the schedule: a step joins the run in hand unless it
// reads or writes a buffer a step of the run writes, writes one the run
// reads, renders a track the run renders, or is (or follows) the master.
// The schedule's depth order makes these runs its levels.
void cut_waves(Routing& routing) {
    const auto& steps = routing.steps;
    // Each entry is one past the last step of a wave, and the final entry is steps.size().
    routing.wave_ends.clear();
    if (steps.empty()) return;
    // A buffer marked with a wave was written, or read, in that wave. unmarked never equals a wave
    // in use.
    constexpr std::uint32_t unmarked = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> written(routing.buffers.size(), unmarked);
    std::vector<std::uint32_t> read(routing.buffers.size(), unmarked);
    // The last wave each track index rendered in. A track's source and strip share role.track, so
    // they always land in different waves.
    std::unordered_map<std::uint64_t, std::uint32_t> track_wave;
    std::uint32_t wave = 0;
    bool started = false;
    const auto master = [](const RoutingStep& step) {
        return step.role.kind == NodeRole::Kind::Master;
    };
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const RoutingStep& step = steps[s];
        // A master step never joins, and neither does the step after it, so the master always sits
        // alone in its wave.
        bool joins = started && !master(step) && !master(steps[s - 1]);
        // Buffer numbers outside the buffers are ignored rather than checked.
        if (joins && step.output && *step.output < written.size())
            joins = written[*step.output] != wave && read[*step.output] != wave;
        for (const RoutingInput& input : step.inputs)
            if (joins && input.buffer < written.size()) joins = written[input.buffer] != wave;
        if (joins) {
            const auto found = track_wave.find(step.role.track);
            joins = found == track_wave.end() || found->second != wave;
        }
        // The first step opens wave 0 without a cut.
        if (started && !joins) {
            routing.wave_ends.push_back(static_cast<std::uint32_t>(s));
            ++wave;
        }
        started = true;
        // Marks go to the wave the step landed in. For two plain tracks: the sources (outputs 0,
        // 1) share wave 0. Strip 0 reads buffer 0, which wave 0 wrote, so a wave ends at 2. Strip
        // 1 joins that new wave, the master cuts at 4, and wave_ends becomes {2, 4, 5}.
        if (step.output && *step.output < written.size()) written[*step.output] = wave;
        for (const RoutingInput& input : step.inputs)
            if (input.buffer < read.size()) read[input.buffer] = wave;
        if (!master(step)) track_wave[step.role.track] = wave;
    }
    routing.wave_ends.push_back(static_cast<std::uint32_t>(steps.size()));
}

}  // namespace

// Builds three tables: steps_by_identity, each step's sorted_inputs offset into
// inputs_by_producer, and wave_ends. They hold positions into steps and inputs, so they must be
// rebuilt after either changes.
void index_routing(Routing& routing) {
    auto& steps = routing.steps;
    routing.steps_by_identity.resize(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k)
        routing.steps_by_identity[k] = static_cast<std::uint32_t>(k);
    // The sort is stable, so steps with equal keys stay in schedule order.
    std::stable_sort(
        routing.steps_by_identity.begin(), routing.steps_by_identity.end(),
        [&](std::uint32_t a, std::uint32_t b) { return step_before(steps[a], steps[b]); });

    // The input indices of all steps share one flat vector. Each step's slice starts at
    // sorted_inputs and is inputs.size() long.
    std::size_t total = 0;
    for (const RoutingStep& step : steps) total += step.inputs.size();
    routing.inputs_by_producer.resize(total);
    std::size_t at = 0;
    for (RoutingStep& step : steps) {
        step.sorted_inputs = at;
        const auto first = routing.inputs_by_producer.begin() + static_cast<std::ptrdiff_t>(at);
        for (std::size_t i = 0; i < step.inputs.size(); ++i)
            routing.inputs_by_producer[at + i] = static_cast<std::uint32_t>(i);
        at += step.inputs.size();
        const auto last = routing.inputs_by_producer.begin() + static_cast<std::ptrdiff_t>(at);
        // Only the indices are sorted, so the inputs themselves keep their schedule order.
        std::stable_sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
            return input_before(step.inputs[a], step.inputs[b]);
        });
    }
    cut_waves(routing);
}

// delay_budget bounds the bytes of all delay lines, the click line included. std::bad_alloc or
// std::length_error from build ends in a panic.
Routing order_tracks(const std::vector<RoutingTrack>& tracks, std::int64_t master_latency,
                     std::uint32_t sample_rate, std::uint64_t largest_block,
                     std::size_t delay_budget) {
    // Delay lines are bounded and left out when they cannot be had; what
    // still runs out here is the graph, the steps or the shared buffers.
    try {
        return build(tracks, master_latency, sample_rate, largest_block, delay_budget);
    } catch (const std::bad_alloc&) {
        base::panic("ran out of memory while building the routing");
    } catch (const std::length_error&) {
        base::panic("ran out of memory while building the routing");
    }
}

}  // namespace morvalet::routing
