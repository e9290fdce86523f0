#pragma once
// Everything that changes a running engine arrives as an EngineMessage
// between blocks. Applying one never allocates or frees: whatever it
// replaces or does not use comes back as a Disposal, which the owner sends
// to the feeder thread to be released there.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "devices/kernel_value.hpp"
#include "devices/note_event.hpp"
#include "engine/engine.hpp"
#include "units/rational.hpp"

namespace morvalet::engine {

using ParameterChange = devices::ParameterSetting;
using LiveEvent = devices::NoteEvent;

struct SendLevel {
    std::uint64_t target = 0;  // track id
    float level = 0.0f;        // linear
};

struct TrackUpdate {
    std::vector<ParameterChange> instrument;
    std::vector<std::vector<ParameterChange>> devices;  // one list per device, chain order
    std::vector<SendLevel> sends;
    std::uint64_t track = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    bool audible = true;  // mute and solo folded in
};

struct TrackContents {
    std::vector<EngineNote> notes;
    std::vector<AudioClip> clips;
    std::uint64_t track = 0;
};

using ContentsList = std::vector<TrackContents>;

namespace message {
struct InstallState {
    std::unique_ptr<EngineState> state;
};
struct MixUpdate {
    std::vector<std::vector<ParameterChange>> master_devices;
    std::vector<TrackUpdate> tracks;
    float master_gain = 1.0f;
};
struct ReplaceContents {
    std::unique_ptr<ContentsList> contents;
};
// `song`: the number of the song to play (see EngineState::song); the
// clock starts once a state of that song is installed.
struct Play {
    units::RationalParts position;
    std::uint64_t song = 0;
};
struct PlayAndRecord {
    units::RationalParts record_start;
    units::RationalParts count_in;
    std::uint64_t song = 0;
};
struct Stop {};
struct Locate {
    units::RationalParts position;
};
struct PutAudio {
    SharedAudio audio;
    std::uint64_t id = 0;
};
struct RemoveAudio {
    std::uint64_t id = 0;
};
struct Audition {
    std::uint64_t track = 0;
    double duration = 0.0;  // seconds
    std::int32_t pitch = 0;
    float velocity = 0.0f;
};
struct NoteOn {
    std::uint64_t track = 0;
    std::int32_t pitch = 0;
    float velocity = 0.0f;
};
struct NoteOff {
    std::uint64_t track = 0;
    std::int32_t pitch = 0;
};
struct Sustain {
    std::uint64_t track = 0;
    bool down = false;
};
struct PitchBend {
    std::uint64_t track = 0;
    float bend = 0.0f;  // semitones
};
struct AllNotesOff {
    std::uint64_t track = 0;
};
struct ArmTrack {
    bool present = false;
    std::uint64_t track = 0;
};
struct SetMono {
    bool mono = false;
};
struct ResetClipCount {};
struct SelectMeterSource {
    MeterSelection selection;
};
}  // namespace message

// The kind is the index of the alternative, 0 to 18.
using EngineMessage =
    std::variant<message::InstallState, message::MixUpdate, message::ReplaceContents, message::Play,
                 message::PlayAndRecord, message::Stop, message::Locate, message::PutAudio,
                 message::RemoveAudio, message::Audition, message::NoteOn, message::NoteOff,
                 message::Sustain, message::PitchBend, message::AllNotesOff, message::ArmTrack,
                 message::SetMono, message::ResetClipCount, message::SelectMeterSource>;

// Every message fits one ring slot of this size.
static_assert(sizeof(EngineMessage) <= 64);

namespace disposal {
struct Nothing {};
struct State {
    std::unique_ptr<EngineState> state;  // replaced or refused
};
struct SpentMix {
    message::MixUpdate update;
};
struct Contents {
    std::unique_ptr<ContentsList> contents;  // now holding the old notes and clips
};
struct Audio {
    SharedAudio audio;  // replaced, removed or refused
};
}  // namespace disposal

// The kind is the index: 0 nothing to release (the owner sends nothing).
using Disposal = std::variant<disposal::Nothing, disposal::State, disposal::SpentMix,
                              disposal::Contents, disposal::Audio>;

// Applies one message between blocks. On the audio thread: never allocates
// or frees.
[[nodiscard("a dropped Disposal frees on the audio thread")]] Disposal apply_message(Engine& engine,
                                                                               EngineMessage message);

// Hands a live event to the track's instrument; unknown tracks and tracks
// without an instrument ignore it.
void deliver_live_event(Engine& engine, std::uint64_t track, const LiveEvent& event);

// Sets each track's next note to its first note at or after the current
// position, and gives that position.
double seek_tracks(Engine& engine);

// Releases one share of recording data; with the last share the samples.
// Off the audio thread only.
void drop_shared_buffer(SharedAudio audio);

}  // namespace morvalet::engine

namespace morvalet::routing {

// Enters `index` under `id`, or replaces the index of an id already there.
// Off the audio thread.
inline void index_insert(engine::TrackMap& map, std::uint64_t id, std::size_t index) {
    map[id] = index;
}

}  // namespace morvalet::routing
