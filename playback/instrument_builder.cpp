/*
 * Builds a sampler instrument from a manifest and whichever of its files loaded. Loaded notes are
 * grouped by velocity layer in ascending layer index. Each layer's velocity bounds are widened to
 * meet its loaded neighbours halfway. Its notes get key ranges from key_ranges over that layer's
 * notes alone, so every layer covers the keyboard by itself. Releases get key ranges the same way,
 * and pedal noises keep manifest order with unloaded files dropped.
 */
#include "playback/instrument_builder.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace morvalet::instruments {

namespace {

// Division by 100 and by 2 rounding towards minus infinity, so negative
// pitches fall into the semitone below as the positive ones do.
std::int32_t floor_div(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return static_cast<std::int32_t>(quotient);
}

// Example: 6050 and 6000 both give semitone 60, and -50 gives -1 rather than 0.
std::int32_t semitone_of(std::int32_t cents) { return floor_div(cents, 100); }

// The sum is taken in 64 bits so two large semitones cannot overflow; ties round down, e.g.
// midpoint(60, 63) = 61 and midpoint(-3, 0) = -2.
std::int32_t midpoint(std::int32_t a, std::int32_t b) { return floor_div(std::int64_t{a} + b, 2); }

// Returns the cents at the bottom of the semitone, e.g. 62 gives 6200, so a range's highest bound
// is the start of its top key.
std::int32_t cents_of(std::int32_t semitone) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{semitone} * 100, INT32_MIN, INT32_MAX));
}

// A NaN bound, such as an unwritten velocity, becomes 0; any other value is clamped into 0..1.
float bounded_velocity(float value) {
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// Averaged in double, e.g. halfway(0.4, 0.5) = 0.45.
float halfway(float a, float b) { return static_cast<float>((double{a} + double{b}) * 0.5); }

// The defaults span the whole velocity range; build_instrument keeps a default on any side where a
// layer has no loaded neighbour.
struct VelocitySpan {
    float low = 0.0f;
    float high = 1.0f;
};

}  // namespace

std::map<std::int32_t, KeyRange> key_ranges(const std::vector<std::int32_t>& pitches,
                                            const formats::Manifest& manifest) {
    std::set<std::int32_t> distinct;
    for (std::int32_t pitch : pitches) distinct.insert(semitone_of(pitch));
    std::map<std::int32_t, KeyRange> ranges;
    // With no pitches there are no ranges, so s below is never empty.
    if (distinct.empty()) return ranges;
    // Ascending and without repeats, as the set keeps them.
    const std::vector<std::int32_t> s(distinct.begin(), distinct.end());

    if (manifest.pitch_mapping == formats::PitchMapping::Exact) {
        for (std::int32_t semitone : s) ranges[semitone] = {cents_of(semitone), cents_of(semitone)};
        return ranges;
    }
    // Each outer bound takes the wider of the instrument's range and the outermost sample. A
    // sample at 1200 cents under a lowest pitch of 2100 starts its range at 1200.
    const std::int32_t lo = std::min(s.front(), semitone_of(manifest.lowest_pitch));
    const std::int32_t hi = std::max(s.back(), semitone_of(manifest.highest_pitch));
    const std::size_t n = s.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Worked: semitones 60, 64, 70 on a 21..108 keyboard give 60 → 21..62, 64 → 63..67, 70 →
        // 68..108. A key exactly between two samples goes to the lower one, and the +1 keeps
        // neighbours from overlapping.
        const std::int32_t lowest = k == 0 ? lo : midpoint(s[k - 1], s[k]) + 1;
        const std::int32_t highest = k + 1 == n ? hi : midpoint(s[k], s[k + 1]);
        ranges[s[k]] = {cents_of(lowest), cents_of(highest)};
    }
    return ranges;
}

