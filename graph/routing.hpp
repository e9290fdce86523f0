#pragma once
// The routing of one engine state: in which order the audio thread renders
// the parts of a song, which stereo buffer each part writes, which buffers it
// reads and how far each read is held back so that paths of different
// latency arrive together. Built whole off the audio thread, with every
// buffer and delay line allocated; the audio thread only walks it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/delay_line.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::routing {

struct SendLevel {
    std::uint64_t target = 0;  // track id
    float level = 0.0f;        // linear gain
};

struct RoutingTrack {
    std::optional<std::uint64_t> parent;  // the group track it plays into
    std::vector<SendLevel> sends;
    // Each at most once; position k feeds strip input port k + 2.
    std::vector<std::uint64_t> sidechain_sources;
    std::uint64_t id = 0;
    std::int64_t source_latency = 0;  // frames, not negative
    std::int64_t strip_latency = 0;   // frames, not negative
    // Feeds only the sidechain inputs that name it, and its group and send
    // targets when they are keys only too; never the master.
    bool keys_only = false;
};

// A routing node's role carries its track's index in the track list, its
// identity the track id; the master carries neither (track is 0).
struct NodeRole {
    enum class Kind : std::uint8_t { Source, Strip, Master };
    Kind kind = Kind::Master;
    std::uint64_t track = 0;
    friend bool operator==(const NodeRole&, const NodeRole&) = default;
};

struct DelayPair {
    dsp::DelayLine left;
    dsp::DelayLine right;
};

struct RoutingInput {
    NodeRole producer;  // identity of the step that writes `buffer`
    std::optional<DelayPair> delay_lines;
    bool send = false;  // arrives on port 1
    dsp::Ramp gain;     // the send level; unused on other ports
    std::uint32_t buffer = 0;
    std::uint16_t port = 0;
};

struct RoutingStep {
    NodeRole role;
    NodeRole identity;
    std::vector<RoutingInput> inputs;     // port 0 first, then 1, then sidechains
    std::optional<std::uint32_t> output;  // buffer of output port 0
    // Where this step's entries in Routing::inputs_by_producer begin.
    std::size_t sorted_inputs = 0;
};

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

// Delays longer than this are not compensated and mark the routing degraded.
inline constexpr std::int64_t longest_delay = 16'777'216;

// Bytes the delay lines of one routing (the click delay included) may hold
// together. Latencies come from devices and plug-ins, so without a bound a
// few slow tracks in a large song would ask for many gigabytes; the inputs
// past it go uncompensated and mark the routing degraded.
inline constexpr std::size_t delay_line_budget = std::size_t{2} << 30;

struct Routing {
    std::vector<RoutingStep> steps;     // schedule order
    std::vector<StereoBuffer> buffers;  // each of the largest block length
    // Largest block length; delayed reads and the click delay use them.
    std::vector<float> scratch_left;
    std::vector<float> scratch_right;
    // Delays the metronome by the total latency, when that is 1 to
    // longest_delay frames.
    std::optional<dsp::DelayLine> click_delay;
    std::int64_t total_latency = 0;
    // Some connection the song asks for is not in the routing.
    bool degraded = false;
    // Made by index_routing, so that installing a state can match the old
    // routing's steps and inputs with one walk and no allocation: step
    // numbers in order of (role kind, identity), schedule order among
    // equals; and per step its input numbers in order of (producer, port),
    // list order among equals.
    std::vector<std::uint32_t> steps_by_identity;
    std::vector<std::uint32_t> inputs_by_producer;
    // The steps cut, in schedule order, into runs that may render at the
    // same time: the end of each run. No step of a run reads or writes a
    // buffer another step of it writes, nor renders the same track; the
    // master runs alone. Empty: every step on its own.
    std::vector<std::uint32_t> wave_ends;
};

// The order of steps as index_routing sorts them (role kind, identity).
bool step_before(const RoutingStep& a, const RoutingStep& b) noexcept;
bool same_step(const RoutingStep& a, const RoutingStep& b) noexcept;
// The order of inputs as index_routing sorts them (producer, port).
bool input_before(const RoutingInput& a, const RoutingInput& b) noexcept;
bool same_input(const RoutingInput& a, const RoutingInput& b) noexcept;

// (Re)builds the two orders and the runs above from the steps. order_tracks calls it;
// whoever changes the steps of a routing calls it again. Off the audio
// thread only.
void index_routing(Routing& routing);

// Never fails: what cannot be routed is left out and marks the routing
// degraded, and so is a delay line that would pass `delay_budget` bytes or
// cannot be allocated. The click delay takes its share first, then the
// inputs in schedule order. Off the audio thread only.
Routing order_tracks(const std::vector<RoutingTrack>& tracks, std::int64_t master_latency,
                     std::uint32_t sample_rate, std::uint64_t largest_block,
                     std::size_t delay_budget = delay_line_budget);

// The input of one step, summed into `left` and `right`: port 0 (the track's
// own source and the tracks that play into it as a group) and port 1 (the
// sends into it, through their gain ramps), each read through its delay
// lines. Sidechain ports are not summed. An index past the end, or an input
// whose buffer is missing or too short, gives silence for that part only.
// On the audio thread: never allocates or locks.
void mix_inputs(Routing& routing, std::size_t step, std::span<float> left,
                std::span<float> right) noexcept;
// The same reading the steps' buffers from `buffers`, a table laid out as
// the routing's own (a second table lets one block's last steps read what
// its tracks played while the next block's tracks write the first), with
// scratch lists of the caller's own for the delayed reads, so that steps of
// one run can mix at the same time.
void mix_inputs(Routing& routing, std::size_t step, std::span<const StereoBuffer> buffers, std::span<float> left,
                std::span<float> right, std::span<float> scratch_left, std::span<float> scratch_right) noexcept;

}  // namespace morvalet::routing
