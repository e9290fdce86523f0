#pragma once
// The engine's part of the meter snapshot the studio draws: levels,
// loudness, two spectra, device meters, processing loads and the transport
// position. The state builder sizes its lists; the audio thread only writes
// into them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "dsp/analysis/spectrum.hpp"

namespace morvalet::engine {

// What the device spectrum measures: kind -1 nothing, 1 a device of a track
// (track id, device index), 2 a master device (index); other kinds are kept
// for the studio.
struct MeterSelection {
    std::int64_t kind = -1;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

struct TrackPeak {
    std::uint64_t track = 0;  // id
    float left = 0.0f;        // largest magnitude since the previous snapshot, linear
    float right = 0.0f;
};

// Which kernel a meter or load entry reads. The numbers are those of the
// meter selection for devices.
enum class MeteredKind : std::uint8_t {
    instrument = 0,     // a track's instrument (loads only)
    track_device = 1,   // a device of a track
    master_device = 2,  // a device of the master chain
};

struct MeterReading {
    MeteredKind kind = MeteredKind::track_device;
    std::uint64_t track = 0;   // id; not read for master devices
    std::uint64_t device = 0;  // chain position
    float value = 0.0f;        // the kernel's meter, or its share of real time for loads
};

inline constexpr std::size_t spectrum_bands = 96;
inline constexpr float spectrum_floor = -120.0f;  // dB

using SpectrumLevels = std::array<float, spectrum_bands>;

struct MeterSnapshot {
    MeterSelection selection;
    std::vector<TrackPeak> track_peaks;  // one per track, track order
    std::vector<MeterReading> meters;
    std::vector<MeterReading> loads;
    double position = 0.0;  // beats
    std::int64_t frames = 0;
    float master_peak_left = 0.0f;  // linear
    float master_peak_right = 0.0f;
    std::uint64_t clips = 0;
    float momentary = 0.0f;  // LUFS, minus infinity when there is nothing to measure
    float short_term = 0.0f;
    float integrated = 0.0f;
    float peak = 0.0f;  // dB
    SpectrumLevels master_spectrum{};
    SpectrumLevels device_spectrum{};
    bool playing = false;
};

// Per band, the lowest and highest bin it spans.
using BandTable = std::array<std::pair<std::uint32_t, std::uint32_t>, spectrum_bands>;

struct SpectrumAnalyser {
    std::optional<spectrum::Analyser> analyser;  // absent when the window cannot be made
    BandTable bands{};                           // all (0, 0) then
};

// The bands of a spectrum of `window_size` points at `sample_rate`: for
// band i around c = 20 × 1000^(i/95) Hz, the bins from c / h to c × h with
// h = 1000^(1/190), held to the bins of the spectrum.
BandTable band_table(std::uint32_t sample_rate, std::uint64_t window_size);

// A 4096-point analyser for `sample_rate` with its 96 bands, one per step
// of 1000^(1/95) from 20 Hz to 20 kHz. Off the audio thread.
SpectrumAnalyser new_spectrum_analyser(std::uint32_t sample_rate);

// The band levels of an analyser: the largest bin level of each band, never
// below -120 dB; -120 throughout when there is no analyser.
void reduce_to_bands(const std::optional<spectrum::Analyser>& analyser, const BandTable& bands,
                     SpectrumLevels& out) noexcept;

}  // namespace morvalet::engine
