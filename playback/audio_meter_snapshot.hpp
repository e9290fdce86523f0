#pragma once
// The meter snapshot as it travels from the audio thread to the studio: the
// engine's reading copied into a record of fixed size without pointers, so
// that it moves through the meter ring by value, with the instant its block
// started and the block's length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/meters.hpp"

namespace morvalet::audio {

inline constexpr std::size_t most_track_peaks = 128;
inline constexpr std::size_t most_meters = 64;
inline constexpr std::size_t most_loads = 256;

// An instant of the monotonic clock (std::chrono::steady_clock).
struct Instant {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    friend bool operator==(const Instant&, const Instant&) = default;
};

struct MeterSnapshot {
    // What the device spectrum measures; kind -1 when nothing is chosen,
    // and `device_spectrum` then stays at the template's values.
    engine::MeterSelection selection;
    std::array<engine::TrackPeak, most_track_peaks> track_peaks{};
    std::array<engine::MeterReading, most_meters> meters{};
    std::array<engine::MeterReading, most_loads> loads{};
    std::uint32_t track_peak_count = 0;
    std::uint32_t meter_count = 0;
    std::uint32_t load_count = 0;
    double position = 0.0;  // beats
    std::int64_t frames = 0;
    float master_peak_left = 0.0f;
    float master_peak_right = 0.0f;
    std::uint64_t clips = 0;
    float momentary = 0.0f;
    float short_term = 0.0f;
    float integrated = 0.0f;
    float peak = 0.0f;
    engine::SpectrumLevels master_spectrum{};
    engine::SpectrumLevels device_spectrum{};
    bool playing = false;
    // When the block that made it started; none in the template.
    std::optional<Instant> instant;
    std::uint32_t block_frames = 0;  // saturating
};

static_assert(std::is_trivially_copyable_v<MeterSnapshot>);

// What an output shows before its first snapshot arrives.
inline constexpr MeterSnapshot empty_meter_snapshot{};

// Fills `snapshot` from the engine's reading: the template first, then the
// values, the lists up to their fixed capacities (entries beyond are left
// out), the selection with its spectrum when there is one, the instant and
// the block's length. Never allocates.
void fill_meter_snapshot(MeterSnapshot& snapshot, const engine::MeterSnapshot& reading, Instant started,
                         std::uint64_t block_frames) noexcept;

// Whether two selections or entries name the same kernel: the same kind
// and the same place (kind 1 by track and position, kind 5 always, the
// other kinds by their one word).
bool same_item(const engine::MeterSelection& a, const engine::MeterSelection& b);
bool same_item(const engine::MeterReading& a, const engine::MeterReading& b);

// Whether two snapshots show the same. What moves with every block even in
// silence is left out, or a studio with its output open would draw every
// snapshot: the instant, the count of frames rendered, the processing loads'
// values (their entries still count; the values are only drawn with the
// technical details, which ask for frames of their own), and what lies below
// the floors where it draws as silence (loudness under the absolute gate,
// peaks under -60 dB, spectrum bins under -84 dB). Lists are compared up to
// their counts; lists of different counts differ.
bool same_meters(const MeterSnapshot& a, const MeterSnapshot& b);

}  // namespace morvalet::audio
