#pragma once
// The whole state of the audio engine: one object per audio output (or per
// offline export), created for a sample rate and a largest block and touched
// only by its owner's thread. Everything the render can grow has its room
// reserved here, so that rendering never allocates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "devices/kernel.hpp"
#include "devices/note_event.hpp"
#include "devices/process_context.hpp"
#include "dsp/analysis/loudness.hpp"
#include "dsp/analysis/spectrum.hpp"
#include "dsp/ramp.hpp"
#include "engine/duration.hpp"
#include "engine/meters.hpp"
#include "engine/shared_audio.hpp"
#include "engine/timeline.hpp"
#include "engine/worker_pool.hpp"
#include "graph/routing.hpp"

namespace morvalet::engine {

using KernelPointer = std::unique_ptr<devices::Kernel>;
using TrackMap = std::unordered_map<std::uint64_t, std::size_t>;  // track id -> index

struct EngineNote {
    double start = 0.0;  // beats
    double end = 0.0;
    std::int32_t pitch = 0;  // cents
    float velocity = 0.0f;
};

struct AudioClip {
    bool beat_locked = false;
    double seconds_per_beat = 0.0;  // of the recording, when beat-locked
    double start = 0.0;             // beats
    double end = 0.0;
    std::uint64_t audio_id = 0;  // key of the shared-audio table
    double offset = 0.0;         // seconds into the recording
    double fade_in = 0.0;        // beats
    double fade_out = 0.0;
    float gain = 1.0f;
};

enum class AutomationKind : std::uint64_t {
    instrument_parameter = 0,
    device_parameter = 1,
    master_device_parameter = 2,
    track_volume = 3,  // dB
    track_pan = 4,
    master_volume = 5,  // dB
};

struct AutomationPoint {
    double position = 0.0;  // beats, not decreasing along a lane
    double value = 0.0;
};

struct AutomationLane {
    std::optional<double> default_value;
    AutomationKind kind = AutomationKind::track_volume;
    std::size_t track = 0;   // index into the track list
    std::size_t device = 0;  // on the track (kind 1) or in the master chain (kind 2)
    std::vector<AutomationPoint> points;
    std::uint32_t parameter = 0;
};

// The sidechain wiring of a track whose devices listen to other tracks.
struct SidechainPart {
    // Per device: none, or the index k of the strip's sidechain input k.
    std::vector<std::optional<std::size_t>> assignments;
    std::vector<float> left;  // largest block each
    std::vector<float> right;
};

// The room of a track's event queue, reserved by the builder.
inline constexpr std::size_t event_queue_room = devices::max_timed_events_per_block;

struct EngineTrack {
    std::uint64_t id = 0;
    KernelPointer instrument;
    TimeAccumulator instrument_time;
    std::vector<KernelPointer> devices;  // chain order
    std::vector<TimeAccumulator> device_times;
    std::optional<SidechainPart> sidechain;
    std::vector<EngineNote> notes;  // sorted by start
    std::size_t next_note = 0;
    std::vector<AudioClip> clips;                 // sorted by start
    std::vector<devices::TimedNoteEvent> events;  // room for event_queue_room
    float gain = 1.0f;                            // linear
    float pan = 0.0f;                             // -1 .. 1
    bool audible = true;
    dsp::Ramp left;
    dsp::Ramp right;
    float peak_left = 0.0f;
    float peak_right = 0.0f;
    // The note ids and noise the track's kernels draw while they render.
    // Each track has its own, so that tracks render on any thread in any
    // order with one result; the ids lie above every note serial, so they
    // never meet one. A noise state of 0 is seeded from the id when the
    // track first renders.
    std::uint64_t next_note_id = std::uint64_t{1} << 63;
    std::uint32_t noise_state = 0;
};

// The part of an engine that each compiled plan replaces, built whole off
// the audio thread.
struct EngineState {
    TimelineState timeline;
    std::vector<KernelPointer> master_devices;
    std::vector<TimeAccumulator> master_times;
    std::vector<EngineTrack> tracks;
    routing::Routing routing;
    std::vector<AutomationLane> automation;
    std::vector<std::pair<std::uint64_t, std::int64_t>> track_latencies;  // for the feeder
    TrackMap track_map;
    // The snapshot's lists, sized for this state.
    std::vector<TrackPeak> track_peaks;
    std::vector<MeterReading> meter_requests;
    std::vector<MeterReading> load_requests;
    std::uint64_t largest_block = 0;
    std::uint32_t sample_rate = 0;
    float master_gain = 1.0f;
    // The song this state plays whole (its recordings decoded), by the
    // number the studio gives each song it opens; 0 for any song.
    std::uint64_t song = 0;
};

// A stretch of a render with one tempo and no loop wrap inside.
struct RenderSpan {
    std::uint64_t offset = 0;  // in the stretch
    std::int64_t length = 0;
    double anchor = 0.0;                   // beats
    std::int64_t frames_since_anchor = 0;  // at the span's first frame
    double beats_per_frame = 0.0;
    double gain_start = 1.0;  // the stop fade; 1 and 0 while playing
    double gain_slope = 0.0;
};

enum class ClickAccent : std::uint8_t { beat = 0, group_start = 1, bar_start = 2 };

struct Click {
    std::uint64_t offset = 0;
    ClickAccent accent = ClickAccent::beat;
};

struct Audition {
    std::uint64_t track = 0;
    std::int32_t pitch = 0;
    float velocity = 0.0f;
    std::uint32_t frames = 1;
};

struct StopFade {
    std::uint64_t frames_left = 0;
    double anchor = 0.0;
    std::int64_t frames_since_anchor = 0;
    bool running = false;
};

struct ClickOscillator {
    double phase = 0.0;     // cycles
    double pitch = 1000.0;  // Hz
    double level = 0.0;
    double decay = 0.0;  // per frame
};

inline constexpr std::size_t most_spans = 32;
inline constexpr std::size_t most_auditions = 16;
inline constexpr std::size_t most_clicks = 64;

class Engine {
public:
    Engine(std::uint32_t sample_rate, std::uint64_t largest_block);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    TimelineState timeline;
    bool count_in_active = false;
    double count_in_end = 0.0;  // beats: the record start
    std::optional<std::uint64_t> armed_track;
    MeterSelection meter_selection;

