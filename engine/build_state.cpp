/*
 * Builds the engine's state from a playback plan. It instantiates the master chain and each
 * track's instrument and device kernels, sets up gain ramps, note and clip content and sidechain
 * buffers, and hands each track's wiring and latencies to order_tracks for the render order. The
 * order matters: tracks and the id-to-index map must exist before meters and loads are requested
 * and before automation lanes are resolved. Lanes whose target cannot be found, or whose points
 * are not finite or run backward, are dropped.
 */
#include "engine/build_state.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "dsp/ramp.hpp"
#include "engine/messages.hpp"
#include "engine/track_content.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::routing {

namespace {

using engine::AutomationKind;
using engine::EngineState;
using engine::EngineTrack;
using engine::KernelPointer;
using engine::MeteredKind;

std::int64_t counted_latency(const devices::Kernel& kernel) {
    // A negative reported latency counts as none.
    return std::max<std::int64_t>(0, kernel.latency());
}

// Latencies are summed saturating: a kernel reporting an absurd value must
// not wrap the sum negative.
std::int64_t chain_latency(const std::vector<KernelPointer>& chain) {
    std::int64_t total = 0;
    for (const KernelPointer& kernel : chain)
        total = engine::saturating_add(total, counted_latency(*kernel));
    return total;
}

// Kernels are created in plan order, so a device's index in the chain matches its index in the
// plan.
std::vector<KernelPointer> build_chain(const std::vector<plan::DeviceSpec>& specs,
                                       std::uint32_t rate, std::uint64_t block) {
    std::vector<KernelPointer> chain;
    chain.reserve(specs.size());
    for (const plan::DeviceSpec& spec : specs)
        chain.push_back(devices::instantiate(spec, rate, block));
    return chain;
}

// Each source once, in the order its first link names it.
std::vector<std::uint64_t> sidechain_sources(const plan::TrackPlan& track) {
    // Linear search on each link; the list is the deduplicated set of sources.
    std::vector<std::uint64_t> sources;
    for (const plan::SidechainLink& link : track.sidechains) {
        if (std::find(sources.begin(), sources.end(), link.source) == sources.end())
            sources.push_back(link.source);
    }
    return sources;
}

// Maps each device index to a slot in `sources`. The first link naming a device wins, and links to
// devices past the chain are skipped. Example: links (device 1, source 9), (device 0, source 4),
// (device 1, source 4) give sources [9, 4] and assignments [1, 0], with the third link ignored.
// The left and right buffers hold one zeroed block each.
engine::SidechainPart sidechain_part(const plan::TrackPlan& track,
                                     const std::vector<std::uint64_t>& sources, std::size_t devices,
                                     std::uint64_t block) {
    engine::SidechainPart part;
    part.assignments.assign(devices, std::nullopt);
    for (const plan::SidechainLink& link : track.sidechains) {
        if (link.device >= devices || part.assignments[link.device]) continue;
        // `sources` came from these same links, so `at` always finds the source.
        const auto at = std::find(sources.begin(), sources.end(), link.source);
        part.assignments[link.device] = static_cast<std::size_t>(at - sources.begin());
    }
    part.left.assign(block, 0.0f);
    part.right.assign(block, 0.0f);
    return part;
}

struct BuiltTrack {
    EngineTrack track;
    RoutingTrack wiring;
};

BuiltTrack build_track(const plan::TrackPlan& source, std::uint32_t rate, std::uint64_t block) {
    BuiltTrack built;
    EngineTrack& track = built.track;
    track.id = source.key;
    track.gain = source.gain;
    track.pan = source.pan;
    track.audible = source.audible;
    const engine::PanGains gains = engine::track_gains(source.gain, source.pan, source.audible);
    // The gain ramps last 10 ms at the given rate.
    const std::uint32_t ramp = dsp::ramp_length(0.01, rate);
    track.left = dsp::Ramp(gains.left, ramp);
    track.right = dsp::Ramp(gains.right, ramp);

    engine::TrackContent content = engine::build_track_content(source);
    track.notes = std::move(content.notes);
    track.clips = std::move(content.clips);
    // Room for the event queue is reserved while building, before the track is rendered.
    track.events.reserve(engine::event_queue_room);

    if (source.instrument) track.instrument = devices::instantiate(*source.instrument, rate, block);
    track.devices = build_chain(source.chain, rate, block);
    // One time slot for each device in the chain.
    track.device_times.resize(track.devices.size());

    RoutingTrack& wiring = built.wiring;
    wiring.sidechain_sources = sidechain_sources(source);
    // Tracks without sidechain links get no sidechain part at all.
    if (!source.sidechains.empty())
        track.sidechain =
            sidechain_part(source, wiring.sidechain_sources, track.devices.size(), block);
    wiring.parent = source.parent;
    wiring.sends.reserve(source.sends.size());
    for (const plan::TrackSend& send : source.sends) wiring.sends.push_back({send.to, send.gain});
    wiring.id = source.key;
    wiring.keys_only = source.keys_only;
    // A track without an instrument adds no source latency.
    wiring.source_latency = track.instrument ? counted_latency(*track.instrument) : 0;
    wiring.strip_latency = chain_latency(track.devices);
    return built;
}

void request_meters(EngineState& state) {
    for (const EngineTrack& track : state.tracks) {
        for (std::size_t i = 0; i < track.devices.size(); ++i) {
            // Only devices whose meter() holds a value get a meter request.
            if (track.devices[i]->meter())
                state.meter_requests.push_back({MeteredKind::track_device, track.id, i, 0.0f});
        }
    }
    for (std::size_t i = 0; i < state.master_devices.size(); ++i) {
        if (state.master_devices[i]->meter())
            state.meter_requests.push_back({MeteredKind::master_device, 0, i, 0.0f});
    }
}

// Unlike meters, every instrument and every device on tracks and the master gets a load request.
void request_loads(EngineState& state) {
    for (const EngineTrack& track : state.tracks) {
        if (track.instrument)
            state.load_requests.push_back({MeteredKind::instrument, track.id, 0, 0.0f});
        for (std::size_t i = 0; i < track.devices.size(); ++i)
            state.load_requests.push_back({MeteredKind::track_device, track.id, i, 0.0f});
    }
    for (std::size_t i = 0; i < state.master_devices.size(); ++i)
        state.load_requests.push_back({MeteredKind::master_device, 0, i, 0.0f});
}

struct Target {
    AutomationKind kind;
    std::size_t track = 0;
    std::size_t device = 0;
};

std::optional<std::size_t> track_index(const EngineState& state, std::uint64_t id) {
    const auto found = state.track_map.find(id);
    // An id whose index lies outside the tracks counts as not found.
    if (found == state.track_map.end() || found->second >= state.tracks.size()) return std::nullopt;
    return found->second;
}

// Turns a plan target into engine indices. It returns nothing when the track is unknown, when an
// instrument parameter targets a track without an instrument, or when a device index is past its
// chain. Master volume always resolves.
std::optional<Target> resolve(const plan::AutomationTarget& target, const EngineState& state) {
    namespace at = plan::automation_target;
    return std::visit(
        [&](const auto& t) -> std::optional<Target> {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, at::InstrumentParameter>) {
                const auto index = track_index(state, t.track);
                if (!index || !state.tracks[*index].instrument) return std::nullopt;
                return Target{AutomationKind::instrument_parameter, *index, 0};
            } else if constexpr (std::is_same_v<T, at::EffectParameter>) {
                const auto index = track_index(state, t.track);
                if (!index || t.index >= state.tracks[*index].devices.size()) return std::nullopt;
                return Target{AutomationKind::device_parameter, *index,
                              static_cast<std::size_t>(t.index)};
            } else if constexpr (std::is_same_v<T, at::MasterEffectParameter>) {
                if (t.index >= state.master_devices.size()) return std::nullopt;
                return Target{AutomationKind::master_device_parameter, 0,
                              static_cast<std::size_t>(t.index)};
            } else if constexpr (std::is_same_v<T, at::TrackVolume>) {
                const auto index = track_index(state, t.track);
                if (!index) return std::nullopt;
                return Target{AutomationKind::track_volume, *index, 0};
            } else if constexpr (std::is_same_v<T, at::TrackPan>) {
                const auto index = track_index(state, t.track);
                if (!index) return std::nullopt;
                return Target{AutomationKind::track_pan, *index, 0};
            } else {
                static_assert(std::is_same_v<T, at::MasterVolume>);
                return Target{AutomationKind::master_volume, 0, 0};
            }
        },
        target);
}

}  // namespace

