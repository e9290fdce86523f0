#pragma once
// Every record of the song as held in memory. Objects never point at each
// other: they name each other by ObjectId, and every lookup goes through the
// maps of the ProjectRecord.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/automation.hpp"
#include "model/content_hash.hpp"
#include "model/object_id.hpp"
#include "model/order_key.hpp"
#include "model/parameter_name.hpp"
#include "model/parameter_value.hpp"
#include "model/tempo_map.hpp"
#include "units/key.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"

namespace morvalet::model {

using units::KeyMode;
using units::KeyRecord;
using units::NoteValue;
using units::Rational;

enum class TrackColor : std::uint8_t {
    crimson, brick, ochre, olive, green, teal, sky, blue, violet, pink, slate, graphite,
};
inline constexpr std::string_view track_color_names[] = {
    "crimson", "brick", "ochre", "olive", "green", "teal", "sky", "blue", "violet", "pink", "slate", "graphite",
};

// The index into the built-in device catalogue; kinds 0 to 2 are instruments.
enum class DeviceKind : std::uint8_t {
    synth, drums, sampler, reverb, equalizer, compressor, ducker, gate, limiter, delay, filter, drive, chorus,
    utility, plugin,
};
inline constexpr std::string_view device_kind_names[] = {
    "synth", "drums", "sampler", "reverb", "equalizer", "compressor", "ducker", "gate",
    "limiter", "delay", "filter", "drive", "chorus", "utility", "plugin",
};
inline constexpr std::uint8_t device_kind_count = 15;

// How a recording follows the song's tempo.
enum class AudioFollowing : std::uint8_t { as_recorded, keeping_pitch, repitched };
inline constexpr std::string_view audio_following_names[] = {"as-recorded", "keeping-pitch", "repitched"};

enum class PluginFormat : std::uint8_t { clap, vst3 };
inline constexpr std::string_view plugin_format_names[] = {"clap", "vst3"};

struct Mixer {
    float volume = 0;  // decibels, at most +12
    float pan = 0;     // -1 full left to +1 full right
    bool muted = false;
    bool soloed = false;
    friend bool operator==(const Mixer&, const Mixer&) = default;
};

struct TrackRecord {
    ObjectId id{};
    std::optional<ObjectId> parent;  // the group it lies in; none only for the master
    OrderKey order = OrderKey::middle();
    std::string name;                // trimmed, not empty
    TrackColor color = TrackColor::slate;
    Mixer mixer;
    friend bool operator==(const TrackRecord&, const TrackRecord&) = default;
};

struct ClipRecord {
    ObjectId id{};
    ObjectId track{};
    ObjectId content{};
    Rational start;           // beats from the song start
    Rational length;          // beats, above 0
    Rational content_offset;  // beats into the content where the clip begins showing it
    Rational fade_in;
    Rational fade_out;
    std::string name;
    // start + length, kept in step by the clip operations; never stored.
    Rational end;
    friend bool operator==(const ClipRecord&, const ClipRecord&) = default;
};

struct NoteRecord {
    ObjectId id{};
    std::int32_t pitch = 6000;  // cents, 6000 = middle C
    Rational start;             // beats from the start of the content
    Rational length;
    std::uint8_t velocity = 100;  // 1 to 127
    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};

// The range a clip's level is kept in by the studio's level commands and
// drags (the stored record only needs a finite gain, so songs from other
// programs keep theirs); "status-clip-level-limit" states it.
inline constexpr float clip_level_lowest_db = -60;
inline constexpr float clip_level_highest_db = 24;

struct AudioReferenceRecord {
    ContentHash recording;        // the audio in the content store
    std::int64_t offset = 0;      // frames of the recording skipped at its start
    float gain = 0;               // decibels; 0 leaves the recording's level
    AudioFollowing following = AudioFollowing::as_recorded;
    std::optional<double> tempo;  // the recording's own tempo, beats per minute
    std::int8_t transposition = 0;  // semitones
    bool reversed = false;
    friend bool operator==(const AudioReferenceRecord&, const AudioReferenceRecord&) = default;
};

using NoteMap = std::map<ObjectId, NoteRecord>;

// What clips show: notes, or one recording. Several clips may share one.
struct ContentRecord {
    std::variant<NoteMap, AudioReferenceRecord> value;