    std::vector<EngineTrack> tracks;
    TrackMap track_map;
    std::vector<KernelPointer> master_devices;
    std::vector<TimeAccumulator> master_times;
    routing::Routing routing;
    std::vector<float> block_scratch;  // largest block

    std::vector<RenderSpan> spans;    // room for most_spans
    std::vector<Audition> auditions;  // room for most_auditions
    std::vector<Click> clicks;        // room for most_clicks
    std::vector<AutomationLane> automation;

    loudness::Meter loudness;
    // False where nobody reads the loudness of the output (an offline
    // render): the output stage then feeds the meter nothing.
    bool loudness_shown = true;
    std::optional<spectrum::Analyser> master_spectrum;
    std::optional<spectrum::Analyser> device_spectrum;
    BandTable master_bands{};
    BandTable device_bands{};
    // What read_meters hands out; its lists come with each installed state.
    MeterSnapshot snapshot;

    std::vector<float> capture_left;  // largest block each
    std::vector<float> capture_right;
    std::uint64_t captured_frames = 0;

    double anchor = 0.0;  // beats
    std::int64_t frames_since_anchor = 0;
    bool playing = false;
    StopFade stop_fade;
    // The song of the installed state (none before the first one) and the
    // song the last play asked for. Until a state of that song is in, a play
    // keeps its position and the clock stands: a note or a recording at the
    // start is never passed over before its track arrives.
    std::optional<std::uint64_t> installed_song;
    std::uint64_t awaited_song = 0;

    SharedAudioTable shared_audio;
    // The note serial counter, the seed and the rate as the kernels see them.
    devices::EventContext note_context;

    std::uint64_t largest_block = 0;
    ClickOscillator click;
    std::uint64_t stop_fade_length = 1;  // frames
    std::uint64_t clip_count = 0;        // saturating
    std::uint64_t frames_since_snapshot = 0;
    std::uint64_t snapshot_interval = 1;  // frames
    std::int64_t frames_rendered = 0;     // saturating
    std::uint32_t sample_rate = 0;
    dsp::Ramp master_gain;
    float master_peak_left = 0.0f;
    float master_peak_right = 0.0f;
    bool mono = false;
    bool clipping_now = false;
    bool automation_resync = false;
    // Times every device call for the load meters.
    DeviceClock device_clock = monotonic_now;

    // The threads that render independent steps of a block with the
    // owner's, and a pair of scratch lists (largest block) for each of them.
    // Set with use_pool; without a pool every step renders on the owner's
    // thread.
    WorkerPool* pool = nullptr;
    // While the song is stopped the owner renders alone unless blocks
    // rendered alone kept taking more than half their time (one held off
    // its core does not count): then the helpers join at rest too, until
    // the next play.
    bool helpers_at_rest = false;
    std::uint32_t slow_blocks_at_rest = 0;  // in a row
    struct Scratch {
        std::vector<float> left;
        std::vector<float> right;
    };
    std::vector<Scratch> worker_scratch;
};

// Playing with the state the play asked for installed: the song position
// moves on.
bool transport_running(const Engine& engine);

// Lets `engine` render with `pool` (null: alone). The pool must outlive
// the engine's use of it. Off the audio thread: allocates.
void use_pool(Engine& engine, WorkerPool* pool);

// The beats per frame of the segment that holds the anchor.
double beats_per_frame_at_anchor(const Engine& engine);
// anchor + frames since anchor × beats per frame there.
double current_position(const Engine& engine);
// The frame at the anchor plus the frames since it (saturating).
std::int64_t current_frame(const Engine& engine);

// The left and right gains of a constant-power pan that is unity at the
// centre; both 0 for a silenced track or a gain that is not finite.
struct PanGains {
    float left = 0.0f;
    float right = 0.0f;
};
PanGains track_gains(float gain, float pan, bool audible);

// Points both ramps of `track` at the gains of its gain, pan and audible flag.
void ramp_to_targets(EngineTrack& track);

}  // namespace morvalet::engine
