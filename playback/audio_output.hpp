#pragma once
// Opening the output, sending the studio's engine messages, collecting what
// the audio thread sends back, and the figures drawn from it. All of it runs
// on the studio's main thread.
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "playback/audio_playback.hpp"

namespace morvalet::audio {

// Ring capacities.
inline constexpr std::size_t message_ring_slots = 256;  // feeder and studio messages
inline constexpr std::size_t disposal_ring_slots = 512;
inline constexpr std::size_t meter_ring_slots = 16;
inline constexpr std::size_t monitor_handover_slots = 4;  // each way

inline constexpr std::uint32_t first_output_rate = 48000;

// Opens the output on the default device when none is open: first at 48000
// Hz, once more at the device's own rate when it ran at another. True when
// an output is open afterwards; a failure's text is kept in `open_error`.
// Without a device table nothing opens and no text is kept.
//
// A device whose opening may wait (any but the tests' scripted one) is
// opened on a thread of its own, which the caller waits for only briefly:
// an opening still running then gives false with no text, and `poll_output`
// tells how it ended. One that takes longer than the playback's patience is
// given up with "the device did not answer within … seconds"; it ends on its
// own thread, and no other opening starts until it has.
bool open_output(Playback& playback);

// The same with the callback's clock given (for tests).
bool open_output(Playback& playback, ClockReader callback_clock);

// Queues `message` for the audio thread. Without an output, or with 256
// messages unread, it is dropped here with whatever it owns.
void send_message(Playback& playback, engine::EngineMessage message);

struct PollResult {
    bool redraw = false;       // a snapshot arrived that shows something new
    bool output_lost = false;  // the device failed; output and input are closed
    // An opening that `open_output` left running ended: the output opened,
    // or it failed or was given up, with its text in `open_error`.
    bool opened = false;
    bool open_failed = false;
    friend bool operator==(const PollResult&, const PollResult&) = default;
};

// Once per pass of the studio's loop: ends an opening left running, frees
// returned monitor readers, keeps the newest snapshot, and notices a failed
// device. A lost device's streams are closed off this thread where closing
// them may wait.
PollResult poll_output(Playback& playback);

// Whether an opening left running by `open_output` has not ended yet.
bool opening_output(const Playback& playback);

// Whether a transport message is still waiting for a snapshot made after
// it, for at most 0.25 s; the studio keeps waking its loop meanwhile.
bool awaiting_transport(const Playback& playback, Clock::time_point now);

// The processing load and the output guard's trips; 0 without an output.
float processing_load(const Playback& playback);
std::uint32_t runaway_count(const Playback& playback);

struct PlayheadInputs {
    std::optional<Clock::time_point> instant;  // of the snapshot
    double position = 0.0;                     // beats, of the snapshot
    double output_latency = 0.0;               // seconds
    double device_latency = 0.0;               // seconds
    double beats_per_second = 0.0;             // at the position
    bool playing = false;
};

struct LoopRange {
    double start = 0.0;  // beats
    double end = 0.0;
    // 2 without a loop; 1 once the studio saw the playhead wrap from the
    // end to the start; 0 otherwise.
    int mode = 2;
};

// Where the playhead is now: the snapshot's position moved on by the time
// since, at most 0.25 s of it, less the latencies, kept inside the loop.
double estimate_playhead(const PlayheadInputs& inputs, Clock::time_point now, const LoopRange& loop);

std::map<model::ObjectId, feeder::PluginStatus> plugin_statuses(const Playback& playback);
// The devices whose plug-in runs, in id order.
std::set<model::ObjectId> running_plugins(const Playback& playback);

}  // namespace morvalet::audio