std::optional<engine::AutomationLane> collect_automation(const plan::AutomationLane& entry,
                                                         const EngineState& state) {
    const std::optional<Target> target = resolve(entry.target, state);
    // An unresolved target or an empty lane yields no engine lane.
    if (!target || entry.points.empty()) return std::nullopt;
    engine::AutomationLane lane;
    lane.kind = target->kind;
    lane.track = target->track;
    lane.device = target->device;
    lane.parameter = entry.parameter;
    lane.points.reserve(entry.points.size());
    for (const plan::CurvePoint& point : entry.points) {
        // The rational position is turned into beats as a double.
        const double position =
            static_cast<double>(point.at.numerator()) / static_cast<double>(point.at.denominator());
        if (!std::isfinite(position) || !std::isfinite(point.value)) return std::nullopt;
        // Equal positions are allowed and make a step; a position that goes backward drops the
        // whole lane, because value_at's search needs sorted points.
        if (!lane.points.empty() && position < lane.points.back().position) return std::nullopt;
        lane.points.push_back({position, point.value});
    }
    // A rest value that is not finite is dropped, so that lane does nothing while stopped.
    if (entry.rest && std::isfinite(*entry.rest)) lane.default_value = entry.rest;
    return lane;
}

std::unique_ptr<EngineState> build_engine_state(plan::PlaybackPlan plan, std::uint32_t rate,
                                                std::uint64_t block) {
    auto boxed = std::make_unique<EngineState>();
    EngineState& state = *boxed;
    state.timeline = engine::build_tempo_segments(plan, rate, block);

    state.master_devices = build_chain(plan.master_chain, rate, block);
    state.master_times.resize(state.master_devices.size());

    std::vector<RoutingTrack> wiring;
    wiring.reserve(plan.tracks.size());
    state.tracks.reserve(plan.tracks.size());
    for (const plan::TrackPlan& source : plan.tracks) {
        BuiltTrack built = build_track(source, rate, block);
        state.tracks.push_back(std::move(built.track));
        wiring.push_back(std::move(built.wiring));
    }

    // The master chain's latency is passed along with the track wiring to order_tracks.
    state.routing = order_tracks(wiring, chain_latency(state.master_devices), rate, block);

    state.track_latencies.reserve(wiring.size());
    for (const RoutingTrack& track : wiring) {
        state.track_latencies.emplace_back(
            track.id, engine::saturating_add(track.source_latency, track.strip_latency));
    }

    // The map must be filled before request_meters, request_loads and collect_automation, since
    // resolve looks tracks up through it.
    for (std::size_t i = 0; i < state.tracks.size(); ++i)
        index_insert(state.track_map, state.tracks[i].id, i);
    state.track_peaks.reserve(state.tracks.size());
    for (const EngineTrack& track : state.tracks)
        state.track_peaks.push_back({track.id, 0.0f, 0.0f});

    request_meters(state);
    request_loads(state);

    state.automation.reserve(plan.automation.size());
    for (const plan::AutomationLane& entry : plan.automation) {
        if (std::optional<engine::AutomationLane> lane = collect_automation(entry, state))
            state.automation.push_back(std::move(*lane));
    }

    // process_block refuses any block larger than this.
    state.largest_block = block;
    state.sample_rate = rate;
    state.master_gain = plan.master_gain;
    return boxed;
}

}  // namespace morvalet::routing