    const NoteMap* notes() const { return std::get_if<NoteMap>(&value); }
    NoteMap* notes() { return std::get_if<NoteMap>(&value); }
    const AudioReferenceRecord* audio() const { return std::get_if<AudioReferenceRecord>(&value); }
    AudioReferenceRecord* audio() { return std::get_if<AudioReferenceRecord>(&value); }

    friend bool operator==(const ContentRecord&, const ContentRecord&) = default;
};

struct SendRecord {
    ObjectId id{};
    ObjectId from{};
    ObjectId to{};
    float level = 0;
    friend bool operator==(const SendRecord&, const SendRecord&) = default;
};

struct PluginKnob {
    std::string name;
    double minimum = 0;
    double maximum = 1;
    double default_value = 0;  // "default"
    bool stepped = false;
    std::uint32_t id = 0;      // unique within the plug-in
    // A stepped knob's number of steps from minimum to maximum, as its
    // plug-in told; 0 when not known.
    std::uint32_t steps = 0;
    friend bool operator==(const PluginKnob&, const PluginKnob&) = default;
};

struct PluginIdentity {
    PluginFormat format = PluginFormat::clap;
    std::string name;
    std::string vendor;
    std::string version;
    bool instrument = false;  // the plug-in plays notes
    bool sidechain = false;   // it has a side-chain input
    std::vector<PluginKnob> knobs;
    std::string id;           // the plug-in's own identifier
    friend bool operator==(const PluginIdentity&, const PluginIdentity&) = default;
};

using ParameterMap = std::map<ParameterName, ParameterValue>;

struct DeviceRecord {
    ObjectId id{};
    ObjectId track{};
    OrderKey order = OrderKey::middle();  // position in the track's chain
    DeviceKind kind = DeviceKind::synth;
    std::optional<PluginIdentity> plugin;  // present exactly on plugin devices
    bool enabled = true;                   // false: bypassed
    ParameterMap parameters;
    std::optional<ContentHash> state;      // a plug-in's saved state
    std::uint32_t revision = 1;            // of the kind's sound
    std::vector<std::uint32_t> face;       // knob ids shown, in order, at most 24
    friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

struct Marker {
    ObjectId id{};
    Rational at;
    std::string name;  // trimmed, not empty
    friend bool operator==(const Marker&, const Marker&) = default;
};

struct LoopRangeRecord {
    Rational start;
    Rational end;
    friend bool operator==(const LoopRangeRecord&, const LoopRangeRecord&) = default;
};

struct TimeSignatureRecord {
    std::uint8_t beats_per_bar = 4;
    NoteValue beat_unit = NoteValue::quarter;
    friend bool operator==(const TimeSignatureRecord&, const TimeSignatureRecord&) = default;
};

using Curve = std::map<ObjectId, PointRecord>;

inline constexpr std::uint32_t schema_version = 2;

// The whole song as one value; copies are deep. Its copies, moves and
// comparison are compiled once, in records.cpp, rather than in every file
// that passes a song around.
struct ProjectRecord {
    std::uint32_t schema_version = model::schema_version;
    std::string name;
    TempoMap tempo_map;  // the song's own tempo and its tempo changes
    TimeSignatureRecord time_signature;
    LoopRangeRecord loop_range;
    bool loop_enabled = true;
    bool metronome = false;
    ObjectId master{};
    std::map<ObjectId, TrackRecord> tracks;
    std::map<ObjectId, ContentRecord> contents;
    std::map<ObjectId, ClipRecord> clips;
    std::map<ObjectId, SendRecord> sends;
    std::map<ObjectId, DeviceRecord> devices;
    std::map<AutomationTarget, Curve> automation;
    std::optional<std::string> note;  // when present, trimmed and not empty
    std::uint8_t swing = 0;           // percent, 0 to 100
    std::optional<KeyRecord> key;
    std::map<ObjectId, Marker> markers;

    ProjectRecord() = default;
    ProjectRecord(const ProjectRecord&);
    ProjectRecord(ProjectRecord&&) noexcept;
    ProjectRecord& operator=(const ProjectRecord&);
    ProjectRecord& operator=(ProjectRecord&&) noexcept;
    ~ProjectRecord();
    friend bool operator==(const ProjectRecord&, const ProjectRecord&);
};

}  // namespace morvalet::model
