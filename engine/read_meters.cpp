/*
 * Builds the engine's meter snapshot from what rendering has gathered. read_meters returns nullptr
 * until frames_since_snapshot reaches snapshot_interval, then fills engine.snapshot in place and
 * returns it. The entries already listed in snapshot.loads and snapshot.meters name what to read.
 * find resolves each entry to a kernel and its time accumulator, through track_map or the master
 * chain, and load_of and meter_of turn those into values. Peaks and load times are reset as they
 * are read, so each snapshot covers only the frames since the one before, while the clip count
 * keeps running.
 */
#include "engine/read_meters.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "dsp/analysis/loudness.hpp"

namespace morvalet::engine {

namespace {

constexpr float minus_infinity = -std::numeric_limits<float>::infinity();

// Checks the stored index against tracks as well as the map, so a map entry pointing past the end
// gives nullptr rather than an out-of-range reference.
EngineTrack* track_named(Engine& engine, std::uint64_t id) {
    const auto found = engine.track_map.find(id);
    if (found == engine.track_map.end() || found->second >= engine.tracks.size()) return nullptr;
    return &engine.tracks[found->second];
}

// The kernel an entry names and the accumulator its processing time goes
// to, or nulls when it does not exist.
struct Metered {
    devices::Kernel* kernel = nullptr;
    TimeAccumulator* time = nullptr;
};

// Instruments are found by track id, track devices by track id and device index, and master
// devices by index alone. When device_times or master_times is shorter than the device list, the
// kernel is found but its time is null.
Metered find(Engine& engine, const MeterReading& entry) {
    switch (entry.kind) {
        case MeteredKind::instrument: {
            EngineTrack* track = track_named(engine, entry.track);
            if (!track || !track->instrument) return {};
            return {track->instrument.get(), &track->instrument_time};
        }
        case MeteredKind::track_device: {
            EngineTrack* track = track_named(engine, entry.track);
            if (!track || entry.device >= track->devices.size()) return {};
            TimeAccumulator* time = entry.device < track->device_times.size()
                                        ? &track->device_times[entry.device]
                                        : nullptr;
            return {track->devices[entry.device].get(), time};
        }
        case MeteredKind::master_device: {
            if (entry.device >= engine.master_devices.size()) return {};
            TimeAccumulator* time = entry.device < engine.master_times.size()
                                        ? &engine.master_times[entry.device]
                                        : nullptr;
            return {engine.master_devices[entry.device].get(), time};
        }
    }
    // Reached only by a kind value outside the three cases, which gives an empty result.
    return {};
}

// The load is the share of elapsed audio time spent in the kernel. For example, 2 ms measured plus
// 2 ms reported over the 16 ms of 768 frames at 48 kHz gives 0.25.
float load_of(Engine& engine, const MeterReading& entry, double elapsed_seconds) {
    const Metered metered = find(engine, entry);
    if (!metered.kernel || !metered.time) return 0.0f;
    // A bridged plug-in's time in its own process counts with the time of
    // the calls into it.
    add_duration(*metered.time, metered.kernel->reported_time());
    const double used = static_cast<double>(metered.time->seconds) +
                        static_cast<double>(metered.time->nanoseconds) / 1e9;
    *metered.time = {};
    // A zero elapsed time, as with a sample rate of 0, reads 0 instead of dividing by it.
    return elapsed_seconds > 0.0 ? static_cast<float>(used / elapsed_seconds) : 0.0f;
}

// Instruments always read 0 here, as does a kernel that gives no meter value.
float meter_of(Engine& engine, const MeterReading& entry) {
    if (entry.kind == MeteredKind::instrument) return 0.0f;
    const Metered metered = find(engine, entry);
    if (!metered.kernel) return 0.0f;
    return metered.kernel->meter().value_or(0.0f);
}

void read_loudness(const loudness::Meter& meter, MeterSnapshot& snapshot) {
    snapshot.momentary = static_cast<float>(loudness::momentary_loudness(meter));
    snapshot.short_term = static_cast<float>(loudness::short_term_loudness(meter));
    // A non-finite integrated loudness, as in silence, is stored as minus infinity.
    const double integrated = loudness::integrated_loudness(meter);
    snapshot.integrated =
        std::isfinite(integrated) ? static_cast<float>(integrated) : minus_infinity;
    // A true peak of zero, a negative peak or a NaN fails this comparison, so log10 is only given
    // positive values.
    if (!(meter.true_peak > 0.0)) {
        snapshot.peak = minus_infinity;
    } else {
        // The linear peak in decibels: 0.5 gives 20·log10(0.5) ≈ -6.02 dB.
        const double peak = 20.0 * std::log10(meter.true_peak);
        snapshot.peak = std::isfinite(peak) ? static_cast<float>(peak) : 0.0f;
    }
}

}  // namespace

const MeterSnapshot* read_meters(Engine& engine) noexcept {
    if (engine.frames_since_snapshot < engine.snapshot_interval) return nullptr;
    MeterSnapshot& snapshot = engine.snapshot;
    // Elapsed time is frames over rate: 768 frames at 48000 Hz give 0.016 s. A rate of 0 gives 0,
    // which load_of reads as no load.
    const double elapsed = engine.sample_rate == 0
                               ? 0.0
                               : static_cast<double>(engine.frames_since_snapshot) /
                                     static_cast<double>(engine.sample_rate);
    engine.frames_since_snapshot = 0;

    for (MeterReading& entry : snapshot.loads) entry.value = load_of(engine, entry, elapsed);

    snapshot.position = current_position(engine);
    snapshot.frames = engine.frames_rendered;
    snapshot.playing = engine.playing;

    // Copies only as many peaks as both the snapshot and the engine hold, so neither vector is
    // indexed past its end. Each copied track peak is reset, so the next snapshot starts from
    // silence.
    const std::size_t peaks = std::min(snapshot.track_peaks.size(), engine.tracks.size());
    for (std::size_t i = 0; i < peaks; ++i) {
        EngineTrack& track = engine.tracks[i];
        snapshot.track_peaks[i].left = track.peak_left;
        snapshot.track_peaks[i].right = track.peak_right;
        track.peak_left = 0.0f;
        track.peak_right = 0.0f;
    }
    snapshot.master_peak_left = engine.master_peak_left;
    snapshot.master_peak_right = engine.master_peak_right;
    engine.master_peak_left = 0.0f;
    engine.master_peak_right = 0.0f;
    // The clip count is not reset, so it accumulates across snapshots.
    snapshot.clips = engine.clip_count;

    read_loudness(engine.loudness, snapshot);
    reduce_to_bands(engine.master_spectrum, engine.master_bands, snapshot.master_spectrum);
    reduce_to_bands(engine.device_spectrum, engine.device_bands, snapshot.device_spectrum);
    snapshot.selection = engine.meter_selection;

    // Read after the loads and spectra, from the kernels' meters as they stand after this stretch.
    for (MeterReading& entry : snapshot.meters) entry.value = meter_of(engine, entry);
    return &snapshot;
}

}  // namespace morvalet::engine