devices::SampledInstrument build_instrument(const formats::Manifest& manifest, const LoadedFiles& loaded) {
    devices::SampledInstrument instrument;
    instrument.pitch_mapping = manifest.pitch_mapping;
    instrument.articulation = manifest.articulation;
    instrument.choke_groups = manifest.choke_groups;
    // Releases play at full level, while the pedal noises take the instrument's overall gain.
    instrument.release_level = 1.0f;
    instrument.pedal_noise_level = manifest.gain;

    // Empty for a file that did not load; the zone loops dereference it only after loaded.contains
    // has confirmed the file.
    auto id_of = [&](const std::string& file) -> std::optional<devices::SampleId> {
        auto found = loaded.find(file);
        if (found == loaded.end()) return std::nullopt;
        return found->second;
    };

    // Only layers with at least one loaded note take part, in ascending index, so an unloaded
    // layer's velocities go to its loaded neighbours.
    std::set<std::size_t> available_set;
    for (const formats::ManifestNote& note : manifest.notes)
        if (loaded.contains(note.file)) available_set.insert(note.layer);
    const std::vector<std::size_t> available(available_set.begin(), available_set.end());

    // A note may name a layer index past the written list; such a layer keeps the full 0..1 span
    // and only the instrument's gain.
    auto valid = [&](std::size_t layer) { return layer < manifest.layers.size(); };
    // Worked: layers written 0–0.4, 0.5–0.8, 0.81–1, all loaded, get 0–0.45, 0.45–0.805, 0.805–1.
    // With the middle one missing, the boundary becomes halfway(0.4, 0.81) = 0.605. The first
    // layer's low stays 0 and the last layer's high stays 1.
    for (std::size_t i = 0; i < available.size(); ++i) {
        const std::size_t layer = available[i];
        VelocitySpan span;
        if (valid(layer)) {
            const formats::ManifestLayer& written = manifest.layers[layer];
            // Neighbours without a written range (an index past the list)
            // leave this layer's own bound where it is written.
            if (i > 0 && valid(available[i - 1]))
                span.low = halfway(written.lowest_velocity, manifest.layers[available[i - 1]].highest_velocity);
            else if (i > 0)
                span.low = written.lowest_velocity;
            if (i + 1 < available.size() && valid(available[i + 1]))
                span.high = halfway(written.highest_velocity, manifest.layers[available[i + 1]].lowest_velocity);
            else if (i + 1 < available.size())
                span.high = written.highest_velocity;
        }
        const float low = bounded_velocity(span.low);
        const float high = bounded_velocity(span.high);
        // The layer's gain multiplies the instrument's, e.g. 2.0 × 0.5 = 1.0.
        const float gain = valid(layer) ? manifest.gain * manifest.layers[layer].gain : manifest.gain;

        std::vector<const formats::ManifestNote*> notes;
        std::vector<std::int32_t> pitches;
        for (const formats::ManifestNote& note : manifest.notes) {
            if (note.layer != layer || !loaded.contains(note.file)) continue;
            notes.push_back(&note);
            pitches.push_back(note.pitch);
        }
        // Ranges are computed per layer, so a layer with one loaded note spreads it over the whole
        // keyboard whatever other layers hold.
        const auto ranges = key_ranges(pitches, manifest);
        for (const formats::ManifestNote* note : notes) {
            // at() finds every note, since each pitch passed to key_ranges yields its own semitone
            // as a key. Notes sharing a semitone each get a zone with the same range.
            const KeyRange& range = ranges.at(semitone_of(note->pitch));
            instrument.zones.push_back({.sample = *id_of(note->file),
                                        .root = note->pitch,
                                        .lowest = range.lowest,
                                        .highest = range.highest,
                                        .lowest_velocity = low,
                                        .highest_velocity = high,
                                        .gain = gain});
        }
    }

    // Releases are not split by layer, so all loaded releases share one set of key ranges.
    std::vector<const formats::ManifestRelease*> releases;
    std::vector<std::int32_t> release_pitches;
    for (const formats::ManifestRelease& release : manifest.releases) {
        if (!loaded.contains(release.file)) continue;
        releases.push_back(&release);
        release_pitches.push_back(release.pitch);
    }
    const auto release_ranges = key_ranges(release_pitches, manifest);
    for (const formats::ManifestRelease* release : releases) {
        const KeyRange& range = release_ranges.at(semitone_of(release->pitch));
        // Each release zone spans the full velocity range at the instrument's gain.
        instrument.release_zones.push_back({.sample = *id_of(release->file),
                                            .root = release->pitch,
                                            .lowest = range.lowest,
                                            .highest = range.highest,
                                            .lowest_velocity = 0.0f,
                                            .highest_velocity = 1.0f,
                                            .gain = manifest.gain});
    }

    // Pedal files that did not load are skipped; the rest keep manifest order.
    for (const std::string& file : manifest.pedal_down)
        if (auto id = id_of(file)) instrument.pedal_down.push_back(*id);
    for (const std::string& file : manifest.pedal_up)
        if (auto id = id_of(file)) instrument.pedal_up.push_back(*id);
    return instrument;
}

}  // namespace morvalet::instruments
