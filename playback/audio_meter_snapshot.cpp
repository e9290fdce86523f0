/*
 * Turns the engine's meter reading into a fixed-size snapshot and decides whether two snapshots
 * would draw differently. fill_meter_snapshot resets the record to the template, copies the scalar
 * figures, and truncates each list to its array's capacity. same_meters then compares two such
 * records field by field. Per-block noise is ignored: sub-floor levels, the instant, frame counts
 * and load values. A redraw then follows only from a visible change.
 */
#include "playback/audio_meter_snapshot.hpp"

#include <algorithm>
#include <limits>

#include "dsp/analysis/loudness.hpp"

namespace morvalet::audio {
namespace {

// Returns how many entries were copied, which the caller stores as the list's count; e.g. 300
// track peaks into 128 slots copies 128, and 200 loads into 256 slots copies 200.
template <class T, std::size_t N>
std::uint32_t copy_list(std::array<T, N>& to, const std::vector<T>& from) noexcept {
    const std::size_t count = std::min(N, from.size());
    std::copy_n(from.begin(), count, to.begin());
    return static_cast<std::uint32_t>(count);
}

// Below these floors a figure draws as silence, and a tail fading in a
// reverb or a filter's state keeps it moving there long after the sound
// ended: peaks under the meters' -60 dB, loudness under the absolute gate,
// spectrum bins under the -84 dB the spectrum is drawn from.
inline constexpr float meter_floor_amplitude = 0.001f;
// Takes the gate from the loudness analysis itself, so the two floors cannot drift apart.
inline constexpr auto loudness_floor = static_cast<float>(loudness::absolute_gate_lufs);
inline constexpr float spectrum_floor_db = -84.0f;

// Equal, or both below the floor (NaN counts as below).
bool same_shown(float a, float b, float floor) { return a == b || (!(a >= floor) && !(b >= floor)); }

// With the 0.001 floor, 0.0005 and 0.0009 count as the same, while 0.0005 and 0.002 differ.
bool same_level(float a, float b) { return same_shown(a, b, meter_floor_amplitude); }
bool same_loudness(float a, float b) { return same_shown(a, b, loudness_floor); }

bool same_peak(const engine::TrackPeak& a, const engine::TrackPeak& b) {
    return a.track == b.track && same_level(a.left, b.left) && same_level(a.right, b.right);
}

bool same_reading(const engine::MeterReading& a, const engine::MeterReading& b) {
    // Same kernel and the exact same value; meter values get no floor.
    return same_item(a, b) && a.value == b.value;
}

bool same_spectrum(const engine::SpectrumLevels& a, const engine::SpectrumLevels& b) {
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](float x, float y) { return same_shown(x, y, spectrum_floor_db); });
}

// Only the identity of a load entry counts; its value is ignored, so a load changing every block
// causes no redraw.
bool same_load_entry(const engine::MeterReading& a, const engine::MeterReading& b) { return same_item(a, b); }

// Compares two lists by their counts and then entry by entry with the given predicate.
template <class T, std::size_t N, class Same>
bool same_list(const std::array<T, N>& a, std::uint32_t a_count, const std::array<T, N>& b, std::uint32_t b_count,
               Same same) {
    // Different counts always differ, even if the shorter list is a prefix of the longer.
    if (a_count != b_count) return false;
    // The clamp keeps a count above capacity from reading past the array.
    const std::size_t count = std::min<std::size_t>(a_count, N);
    return std::equal(a.begin(), a.begin() + count, b.begin(), same);
}

}  // namespace

void fill_meter_snapshot(MeterSnapshot& snapshot, const engine::MeterSnapshot& reading, Instant started,
                         std::uint64_t block_frames) noexcept {
    // Resetting to the template first leaves slots past each count, and the device spectrum when
    // nothing is selected, at their template values rather than at the previous block's.
    snapshot = empty_meter_snapshot;
    snapshot.position = reading.position;
    snapshot.frames = reading.frames;
    snapshot.master_peak_left = reading.master_peak_left;
    snapshot.master_peak_right = reading.master_peak_right;
    snapshot.clips = reading.clips;
    snapshot.momentary = reading.momentary;
    snapshot.short_term = reading.short_term;
    snapshot.integrated = reading.integrated;
    snapshot.peak = reading.peak;
    snapshot.master_spectrum = reading.master_spectrum;
    snapshot.playing = reading.playing;
    snapshot.track_peak_count = copy_list(snapshot.track_peaks, reading.track_peaks);
    snapshot.meter_count = copy_list(snapshot.meters, reading.meters);
    snapshot.load_count = copy_list(snapshot.loads, reading.loads);
    // With no selection, the selection and device spectrum keep the template values set just
    // above.
    if (reading.selection.kind != -1) {
        snapshot.selection = reading.selection;
        snapshot.device_spectrum = reading.device_spectrum;
    }
    snapshot.instant = started;
    // Saturates instead of wrapping: 5,000,000,000 frames becomes 4,294,967,295.
    snapshot.block_frames = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(block_frames, std::numeric_limits<std::uint32_t>::max()));
}

bool same_item(const engine::MeterSelection& a, const engine::MeterSelection& b) {
    if (a.kind != b.kind) return false;
    // Kinds -1 and 5 carry no place, so a matching kind is enough.
    if (a.kind == -1 || a.kind == 5) return true;
    if (a.kind == 1) return a.first == b.first && a.second == b.second;
    return a.first == b.first;
}

bool same_item(const engine::MeterReading& a, const engine::MeterReading& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case engine::MeteredKind::instrument: return a.track == b.track;
        case engine::MeteredKind::track_device: return a.track == b.track && a.device == b.device;
        case engine::MeteredKind::master_device: return a.device == b.device;
    }
    // A kind outside the three handled cases never matches, even against itself.
    return false;
}

bool same_meters(const MeterSnapshot& a, const MeterSnapshot& b) {
    return same_item(a.selection, b.selection) &&
           same_list(a.track_peaks, a.track_peak_count, b.track_peaks, b.track_peak_count, same_peak) &&
           same_list(a.meters, a.meter_count, b.meters, b.meter_count, same_reading) &&
           same_list(a.loads, a.load_count, b.loads, b.load_count, same_load_entry) && a.position == b.position &&
           same_level(a.master_peak_left, b.master_peak_left) && same_level(a.master_peak_right, b.master_peak_right) &&
           a.clips == b.clips && same_loudness(a.momentary, b.momentary) &&
           same_loudness(a.short_term, b.short_term) && same_loudness(a.integrated, b.integrated) &&
           a.peak == b.peak && same_spectrum(a.master_spectrum, b.master_spectrum) &&
           same_spectrum(a.device_spectrum, b.device_spectrum) && a.playing == b.playing &&
           a.block_frames == b.block_frames;
}

}  // namespace morvalet::audio
