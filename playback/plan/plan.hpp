#pragma once
// The playback plan: the song flattened into plain records in which every
// decision about what sounds has been taken (track order, mute and solo,
// devices and their settings, sends, sidechains, timed notes, audio regions,
// automation, tempo, loop, metronome). The engine plays plans and never
// reads the song. Positions and lengths are beats, tempos beats per minute,
// gains linear.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "devices/blueprint.hpp"
#include "units/content_hash.hpp"
#include "units/rational.hpp"

namespace morvalet::plan {

using units::ContentHash;
using units::Rational;

// A device the plan runs: its blueprint and numbered initial settings.
using DeviceSpec = devices::PlannedDevice;
using ParameterSetting = devices::ParameterSetting;

struct NoteEvent {
    Rational start;  // song position
    Rational end;
    std::int32_t pitch = 0;  // as stored
    float velocity = 0.0f;   // 0..1
};

// How a recording that keeps its pitch is stretched; Repitched changes
// speed and pitch together.
enum class StretchMode : std::uint8_t { Rhythmic = 0, Tonal = 1, Repitched = 2 };

inline constexpr std::array<std::string_view, 3> stretch_mode_names{"Rhythmic", "Tonal",
                                                                    "Repitched"};

// One prepared variant of a recording. Keys order field by field, the
// recording's bytes first.
struct PreparedKey {
    ContentHash recording;
    std::uint32_t ratio = 1'000'000;  // stretch factor in millionths
    std::int8_t transposition = 0;    // semitones
    StretchMode mode = StretchMode::Tonal;
    bool reversed = false;
    friend bool operator==(const PreparedKey&, const PreparedKey&) = default;
    friend auto operator<=>(const PreparedKey&, const PreparedKey&) = default;
};

struct AudioRegion {
    bool following = false;         // follows the tempo through a stretched variant
    double seconds_per_beat = 0.0;  // meaningful only when following
    Rational start;
    Rational end;
    std::uint64_t source = 0;   // 63-bit key of the audio data played
    double source_start = 0.0;  // seconds into the source at the region's start
    Rational fade_in;
    Rational fade_out;
    float gain = 1.0f;
};

struct TrackSend {
    std::uint64_t to = 0;  // key of the receiving track
    float gain = 0.0f;
};

// An effect of the track's chain (by index) listens to another track.
struct SidechainLink {
    std::uint64_t device = 0;
    std::uint64_t source = 0;  // track key
};

struct TrackPlan {
    std::uint64_t key = 0;
    std::optional<std::uint64_t> parent;  // group track key; none for the master
    float gain = 1.0f;
    float pan = 0.0f;     // -1 left .. 1 right
    bool audible = true;  // mute and solo already folded in
    // Plays only into the sidechain keys that listen to it, and into tracks
    // that do so too, never into the mix: what a part's file needs of the
    // tracks that duck it.
    bool keys_only = false;
    std::optional<DeviceSpec> instrument;
    std::vector<DeviceSpec> chain;  // effects that run, chain order
    std::vector<TrackSend> sends;
    std::vector<SidechainLink> sidechains;
    std::vector<NoteEvent> notes;      // sorted by start
    std::vector<AudioRegion> regions;  // sorted by start
};

// What an automation lane moves.
namespace automation_target {
struct InstrumentParameter {
    std::uint64_t track = 0;
};
struct EffectParameter {
    std::uint64_t track = 0;
    std::uint64_t index = 0;
};
struct MasterEffectParameter {
    std::uint64_t index = 0;
};
struct TrackVolume {
    std::uint64_t track = 0;
};
struct TrackPan {
    std::uint64_t track = 0;
};
struct MasterVolume {};
}  // namespace automation_target

using AutomationTarget =
    std::variant<automation_target::InstrumentParameter, automation_target::EffectParameter,
                 automation_target::MasterEffectParameter, automation_target::TrackVolume,
                 automation_target::TrackPan, automation_target::MasterVolume>;

struct CurvePoint {
    Rational at;
    double value = 0.0;
};

// Volume lanes hold decibels and pan lanes -1..1, as stored; device lanes
// hold kernel values.
struct AutomationLane {
    AutomationTarget target;
    std::uint32_t parameter = 0;  // kernel parameter id; 0 for volume and pan
    std::vector<CurvePoint> points;
    std::optional<double> rest;  // the target's stored value, when it has one
};

struct TempoChange {
    Rational start;
    double tempo = 120.0;
};

struct LoopRange {
    Rational start;
    Rational end;
};

struct PlaybackPlan {
    std::optional<LoopRange> loop;           // only when the song's loop is on
    std::vector<TempoChange> tempo_changes;  // after the first segment
    double tempo = 120.0;                    // in force from the song start
    std::vector<DeviceSpec> master_chain;
    std::vector<AutomationLane> automation;
    std::vector<TrackPlan> tracks;  // every track but the master, in track order
    float master_gain = 1.0f;
    std::uint8_t beat_unit = 1;  // 0..3 for half, quarter, eighth, sixteenth
    std::uint8_t beats_per_bar = 4;
    bool metronome = false;
};

}  // namespace morvalet::plan
